#include <gtest/gtest.h>

#include "game/scratch_coverage.h"
#include "game/scratch_it.h"
#include "play_scene_fixture.h"

namespace qv::test {
namespace {

class ScratchItTest : public PlayScene {
protected:
    // A 4 x 4 unit foil half of 64 x 64 pixels at the centre of the view.
    ScratchIt* makeHalf(std::shared_ptr<eng::Texture> foil, glm::vec3 at = {0, 0, 0}) {
        authored_ = foil;
        auto* quad = makeQuad("Foil", at, 4, foil);
        return quad->addComponent<ScratchIt>();
    }
    // Screen point of texture pixel (x, y) of a 64-pixel half at the origin.
    glm::vec2 pixelOnScreen(float x, float y) {
        return screenOf({-2 + 4 * x / 64, -2 + 4 * y / 64, 0});
    }
    int clearedPixels(const eng::Texture& t) {
        int n = 0;
        for (const auto& p : t.getPixels32()) n += p.a == 0;
        return n;
    }
    std::shared_ptr<eng::Texture> authored_;
};

TEST_F(ScratchItTest, SetUpShowsAWorkingCopyAndLeavesTheAuthoredFoilAlone) {
    auto* half = makeHalf(solid(64, {200, 180, 20, 255}));
    seconds(0.6);
    ASSERT_TRUE(half->tex);
    EXPECT_NE(half->tex, authored_);
    EXPECT_EQ(half->current, authored_);
    EXPECT_EQ(half->gameObject().getComponent<eng::MeshRenderer>()->materials[0]->mainTexture(),
              half->tex);
    EXPECT_EQ(half->data.size(), 64u * 64u);
    EXPECT_NEAR(half->scratchCompleted, 0, 1e-3);

    drag(pixelOnScreen(10, 32), pixelOnScreen(54, 32), 30);
    EXPECT_GT(clearedPixels(*half->tex), 0);
    EXPECT_EQ(clearedPixels(*authored_), 0) << "the authored foil was scratched";
}

TEST_F(ScratchItTest, HalfTransparentFoilStartsHigher) {
    auto* half = makeHalf(solid(64, {200, 180, 20, 128}));
    seconds(0.6);
    EXPECT_NEAR(half->scratchCompleted, 1 - 128.0 / 255, 1e-3);
}

TEST_F(ScratchItTest, DragClearsAlongThePathAndUploadsOnlyTheChangedRectangle) {
    auto* half = makeHalf(solid(64, {200, 180, 20, 255}));
    half->brushSize = 8;
    half->refreshRate = RefreshRate::_60_FPS;
    seconds(0.6);
    input().mouseDown(pixelOnScreen(10.5f, 32.5f));
    frames(3);
    input().mouseMove(pixelOnScreen(20.f, 32.5f));
    frames(3);
    // Stamps at 10.5 .. 17.5 (the walk stops 2 short of 20) along y = 32.5: columns 6 .. 20, rows
    // 28 .. 35.
    EXPECT_EQ(half->tex->lastAppliedRect(), (eng::PixelRect{6, 28, 15, 8}));
    EXPECT_EQ(clearedPixels(*half->tex), 15 * 8);
    EXPECT_EQ(half->tex->getPixel(13, 31).a, 0.f);
    EXPECT_EQ(half->tex->getPixel(13, 40).a, 1.f);
    EXPECT_GT(half->scratchCompleted, 0);
    EXPECT_FLOAT_EQ(half->scratchCompleted,
                    scratch::completion(half->tex->getPixels32(), half->data.size(),
                                        half->alphaCheckPrecision));
    input().mouseUp(pixelOnScreen(20.f, 32.5f));
    frames(1);
}

TEST_F(ScratchItTest, MissingTheFoilChangesNothing) {
    auto* half = makeHalf(solid(64, {200, 180, 20, 255}));
    seconds(0.6);
    drag(screenOf({3, 3, 0}), screenOf({4, 4, 0}), 10);
    EXPECT_EQ(clearedPixels(*half->tex), 0);
}

TEST_F(ScratchItTest, NoScratchingWhileATutorialPanelIsOpen) {
    auto* panel = makeTutorialPanel("Tutorial1", true);
    auto* half = makeHalf(solid(64, {200, 180, 20, 255}));
    seconds(0.6);
    const float timer = half->timer;
    drag(pixelOnScreen(10, 32), pixelOnScreen(54, 32), 30);
    EXPECT_EQ(clearedPixels(*half->tex), 0);
    EXPECT_EQ(half->timer, timer) << "the timer advanced behind the panel";

    panel->setActive(false);
    drag(pixelOnScreen(10, 32), pixelOnScreen(54, 32), 30);
    EXPECT_GT(clearedPixels(*half->tex), 0);
}

TEST_F(ScratchItTest, UnreadableFoilIsNotScratched) {
    auto foil = solid(64, {200, 180, 20, 255});
    foil->isReadable = false;
    auto* half = makeHalf(foil);
    seconds(0.6);
    EXPECT_FALSE(half->tex);
    EXPECT_TRUE(eng::log::contains("not readable"));
    drag(pixelOnScreen(10, 32), pixelOnScreen(54, 32), 30);
    EXPECT_EQ(half->scratchCompleted, 0);
}

TEST_F(ScratchItTest, TouchesScratchToo) {
    auto* half = makeHalf(solid(64, {200, 180, 20, 255}));
    seconds(0.6);
    input().press(pixelOnScreen(10, 20));
    frames(3);
    for (int x = 12; x <= 50; x += 2) {
        input().move(pixelOnScreen(static_cast<float>(x), 20));
        frames(1);
    }
    input().release(pixelOnScreen(50, 20));
    frames(1);
    EXPECT_GT(clearedPixels(*half->tex), 30 * 20);
    EXPECT_GT(half->scratchCompleted, 0.1f);
}

}  // namespace
}  // namespace qv::test
