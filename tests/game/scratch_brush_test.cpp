/*
 * Checks the two halves of the brush code: which pixels a square brush clears near the borders of
 * a texture, and where stamps fall as a stroke moves from sample to sample. The clipping cases
 * compare one expected rectangle with both brushRect and the pixels stamp really changes, so the
 * two can't drift apart. The stroke cases drive walkStroke through Walk, which carries the anchor
 * position from one call to the next. A stroke must therefore open with a call whose began flag is
 * true, and each later result depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "game/scratch_brush.h"
#include "support/param_names.h"

namespace qv::scratch {
namespace {

// Width and height differ, so a swap of the two in the clipping or the row arithmetic shows up as
// a failure.
constexpr int kW = 200, kH = 100;

// The point is in pixels and the expected rectangle is the brush square after clipping. The square
// starts at the truncated point less half the brush size in whole numbers: 100 - 30 / 2 = 85, and
// for the odd size 31 also 100 - 15 = 85, with the spare pixel on the far side.
struct BrushCase {
    const char* where;
    glm::vec2 q;
    int brushSize;
    eng::PixelRect expected;
};

class BrushClipping : public ::testing::TestWithParam<BrushCase> {};

TEST_P(BrushClipping, CoversTheClippedSquareAndNothingElse) {
    const BrushCase& c = GetParam();
    EXPECT_EQ(brushRect(c.q, c.brushSize, kW, kH), c.expected);

    std::vector<eng::Color32> pixels(kW * kH, eng::Color32{10, 20, 30, 255});
    stamp(pixels, kW, kH, c.q, c.brushSize);
    const eng::PixelRect& r = c.expected;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The far borders are exclusive, so {180, 35, 20, 30} ends at column 199. The empty
            // rectangle of the case beyond the edge makes this false everywhere, which demands
            // that no pixel changes.
            const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
            const eng::Color32 want =
                inside ? eng::Color32{0, 0, 0, 0} : eng::Color32{10, 20, 30, 255};
            // Pixels are stored row by row. The assertion stops at the first wrong pixel instead
            // of reporting up to 20000 of them.
            ASSERT_EQ(pixels[y * kW + x], want) << "pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BrushClipping,
    ::testing::Values(
        BrushCase{"inside", {100, 50}, 30, {85, 35, 30, 30}},
        BrushCase{"inside, fractional point truncated", {100.9f, 50.7f}, 30, {85, 35, 30, 30}},
        BrushCase{"odd brush", {100, 50}, 31, {85, 35, 31, 31}},
        // Left and bottom: from the edge to q + h.
        BrushCase{"left edge", {5, 50}, 30, {0, 35, 20, 30}},
        BrushCase{"bottom edge", {100, 4}, 30, {85, 0, 30, 19}},
        BrushCase{"bottom-left corner", {0, 0}, 30, {0, 0, 15, 15}},
        // Right and top: cut at the border.
        BrushCase{"right edge", {195, 50}, 30, {180, 35, 20, 30}},
        BrushCase{"top edge", {100, 99}, 30, {85, 84, 30, 16}},
        BrushCase{"top-right corner", {199.9f, 99.9f}, 30, {184, 84, 16, 16}},
        BrushCase{"beyond the right edge", {230, 50}, 30, {}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "left edge" becomes
        // "left_edge". Two cases that differ only in punctuation would collide.
        std::string n = info.param.where;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Records the stamps of a walk.
struct Walk {
    // The anchor: walkStroke reads it as the start of the next piece and updates it in place, so
    // tests can set it beforehand and inspect it afterwards.
    glm::vec2 old{0, 0};
    std::vector<glm::vec2> stamps;
    // The defaults allow 100 steps of at most one pixel, so a piece longer than 100 pixels is
    // refused unless a test raises maxStride.
    void to(glm::vec2 p, bool began = false, int maxCycles = 100, int maxStride = 1) {
        walkStroke(old, p, began, maxCycles, maxStride,
                   [&](glm::vec2 at) { stamps.push_back(at); });
    }
};

TEST(ScratchStroke, FirstSampleOfAStrokeStampsNothingAndAnchorsThere) {
    Walk w;
    w.old = {5, 5};
    w.to({40, 40}, true);
    EXPECT_TRUE(w.stamps.empty());
    EXPECT_EQ(w.old, glm::vec2(40, 40));
}

TEST(ScratchStroke, StampsEveryPixelUpToTwoShortOfTheSample) {
    Walk w;
    w.to({10, 10}, true);
    w.to({20, 10});
    ASSERT_EQ(w.stamps.size(), 8u);  // 10 .. 17: 18 is 2 pixels from 20
    for (size_t i = 0; i < w.stamps.size(); ++i)
        EXPECT_EQ(w.stamps[i], glm::vec2(10.f + i, 10)) << i;
    // The anchor moves to the sample itself, not to the last stamp at 17, so the next piece starts
    // at 20.
    EXPECT_EQ(w.old, glm::vec2(20, 10));
}

TEST(ScratchStroke, DiagonalStepsAreOnePixelLong) {
    Walk w;
    w.to({0, 0}, true);
    // The direction is (0.6, 0.8), since 30.3 / 50.5 = 0.6, so stamp 48 lies at (28.8, 38.4).
    w.to({30.3f, 40.4f});  // 50.5 long: stamps at 0 .. 48 pixels along
    ASSERT_EQ(w.stamps.size(), 49u);
    EXPECT_NEAR(w.stamps[48].x, 48 * 0.6f, 1e-3f);
    EXPECT_NEAR(w.stamps[48].y, 48 * 0.8f, 1e-3f);
}

struct SmallMove {
    glm::vec2 to;
};
class ScratchSmallMoves : public ::testing::TestWithParam<SmallMove> {};

TEST_P(ScratchSmallMoves, LeaveTheOldPositionSoSlowStrokesAccumulate) {
    Walk w;
    w.to({50, 50}, true);
    // The moves are 0, 1, 2, 2 and about 1.98 pixels long. Two is still too short, and the zero
    // move has no direction to walk in.
    w.to(GetParam().to);
    EXPECT_TRUE(w.stamps.empty());
    EXPECT_EQ(w.old, glm::vec2(50, 50));
}

INSTANTIATE_TEST_SUITE_P(TwoOrLess, ScratchSmallMoves,
                         ::testing::Values(SmallMove{{50, 50}}, SmallMove{{51, 50}},
                                           SmallMove{{52, 50}}, SmallMove{{50, 48}},
                                           SmallMove{{51.4f, 51.4f}}),
                         [](const auto& info) {
                             // Coordinates are truncated, so (51.4, 51.4) is named To51_51, which
                             // stays distinct from To51_50.
                             return "To" + std::to_string(static_cast<int>(info.param.to.x)) + "_" +
                                    std::to_string(static_cast<int>(info.param.to.y));
                         });

TEST(ScratchStroke, SlowMovesAddUpToAStamp) {
    Walk w;
    w.to({50, 50}, true);
    w.to({51.5f, 50});  // too small: the anchor stays at 50
    EXPECT_TRUE(w.stamps.empty());
    w.to({53, 50});  // 3 from the anchor: one stamp there, anchored anew
    ASSERT_EQ(w.stamps.size(), 1u);
    EXPECT_EQ(w.stamps[0], glm::vec2(50, 50));
    EXPECT_EQ(w.old, glm::vec2(53, 50));
    w.to({54.5f, 50});
    // This is 3 from the anchor at 53, though only 1.5 from the previous sample.
    w.to({56, 50});
    ASSERT_EQ(w.stamps.size(), 2u);
    EXPECT_EQ(w.stamps[1], glm::vec2(53, 50));
}

TEST(ScratchStroke, LongerThanTheCycleLimitDoesNotStampAndRestartsAtTheSample) {
    eng::log::clearCaptured();
    Walk w;
    w.to({0, 0}, true);
    w.to({100.5f, 0});
    EXPECT_TRUE(w.stamps.empty());
    EXPECT_EQ(w.old, glm::vec2(100.5f, 0));
    EXPECT_TRUE(eng::log::contains("The interpolation is taking too much cycles"));

    eng::log::clearCaptured();
    w.to({100.5f, 100});  // exactly 100: still walked
    // Stamps fall at 0 .. 97, because 98 is 2 short of the end.
    EXPECT_EQ(w.stamps.size(), 98u);
    EXPECT_FALSE(eng::log::contains("The interpolation is taking too much cycles"));
}

// A finger faster than the cycle limit a sample (a slow device draws few frames) is walked in
// longer steps, up to the stride limit, so its whole way is cleared with at most that many
// stamps; only a longer jump restarts at the sample.
TEST(ScratchStroke, FastStrokesAreWalkedInLongerStepsUpToTheStrideLimit) {
    eng::log::clearCaptured();
    Walk w;
    w.to({0, 0}, true);
    w.to({400, 0}, false, 100, 15);    // 4 pixels a step
    ASSERT_EQ(w.stamps.size(), 100u);  // 0, 4, ... 396: 398 is 2 short of 400
    for (size_t i = 0; i < w.stamps.size(); ++i) EXPECT_NEAR(w.stamps[i].x, 4.f * i, 1e-3f) << i;
    EXPECT_EQ(w.old, glm::vec2(400, 0));
    EXPECT_FALSE(eng::log::contains("too much cycles"));

    w.stamps.clear();
    // The anchor is (400, 0), so the piece is 1500 long, which is 100 steps of 15 pixels.
    w.to({400, 1500}, false, 100, 15);  // exactly 15 a step: still walked
    EXPECT_EQ(w.stamps.size(), 100u);
    EXPECT_FALSE(eng::log::contains("too much cycles"));

    w.stamps.clear();
    // From y = 1500 this is 1501 pixels, one more than 100 steps of 15 can cover.
    w.to({400, 3001}, false, 100, 15);  // a jump across the texture: nothing stamped
    EXPECT_TRUE(w.stamps.empty());
    EXPECT_EQ(w.old, glm::vec2(400, 3001));
    EXPECT_TRUE(eng::log::contains("The interpolation is taking too much cycles"));
}

TEST(ScratchStroke, CounterLimitStopsTheWalk) {
    eng::log::clearCaptured();
    Walk w;
    w.to({0, 0}, true, 10);
    // Ten pixels equal the limit of ten, so the piece is walked: stamps at 0 .. 7 and no message.
    w.to({10, 0}, false, 10);
    EXPECT_EQ(w.stamps.size(), 8u);
    EXPECT_FALSE(eng::log::contains("too much cycles"));
}

}  // namespace
}  // namespace qv::scratch
