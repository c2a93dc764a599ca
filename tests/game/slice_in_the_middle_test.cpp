/*
 * Drives simulated taps and drags at a fixed screen point and checks which of them open the egg,
 * and how. A vertical drag past the limit cuts it, six taps burst it, and both routes set
 * isExplode and show the capsule. The fixture leaves the egg not ready, so a test calls ready()
 * before the input it wants accepted. An open hint panel blocks taps, and a touch begun before the
 * egg is ready has no effect even if it ends later.
 */
#include <gtest/gtest.h>

#include "engine/anim/mesh_fragmenter.h"
#include "game/scratch_progress.h"
#include "game/slice_in_the_middle.h"
#include "play_scene_fixture.h"
#include "support/param_names.h"

namespace qv::test {
namespace {

class SliceTest : public PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        s = makeEggScene();
        frames(1);
    }
    void ready() { s.progress->isReadyToSplit = true; }
    // Tells the two ways of opening apart: isExplode is true after both, but the animator is in
    // "Cut" after a drag and not after six taps.
    bool cut() {
        return s.egg->getComponent<eng::Animator>()->getCurrentAnimatorStateInfo(0).isName("Cut");
    }
    EggScene s;
    const glm::vec2 centre{540, 960};
};

TEST_F(SliceTest, TapsBeforeTheEggIsReadyAreNotCounted) {
    // Eight taps are more than the six that open a ready egg.
    for (int i = 0; i < 8; ++i) tap(centre);
    EXPECT_EQ(s.slice->Tap, 0);
    EXPECT_FALSE(s.capsule->activeSelf());
}

struct DragCase {
    float dy;
    int steps;
    bool cuts;
};
class SliceDrag : public SliceTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SliceDrag, LongVerticalDragCutsWhileTheFingerIsDownAndAShortOneIsATap) {
    ready();
    const DragCase& c = GetParam();
    // The 20 pixels sideways slant the drag a little. For dy = 150 its length is about 151.3, yet
    // no cut is expected, so the limit applies to the vertical part and not to the length.
    const glm::vec2 end = centre + glm::vec2(20, c.dy);
    input().mouseDown(centre);
    frames(1);
    for (int i = 1; i <= c.steps; ++i) {
        input().mouseMove(centre + (end - centre) * (static_cast<float>(i) / c.steps));
        frames(1);
    }
    EXPECT_EQ(s.slice->isExplode, c.cuts) << "the drag is judged before the finger lifts";
    input().mouseUp(end);
    frames(2);
    EXPECT_EQ(s.slice->Tap, c.cuts ? 0 : 1) << "a drag that does not cut counts as a tap";
    EXPECT_EQ(s.slice->isExplode, c.cuts);
    EXPECT_EQ(s.capsule->activeSelf(), c.cuts);
    EXPECT_EQ(cut(), c.cuts);
    EXPECT_FALSE(s.shellBurst->isExploding()) << "a cut does not burst the shell";
}

INSTANTIATE_TEST_SUITE_P(Drags, SliceDrag,
                         ::testing::Values(DragCase{-151, 4, true},   // a quick swipe down
                                           DragCase{200, 90, true},   // a slow drag up over 1.5 s
                                           DragCase{150, 10, false},  // exactly 150 is not enough
                                           DragCase{-80, 10, false}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sign becomes a word: dy = -151 with 4 steps gives Down151In4Steps.
                             const float dy = info.param.dy;
                             return std::string(dy < 0 ? "Down" : "Up") +
                                    std::to_string(static_cast<int>(dy < 0 ? -dy : dy)) + "In" +
                                    std::to_string(info.param.steps) + "Steps";
                         });

TEST_F(SliceTest, SixthTapBurstsTheEgg) {
    ready();
    for (int i = 0; i < 5; ++i) tap(centre);
    EXPECT_EQ(s.slice->Tap, 5);
    EXPECT_FALSE(s.shellBurst->isExploding());
    EXPECT_FALSE(s.capsule->activeSelf());
    tap(centre);
    EXPECT_TRUE(s.shellBurst->isExploding());
    EXPECT_TRUE(s.slice->isExplode);
    EXPECT_TRUE(s.capsule->activeSelf());
    EXPECT_FALSE(cut());
    tap(centre);
    EXPECT_EQ(s.slice->Tap, 6) << "no input after the egg opened";
}

// The finger that rubbed the foil off is still down when the egg becomes ready: its long stroke
// neither cuts nor counts when it lifts. A new swipe then cuts.
TEST_F(SliceTest, TouchBegunBeforeTheEggWasReadyNeitherCutsNorTaps) {
    input().mouseDown(centre);
    frames(2);
    ready();
    for (int i = 1; i <= 20; ++i) {
        // Twenty steps of 15 reach 300, twice the 150 that is too short to cut, so the early start
        // is what holds this stroke back.
        input().mouseMove(centre + glm::vec2(0, 15.f * i));
        frames(1);
    }
    input().mouseUp(centre + glm::vec2(0, 300));
    frames(2);
    EXPECT_EQ(s.slice->Tap, 0);
    EXPECT_FALSE(s.slice->isExplode);
    EXPECT_FALSE(s.capsule->activeSelf());
    drag(centre, centre + glm::vec2(0, -200), 10);
    EXPECT_TRUE(s.slice->isExplode);
    EXPECT_TRUE(cut());
}

TEST_F(SliceTest, TapsAreIgnoredWhileAHintIsOpen) {
    // The egg is made ready first, so that a count of 0 is due to the panel and not to an unready
    // egg.
    ready();
    s.tutorial[2]->setActive(true);
    frames(1);
    for (int i = 0; i < 3; ++i) tap(centre);
    EXPECT_EQ(s.slice->Tap, 0);
}

}  // namespace
}  // namespace qv::test
