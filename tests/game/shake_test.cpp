/*
 * Plays the egg scene's shake mode from button to physics: clicks switch the mode, scripted
 * acceleration stands for the moving device, and the egg body's velocity shows whether a push
 * came. Setup turns gravity off and holds the acceleration steady, so a velocity other than zero
 * can be put down to a push. The tests rely on that when they expect exact zeros.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gui/canvas.h"
#include "engine/physics/rigidbody.h"
#include "game/shake_button.h"
#include "game/shake_egg.h"
#include "game/surprise_egg.h"
#include "play_scene_fixture.h"

namespace qv::test {
namespace {

class ShakeTest : public PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        s = makeEggScene();
        body = s.egg->getComponent<eng::Rigidbody>();
        body->useGravity = false;
        input().setAcceleration({0, -1, 0});
        frames(2);
    }
    // Works on the Button beside the ShakeButton directly, so no screen position or layout is
    // involved.
    void click(ShakeButton* button) {
        auto* b = button->getComponent<eng::Button>();
        b->press();
        b->release(true);
    }
    EggScene s;
    eng::Ref<eng::Rigidbody> body;
};

TEST_F(ShakeTest, StartAndStopButtons) {
    click(s.startShake.get());
    EXPECT_TRUE(s.eggShaker->isShake);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_FALSE(s.startShake->gameObject().activeSelf());
    EXPECT_TRUE(s.stopShake->gameObject().activeSelf());
    EXPECT_EQ(body->velocity(), glm::vec3(0));

    // Moves the egg away first, so that its return to the origin can be seen.
    s.egg->transform().setPosition({5, 6, 7});
    frames(1);
    click(s.stopShake.get());
    EXPECT_FALSE(s.eggShaker->isShake);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_TRUE(s.startShake->gameObject().activeSelf());
    EXPECT_FALSE(s.stopShake->gameObject().activeSelf());
    EXPECT_EQ(s.egg->transform().position(), glm::vec3(0, 0, 0));
    const glm::quat rest = eng::eulerToQuat({-90, 160, 0});
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.9999 allows about 1.6 degrees of difference.
    EXPECT_GT(std::abs(glm::dot(s.egg->transform().rotation(), rest)), 0.9999f);
}

TEST_F(ShakeTest, ButtonsAreIgnoredWhileAHintIsOpen) {
    s.tutorial[1]->setActive(true);
    frames(1);
    click(s.startShake.get());
    EXPECT_FALSE(s.eggShaker->isShake);
    EXPECT_TRUE(body->isKinematic);
}

TEST_F(ShakeTest, SuddenAccelerationPushesTheBodyOncePerPause) {
    EXPECT_FLOAT_EQ(s.eggShaker->shakeDetectionThreshold, 4) << "squared at start";
    EXPECT_FLOAT_EQ(s.eggShaker->lowPassFilterFactor, 1.f / 60);
    click(s.startShake.get());
    frames(30);
    EXPECT_EQ(body->velocity(), glm::vec3(0)) << "holding still is no shake";

    input().setAcceleration({3, -1, 0});
    frames(1);
    frames(1);
    // The push follows the whole reading, not just the change: 3 x 100 = 300 and -1 x 100 = -100.
    EXPECT_NEAR(body->velocity().x, 300, 1e-3) << "an impulse of a x power on a body of mass 1";
    EXPECT_NEAR(body->velocity().y, -100, 1e-3);

    body->setVelocity({0, 0, 0});
    input().setAcceleration({-3, -1, 0});
    seconds(0.5);
    EXPECT_EQ(body->velocity(), glm::vec3(0)) << "no push within the pause";
    // The second push comes once the pause is over; read it before the egg hits anything.
    float fastest = 0;
    for (int i = 0; i < 36; ++i) {
        frames(1);
        // The push now goes towards negative x, so the minimum keeps its peak; a full one would
        // give -300.
        fastest = std::min(fastest, body->velocity().x);
    }
    EXPECT_LT(fastest, -250);
}

TEST_F(ShakeTest, NoPushOutsideShakeModeOrAfterTheCapsuleOpened) {
    input().setAcceleration({3, -1, 0});
    frames(3);
    // Frees the body by hand, so that being kinematic cannot be what holds it still.
    body->isKinematic = false;
    frames(3);
    EXPECT_EQ(body->velocity(), glm::vec3(0)) << "shake mode is off";

    s.capsule->setActive(true);
    frames(1);
    s.surprise->isFinishAnimation = true;
    click(s.startShake.get());
    input().setAcceleration({-3, 2, 0});
    frames(3);
    EXPECT_EQ(body->velocity(), glm::vec3(0));
}

}  // namespace
}  // namespace qv::test
