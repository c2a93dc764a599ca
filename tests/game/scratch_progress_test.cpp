/*
 * Checks how the progress of two foil halves drives the rest of the egg scene: the bar and pulsing
 * buttons, the removal of the foil, the hints, the split into the capsule, the camera zoom and the
 * drag log. Most tests build the scene with makeEggScene, run a frame, then either write
 * scratchCompleted on the halves or call SkinOff or Split directly to skip the scratching. Results
 * are read after more frames or seconds, since several steps are delayed. The flags b1 and b2 are
 * static and outlive a single controller, which is how a hint is kept to one showing per run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/floating_text.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/rotate_egg.h"
#include "game/scratch_it.h"
#include "game/scratch_progress.h"
#include "game/shake_button.h"
#include "game/shake_egg.h"
#include "play_scene_fixture.h"
#include "support/param_names.h"

namespace qv::test {
namespace {

// The completion of each half, then whether the rotate buttons should pulse and whether the foil
// should come off.
struct ProgressCase {
    float first, second;
    bool pulses, foilOff;
};

// PlayScene is already a test fixture, so only the parameter interface is added here;
// TestWithParam would bring in a second test base.
class CombinedProgress : public PlayScene, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(CombinedProgress, PulsesAbovePointFourAndTakesTheFoilOffAtOne) {
    const ProgressCase& c = GetParam();
    EggScene s = makeEggScene();
    frames(1);
    s.half1->scratchCompleted = c.first;
    s.half2->scratchCompleted = c.second;
    frames(1);
    // The bar is full at a sum of 1.6, not 2: 1.0 and 0.6 give 1, while 1.0 and 0.59 give 0.99375.
    EXPECT_NEAR(s.progress->UB->value(), (c.first + c.second) / 1.6f, 1e-6);
    EXPECT_EQ(s.rotateLeft->getComponent<eng::Animator>()->getBool("P2"), c.pulses);
    EXPECT_EQ(s.rotateRight->getComponent<eng::Animator>()->getBool("P2"), c.pulses);
    EXPECT_EQ(s.progress->isStopUpdateing, c.foilOff);
}

// The two limits differ in kind. Pulsing needs more than 0.4, so 0.64 / 1.6 = 0.4 does not pulse
// but 0.65 / 1.6 = 0.40625 does. The foil comes off at 1 itself, and the pulse stays on there.
INSTANTIATE_TEST_SUITE_P(
    Halves, CombinedProgress,
    ::testing::Values(ProgressCase{0, 0, false, false},
                      ProgressCase{0.32f, 0.32f, false, false},  // exactly 0.4
                      ProgressCase{0.33f, 0.32f, true, false},
                      ProgressCase{0.8f, 0.79f, true, false},
                      ProgressCase{1.0f, 0.6f, true, true},  // one full, the other at 60 %
                      ProgressCase{0.6f, 1.0f, true, true}, ProgressCase{1.0f, 0.59f, true, false},
                      ProgressCase{0.8f, 0.8f, true, true}),
    [](const auto& info) {
        // Rounded rather than truncated, because a float such as 0.59 can lie just under its
        // decimal value and would then be named 58.
        return "Halves" + std::to_string(std::lround(info.param.first * 100)) + "_" +
               std::to_string(std::lround(info.param.second * 100));
    });

class ScretchProgressTest : public PlayScene {};

TEST_F(ScretchProgressTest, FoilOffSequence) {
    EggScene s = makeEggScene();
    frames(1);
    s.half1->scratchCompleted = 1;
    // The sum gives 1.7 / 1.6 = 1.0625, so going past the full value must start the sequence too.
    s.half2->scratchCompleted = 0.7f;
    frames(1);
    EXPECT_TRUE(s.progress->isStopUpdateing);
    // These handles turn false once their object is destroyed, so they can be tested after the
    // removal.
    EXPECT_FALSE(s.half1) << "the foil halves are removed";
    EXPECT_FALSE(s.half2);
    EXPECT_FALSE(s.partical->activeSelf());
    EXPECT_TRUE(s.tutorial[2]->activeSelf());
    EXPECT_TRUE(ScretchProgress::b2.get());
    auto* sphere = s.egg->getComponent<eng::SphereCollider>();
    ASSERT_TRUE(sphere);
    EXPECT_FLOAT_EQ(sphere->radius, 17.58f);
    EXPECT_FALSE(s.egg->getComponent<eng::BoxCollider>());
    EXPECT_FALSE(s.progress->isReadyToSplit);
    // The split becomes possible between 0.9 and 1.1 seconds after the foil comes off; the two
    // waits bracket that moment.
    seconds(0.9);
    EXPECT_FALSE(s.progress->isReadyToSplit);
    seconds(0.2);
    EXPECT_TRUE(s.progress->isReadyToSplit);
    // The cheer waits for the hint that came up with it: drawn over everything, it would sit on
    // the hint's dimmed panel.
    EXPECT_TRUE(engine().findComponents<eng::FloatingText>().empty());
    s.tutorial[2]->setActive(false);
    frames(1);
    auto messages = engine().findComponents<eng::FloatingText>();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->text, "Shiny!");
}

TEST_F(ScretchProgressTest, EachHintShowsOncePerRun) {
    // Stands for a hint already shown earlier in the run, so it has to be set before SkinOff looks
    // at it.
    ScretchProgress::b2 = true;
    EggScene s = makeEggScene();
    frames(1);
    s.progress->SkinOff();
    EXPECT_FALSE(s.tutorial[2]->activeSelf());
}

TEST_F(ScretchProgressTest, FirstHintShowsWhenTheControllerIsFirstEnabled) {
    auto* hint = makeTutorialPanel("Tutorial1", false);
    auto* controller = make("Controller");
    controller->setActive(false);
    // Added while the object is inactive, so the hint is assigned before the component is enabled
    // for the first time.
    controller->addComponent<ScretchProgress>()->Tutorial1 = hint;
    controller->setActive(true);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_TRUE(ScretchProgress::b1.get());
    hint->setActive(false);
    controller->setActive(false);
    controller->setActive(true);
    EXPECT_FALSE(hint->activeSelf()) << "hint 1 shows once per run";
}

TEST_F(ScretchProgressTest, CutSplitHandsShakeModeToTheCapsule) {
    EggScene s = makeEggScene();
    frames(1);
    s.progress->SkinOff();
    s.tutorial[2]->setActive(false);  // the player's release closes hint 2
    // Shake mode is started on the egg so that the split below has a running mode to hand over.
    s.startShake->OnClick();
    EXPECT_TRUE(s.eggShaker->isShake);
    frames(1);
    s.progress->Split(false);
    frames(1);
    EXPECT_TRUE(s.capsule->activeSelf());
    EXPECT_EQ(s.startShake->ShakeEgg.get(), s.capsuleShaker);
    EXPECT_EQ(s.stopShake->ShakeEgg.get(), s.capsuleShaker);
    // The body and the shaker are taken off the egg, but its collider stays and is only disabled.
    EXPECT_FALSE(s.egg->getComponent<eng::Rigidbody>());
    EXPECT_FALSE(s.egg->getComponent<eng::Collider>()->enabled());
    EXPECT_FALSE(s.egg->getComponent<ShakEgg>());
    EXPECT_TRUE(s.egg->getComponent<eng::Animator>()->getCurrentAnimatorStateInfo(0).isName("Cut"));
    // The split clicks SB, here the stop button: shake mode ends on the capsule, which rests.
    EXPECT_FALSE(s.capsuleShaker->isShake);
    // A kinematic body isn't moved by gravity or forces, so the capsule stays exactly at the
    // origin.
    EXPECT_TRUE(s.capsule->getComponent<eng::Rigidbody>()->isKinematic);
    EXPECT_EQ(s.capsule->transform().position(), glm::vec3(0, 0, 0));

    // The hint comes up between 0.8 and 1 second after the split. The inner parts are still there
    // at that point and are gone about 4 seconds later.
    seconds(0.8);
    EXPECT_FALSE(s.tutorial[3]->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(s.tutorial[3]->activeSelf());
    EXPECT_TRUE(s.innerP1);
    seconds(4.1);
    EXPECT_FALSE(s.innerP1);
    EXPECT_FALSE(s.innerP2);
}

TEST_F(ScretchProgressTest, BurstSplitDoesNotPlayTheCut) {
    EggScene s = makeEggScene();
    frames(1);
    s.progress->Split(true);
    frames(2);
    // The capsule appears as with a cut, while the egg's animator stays in its idle state.
    EXPECT_TRUE(s.capsule->activeSelf());
    EXPECT_TRUE(
        s.egg->getComponent<eng::Animator>()->getCurrentAnimatorStateInfo(0).isName("Idle"));
}

TEST_F(ScretchProgressTest, CameraZoomNarrowsTheViewOntoTheTarget) {
    EggScene s = makeEggScene();
    auto* target = make("Target");
    target->transform().setPosition({0, 5, 0});
    frames(1);
    camera()->fieldOfView = 60;
    s.progress->startRoutine(s.progress->ZomeCamera(0, target));
    seconds(5);
    EXPECT_LE(camera()->fieldOfView, 30);
    // The zoom may pass 30 by less than one degree, because it stops at the first step beyond it.
    EXPECT_GT(camera()->fieldOfView, 29);
    const glm::vec3 toTarget =
        glm::normalize(target->transform().position() - camera()->transform().position());
    // A dot product of 0.999 allows about 2.6 degrees between the view direction and the target.
    EXPECT_GT(glm::dot(camera()->transform().forward(), toTarget), 0.999f);
    const float settled = camera()->fieldOfView;
    seconds(1);
    EXPECT_EQ(camera()->fieldOfView, settled) << "the zoom ends once it passes the target value";
}

TEST_F(ScretchProgressTest, DragsAreLoggedWhileEnabled) {
    EggScene s = makeEggScene();
    frames(1);
    drag({500, 600}, {500, 900}, 10);
    EXPECT_TRUE(eng::log::contains("Drag Started"));
    // The logged number is the length of the drag in pixels: 900 - 600 = 300.
    EXPECT_TRUE(eng::log::contains("Drag Ended 300"));
    // Without this the message from the first drag would still be found after the component is
    // disabled.
    eng::log::clearCaptured();
    s.progress->setEnabled(false);
    drag({500, 600}, {500, 900}, 10);
    EXPECT_FALSE(eng::log::contains("Drag Started"));
}

}  // namespace
}  // namespace qv::test
