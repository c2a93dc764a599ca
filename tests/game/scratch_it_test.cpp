/*
 * Runs the scratching component on a textured quad with simulated mouse and touch input, and
 * checks the pixels it clears, the completion figure it reports and the effect and sound that go
 * with rubbing. Each test builds a half with makeHalf, lets 0.6 seconds pass so the component has
 * its working texture, then turns texture pixels into screen points to aim the input. Clearing
 * happens on that working copy while authored_ keeps the source texture for comparison. Input
 * takes effect only as frames run, so every press, move or release is followed by frames before
 * anything is checked.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/scratch_coverage.h"
#include "game/scratch_it.h"
#include "play_scene_fixture.h"

namespace qv::test {
namespace {

class ScratchItTest : public PlayScene {
protected:
    // A 4 x 4 unit foil half of 64 x 64 pixels at the centre of the view.
    ScratchIt* makeHalf(std::shared_ptr<eng::Texture> foil, glm::vec3 at = {0, 0, 0}) {
        // Kept because the renderer ends up showing another texture, and the tests still need the
        // source to prove it was left untouched.
        authored_ = foil;
        auto* quad = makeQuad("Foil", at, 4, foil);
        return quad->addComponent<ScratchIt>();
    }
    // Screen point of texture pixel (x, y) of a 64-pixel half at the origin.
    glm::vec2 pixelOnScreen(float x, float y) {
        // The quad spans -2 to 2 units, so pixel 0 maps to -2, 16 to -1 and 32 to 0. Whole numbers
        // are borders between pixels; add 0.5 to aim at the middle of one.
        return screenOf({-2 + 4 * x / 64, -2 + 4 * y / 64, 0});
    }
    int clearedPixels(const eng::Texture& t) {
        int n = 0;
        // Counts only fully transparent pixels, so foil that starts half transparent adds nothing.
        for (const auto& p : t.getPixels32()) n += p.a == 0;
        return n;
    }
    std::shared_ptr<eng::Texture> authored_;
};

TEST_F(ScratchItTest, SetUpShowsAWorkingCopyAndLeavesTheAuthoredFoilAlone) {
    auto* half = makeHalf(solid(64, {200, 180, 20, 255}));
    seconds(0.6);
    ASSERT_TRUE(half->tex);
    // Compares the texture objects, not their pixels: the copy must be a separate object, or
    // scratching would write into the source.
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
    // Completion counts missing alpha, so foil with alpha 128 starts at about 0.498 before any
    // scratch.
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
    // With a brush of 8 the first stamp covers columns 6 .. 13 and the last 13 .. 20, so their
    // union is 15 columns wide and 8 rows high.
    EXPECT_EQ(clearedPixels(*half->tex), 15 * 8);
    EXPECT_EQ(half->tex->getPixel(13, 31).a, 0.f);
    EXPECT_EQ(half->tex->getPixel(13, 40).a, 1.f);
    EXPECT_GT(half->scratchCompleted, 0);
    // The component's figure must match a count over the whole texture at the same precision, even
    // though only a small rectangle was uploaded.
    EXPECT_FLOAT_EQ(half->scratchCompleted,
                    scratch::completion(half->tex->getPixels32(), half->data.size(),
                                        half->alphaCheckPrecision));
    input().mouseUp(pixelOnScreen(20.f, 32.5f));
    frames(1);
}

TEST_F(ScratchItTest, MissingTheFoilChangesNothing) {
    auto* half = makeHalf(solid(64, {200, 180, 20, 255}));
    seconds(0.6);
    // The foil ends at 2 units, so this drag stays beyond its corner from start to end.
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
    // Exact equality is meant: not even one frame's time may be added while the panel is open.
    EXPECT_EQ(half->timer, timer) << "the timer advanced behind the panel";

    panel->setActive(false);
    // The same drag now clears pixels, which shows that the open panel was what held it back.
    drag(pixelOnScreen(10, 32), pixelOnScreen(54, 32), 30);
    EXPECT_GT(clearedPixels(*half->tex), 0);
}

TEST_F(ScratchItTest, UnreadableFoilIsNotScratched) {
    auto foil = solid(64, {200, 180, 20, 255});
    // Set before the component is added, so its set-up already meets the unreadable texture and
    // leaves tex empty.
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
        // Each frame moves just two pixels, which is too short to stamp by itself, so clearing
        // relies on such moves adding up.
        input().move(pixelOnScreen(static_cast<float>(x), 20));
        frames(1);
    }
    input().release(pixelOnScreen(50, 20));
    frames(1);
    EXPECT_GT(clearedPixels(*half->tex), 30 * 20);
    // The 600 pixels demanded above are about 0.146 of the 4096, so the figure has to pass 0.1 as
    // well.
    EXPECT_GT(half->scratchCompleted, 0.1f);
}

// The sparkles follow the rubbing finger and a scratch sound plays; both stop when it lifts.
TEST_F(ScratchItTest, RubbingShowsTheEffectAtTheFingerAndPlaysAScratchSoundUntilItLifts) {
    auto* half = makeHalf(solid(64, {200, 180, 20, 255}));
    auto* effect = make("Scratch Effect");
    effect->setActive(false);
    half->Effect = effect;
    auto* source = half->gameObject().addComponent<eng::AudioSource>();
    // The source must stay silent until the rub starts it, or isPlaying would prove nothing.
    source->playOnAwake = false;
    // A single clip makes the choice certain. Its five seconds outlast the rub, so silence after
    // the release can't come from the clip running out.
    half->Clips = {
        eng::AudioClip::create("scratch", std::vector<float>(48000 * 5, 0.1f), 1, 48000)};
    seconds(0.6);
    input().mouseDown(pixelOnScreen(10, 32));
    for (int x = 11; x <= 30; ++x) {
        input().mouseMove(pixelOnScreen(static_cast<float>(x), 32));
        frames(1);
    }
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_LT(glm::distance(effect->transform().position(),
                            glm::vec3(-2 + 4 * 30 / 64.f, -2 + 4 * 32 / 64.f, 0)),
              0.01f)
        << "the sparkles are not at the finger";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, half->Clips[0]);
    input().mouseUp(pixelOnScreen(30, 32));
    frames(1);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(source->isPlaying());
}

// With interpolation off, every frame stamps under the finger and nothing between samples; with
// it on, the path between them is cleared too.
TEST_F(ScratchItTest, WithoutInterpolationOnlyThePointsUnderTheFingerAreCleared) {
    for (bool interpolate : {false, true}) {
        SCOPED_TRACE(interpolate);
        auto* half = makeHalf(solid(64, {200, 180, 20, 255}));
        half->interpolateMovement = interpolate;
        half->brushSize = 4;
        seconds(0.6);
        input().mouseDown(pixelOnScreen(10.5f, 32.5f));
        frames(1);
        for (float x : {30.5f, 50.5f}) {
            input().mouseMove(pixelOnScreen(x, 32.5f));
            frames(6);  // a refresh at the 30 per second default
        }
        input().mouseUp(pixelOnScreen(50.5f, 32.5f));
        frames(1);
        EXPECT_EQ(half->tex->getPixel(30, 32).a, 0.f) << "a sample was not stamped";
        // A brush of 4 at pixels 10, 30 and 50 reaches columns 8 .. 11, 28 .. 31 and 48 .. 51, so
        // column 20 is cleared only by stamps between samples.
        EXPECT_EQ(half->tex->getPixel(20, 32).a, interpolate ? 0.f : 1.f) << "between two samples";
        // Both rounds put their half at the same place, so the first has to be gone before the
        // second is scratched.
        eng::Engine::current().destroyImmediate(&half->gameObject());
    }
}

// The cleared figure (and the upload with it) follows the refresh rate, not the frame rate.
TEST_F(ScratchItTest, CoverageAndUploadsComeAtTheRefreshRate) {
    auto* half = makeHalf(solid(64, {200, 180, 20, 255}));
    half->brushSize = 4;
    half->refreshRate = RefreshRate::_10_FPS;
    seconds(0.6);
    input().mouseDown(pixelOnScreen(4, 32));
    frames(1);
    int refreshes = 0;
    float last = half->scratchCompleted;
    for (int frame = 1; frame <= 60; ++frame) {  // one second at 60 frames a second
        // Six frames between refreshes move the finger 5.4 pixels, enough to clear new foil and
        // change the figure each time.
        input().mouseMove(pixelOnScreen(4 + frame * 0.9f, 32));
        frames(1);
        if (half->scratchCompleted != last) ++refreshes;
        last = half->scratchCompleted;
    }
    input().mouseUp(pixelOnScreen(58, 32));
    frames(1);
    // Refreshes are counted by changes of the figure. Ten a second allow at most 10 here, while
    // one per frame would give far more; the lower bound leaves room for a few that change
    // nothing.
    EXPECT_GE(refreshes, 7);
    EXPECT_LE(refreshes, 10);
}

}  // namespace
}  // namespace qv::test
