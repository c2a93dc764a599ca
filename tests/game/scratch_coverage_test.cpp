/*
 * Checks how much of a foil counts as scratched off, against figures worked out by hand and
 * against a full recount. The fixed cases give the same pixels to the free function completion and
 * to a ScratchSurface, and both must match the expected value. Other tests stamp a surface and
 * read its cleared fraction or its changed rectangle, which takeDirty hands over and empties. The
 * random test scratches a surface and a plain pixel array along the same paths and compares them
 * after each sample.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/log.h"
#include "game/scratch_brush.h"
#include "game/scratch_coverage.h"

namespace qv::scratch {
namespace {

std::vector<eng::Color32> foil(int w, int h, uint8_t alpha) {
    return std::vector<eng::Color32>(w * h, {200, 150, 50, alpha});
}

struct CoverageCase {
    const char* what;
    int width, height, step;
    uint8_t alpha;
    double expected;  // worked out by hand from the figure
};

class CoverageFigure : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(CoverageFigure, MatchesTheFormula) {
    const CoverageCase& c = GetParam();
    auto pixels = foil(c.width, c.height, c.alpha);
    // The tolerance has to stay this tight: the 1024 case lies only about 3.8e-6 below 0, so a
    // result clamped to 0 would fail here.
    EXPECT_NEAR(completion(pixels, pixels.size(), c.step), c.expected, 1e-6);
    ScratchSurface surface(pixels, c.width, c.height, c.step);
    EXPECT_NEAR(surface.completion(), c.expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Foils, CoverageFigure,
    ::testing::Values(
        // 10 000 pixels, every 5th: 2000 samples of 255 over 510 000: about 0.
        CoverageCase{"opaque", 100, 100, 5, 255, 0.0},
        // 1 048 576 pixels: 209 716 samples (the last index is 1 048 575) over 53 477 376.
        CoverageCase{"opaque 1024, slightly below 0", 1024, 1024, 5, 255,
                     1.0 - 53477580.0 / 53477376.0},
        // Half transparent: 2000 x 128 / 510 000.
        CoverageCase{"half transparent", 100, 100, 5, 128, 1.0 - 256000.0 / 510000.0},
        CoverageCase{"clear", 100, 100, 5, 0, 1.0},
        // The divisor keeps its 5: sampling every pixel puts an opaque foil at -4.
        CoverageCase{"every pixel sampled", 100, 100, 1, 255, -4.0},
        CoverageCase{"every 10th pixel", 100, 100, 10, 255, 0.5}),
    [](const auto& info) {
        std::string n = info.param.what;
        // gtest allows only letters, digits and underscores in these names, so "every 10th pixel"
        // becomes every_10th_pixel. The cast is needed because isalnum is undefined for negative
        // char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(ScratchSurface, FullyScrubbedFoilIsComplete) {
    ScratchSurface s(foil(64, 64, 255), 64, 64, 5);
    // Centres run from 5 to 65 in steps of 10 and a brush of 30 reaches 15 each way, so the stamps
    // overlap and leave no gap.
    for (int y = 0; y < 64; y += 10)
        for (int x = 0; x < 64; x += 10) s.stamp({x + 5.f, y + 5.f}, 30);
    EXPECT_FLOAT_EQ(s.completion(), 1.f);
}

TEST(ScratchSurface, DirtyRectangleIsTheUnionOfStampsSinceTheLastTake) {
    ScratchSurface s(foil(200, 200, 255), 200, 200, 5);
    EXPECT_TRUE(s.dirty().empty());
    s.stamp({50, 50}, 10);
    s.stamp({80, 60}, 10);
    // A brush of 10 reaches 5 each way: x spans 45 to 85 and y spans 45 to 65.
    EXPECT_EQ(s.takeDirty(), (eng::PixelRect{45, 45, 40, 20}));
    EXPECT_TRUE(s.dirty().empty());
    s.stamp({0, 0}, 10);
    // The stamp spans -5 to 5 and is clipped at the corner; nothing of the earlier union may
    // remain.
    EXPECT_EQ(s.takeDirty(), (eng::PixelRect{0, 0, 5, 5}));
}

// The kept figure equals the full recount over random strokes of random foils, for any
// sampling step and brush, edges included.
TEST(ScratchSurface, KeptFigureEqualsTheFullRecountOverRandomStrokes) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    std::mt19937 rng(2024);
    for (int trial = 0; trial < 40; ++trial) {
        std::uniform_int_distribution<int> size(16, 160), stepD(1, 9), brushD(1, 40);
        const int w = size(rng), h = size(rng), step = stepD(rng), brush = brushD(rng);
        std::vector<eng::Color32> pixels(w * h);
        std::uniform_int_distribution<int> byte(0, 255);
        for (auto& p : pixels) p = {uint8_t(byte(rng)), 0, 0, uint8_t(byte(rng))};
        ScratchSurface s(pixels, w, h, step);
        std::vector<eng::Color32> literal = pixels;
        glm::vec2 oldKept{0, 0}, oldLiteral{0, 0};
        // Points fall up to 20 pixels outside the foil, the reach of the widest brush, so clipped
        // stamps and complete misses both occur.
        std::uniform_real_distribution<float> px(-20.f, w + 20.f), py(-20.f, h + 20.f),
            jitter(-12.f, 12.f);
        for (int strokes = 0; strokes < 8; ++strokes) {
            glm::vec2 p{px(rng), py(rng)};
            for (int sample = 0; sample < 25; ++sample) {
                const bool began = sample == 0;
                // Each walk has its own previous point, so neither can disturb the other's path.
                walkStroke(oldKept, p, began, 100, 1, [&](glm::vec2 at) { s.stamp(at, brush); });
                walkStroke(oldLiteral, p, began, 100, 1,
                           [&](glm::vec2 at) { stamp(literal, w, h, at, brush); });
                ASSERT_EQ(s.alphaSum(), sampledAlphaSum(s.pixels(), step)) << "trial " << trial;
                ASSERT_EQ(s.completion(), completion(literal, pixels.size(), step))
                    << "trial " << trial;
                p += glm::vec2(jitter(rng), jitter(rng));
            }
        }
        ASSERT_TRUE(std::equal(literal.begin(), literal.end(), s.pixels().begin()))
            << "trial " << trial;
    }
}

}  // namespace
}  // namespace qv::scratch
