/*
 * Drives the two rotate buttons through direct presses and through simulated touches, and reads
 * the egg's local z angle after a known number of frames. Left adds to the angle and right takes
 * away, at 10 degrees a second. An open hint pauses the turning, and a hint closer that has
 * started blocks the separate touch-down step.
 */
#include <gtest/gtest.h>

#include "engine/gui/canvas.h"
#include "game/rotate_egg.h"
#include "play_scene_fixture.h"

namespace qv::test {
namespace {

class RotateTest : public PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        s = makeEggScene();
        frames(1);
    }
    float eggZ() { return s.egg->transform().localEulerAngles().z; }
    EggScene s;
};

TEST_F(RotateTest, HeldButtonsTurnTheEggAboutItsOwnZ) {
    // Both flags start true, so the checks below show that pressing one button clears them on
    // both.
    for (auto* a : {s.rotateLeft->getComponent<eng::Animator>(),
                    s.rotateRight->getComponent<eng::Animator>()})
        a->setBool("P2", true);
    auto* left = s.rotateLeft->getComponent<eng::Button>();
    left->press();
    EXPECT_TRUE(RotateEgg::isRotation.get());
    EXPECT_FALSE(s.rotateLeft->getComponent<eng::Animator>()->getBool("P2"));
    EXPECT_FALSE(s.rotateRight->getComponent<eng::Animator>()->getBool("P2"));
    frames(60);  // one second at 10 degrees a second
    EXPECT_NEAR(eggZ(), 10, 0.05);
    left->release(true);
    EXPECT_FALSE(RotateEgg::isRotation.get());
    frames(30);
    EXPECT_NEAR(eggZ(), 10, 0.05);

    s.rotateRight->OnPress(true);
    frames(30);
    // Half a second to the right takes 5 degrees off the 10 reached before.
    EXPECT_NEAR(eggZ(), 5, 0.05);
    s.rotateRight->OnPress(false);
}

TEST_F(RotateTest, NoTurnWhileAHintIsOpen) {
    s.tutorial[4]->setActive(true);
    frames(1);
    s.rotateLeft->OnPress(true);
    frames(30);
    EXPECT_NEAR(eggZ(), 0, 1e-3);
    s.tutorial[4]->setActive(false);
    frames(30);
    // The button was never released, so the turn resumes by itself once the hint closes: 30 frames
    // give 5 degrees.
    EXPECT_NEAR(eggZ(), 5, 0.05);
}

TEST_F(RotateTest, TouchDownOnTheButtonTurnsOneStepUnlessAHintCloserExists) {
    const glm::vec2 onLeft = screenOf(s.rotateLeft->transform().position());
    input().mouseDown(onLeft);
    frames(1);
    input().mouseUp(onLeft);
    frames(1);
    // One frame's share of 10 degrees a second, about 0.167.
    EXPECT_NEAR(eggZ(), 10.f / 60, 1e-3);

    // A closer that has started, even with its panel closed again, blocks the touch-down turn.
    s.tutorial[1]->setActive(true);
    frames(1);
    s.tutorial[1]->setActive(false);
    input().mouseDown(onLeft);
    frames(1);
    input().mouseUp(onLeft);
    frames(1);
    // Same angle as before, so the second touch added nothing.
    EXPECT_NEAR(eggZ(), 10.f / 60, 1e-3);
}

}  // namespace
}  // namespace qv::test
