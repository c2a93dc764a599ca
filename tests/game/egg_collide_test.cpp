/*
 * Feeds hand-made collisions to EggCollide on a wall and checks what follows: a sound, a vibration
 * or the bursting of the shell. No physics simulation takes part, so the impact speed is exact.
 * The scene supplies the egg, its scratch progress, the shell burst and the capsule that shows
 * once the shell breaks.
 */
#include <gtest/gtest.h>

#include "engine/anim/handheld.h"
#include "engine/anim/mesh_fragmenter.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collision.h"
#include "game/egg_collide.h"
#include "game/scratch_progress.h"
#include "play_scene_fixture.h"
#include "support/param_names.h"

namespace qv::test {
namespace {

// One knock and its expected outcome; buzzes covers the sound and the vibration together.
struct KnockCase {
    float speed;
    bool readyToSplit;
    bool buzzes;
    bool bursts;
};

class Knocks : public PlayScene, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(Knocks, SoundAbove120AndBurstAbove350OnceReady) {
    const KnockCase& c = GetParam();
    EggScene s = makeEggScene();
    auto* wall = make("Wall");
    wall->addComponent<eng::AudioSource>();
    auto* collide = wall->addComponent<EggCollide>();
    auto clip = eng::AudioClip::create("knock", std::vector<float>(4800, 0.1f), 1, 48000);
    collide->Ac = {clip};
    collide->shellBurst = s.shellBurst;
    frames(1);
    s.progress->isReadyToSplit = c.readyToSplit;
    // The counter is global to the engine, so the test compares the difference.
    const int buzzesBefore = eng::Handheld::vibrationCount();

    eng::Collision hit;
    // The length is the speed, spread over two axes. At 121 the parts are about 54 and 108, so a
    // check of one axis alone would miss the 120 limit.
    hit.relativeVelocity = glm::normalize(glm::vec3(1, 2, 0)) * c.speed;
    hit.gameObject = s.egg;
    eng::ContactPoint contact;
    contact.point = {4, 1, 0};
    hit.contacts.push_back(contact);
    collide->onCollisionEnter(hit);

    EXPECT_EQ(wall->getComponent<eng::AudioSource>()->oneShotCount(), c.buzzes ? 1 : 0);
    EXPECT_EQ(eng::Handheld::vibrationCount() - buzzesBefore, c.buzzes ? 1 : 0);
    if (c.buzzes) {
        EXPECT_EQ(eng::Handheld::lastVibrationMilliseconds(), 2);
    }
    EXPECT_EQ(s.shellBurst->isExploding(), c.bursts);
    EXPECT_EQ(s.capsule->activeSelf(), c.bursts);
    if (c.bursts) {
        // The egg's own shell breaks where the egg is, blown away from the knock.
        EXPECT_EQ(s.shellBurst->transform().position(), s.egg->transform().position());
        // The summed fragment velocities must point from the contact towards the egg, which gives
        // a positive dot product.
        glm::vec3 flight(0);
        for (const auto& f : s.shellBurst->fragments()) flight += f.velocity;
        EXPECT_GT(glm::dot(flight, s.egg->transform().position() - glm::vec3(4, 1, 0)), 0);
    }
}

// Exactly 120 and exactly 350 stay below their effects, so both limits are strict. At 600 an egg
// that is not ready still buzzes but does not burst.
INSTANTIATE_TEST_SUITE_P(
    Speeds, Knocks,
    ::testing::Values(KnockCase{100, true, false, false}, KnockCase{120, true, false, false},
                      KnockCase{121, true, true, false}, KnockCase{350, true, true, false},
                      KnockCase{351, true, true, true}, KnockCase{600, false, true, false},
                      KnockCase{600, true, true, true}),
    [](const auto& info) {
        // Test names must be unique, and 600 appears twice, so the readiness is part of the name.
        return "Speed" + std::to_string(static_cast<int>(info.param.speed)) +
               (info.param.readyToSplit ? "Ready" : "NotReady");
    });

TEST_F(PlayScene, KnocksOfOtherObjectsAreIgnored) {
    EggScene s = makeEggScene();
    auto* wall = make("Wall");
    auto* collide = wall->addComponent<EggCollide>();
    collide->shellBurst = s.shellBurst;
    auto* other = make("Toy");
    frames(1);
    s.progress->isReadyToSplit = true;
    const int buzzesBefore = eng::Handheld::vibrationCount();
    eng::Collision hit;
    // 500 exceeds both limits and the egg is ready, which leaves the identity of the object as the
    // reason for silence.
    hit.relativeVelocity = {0, 500, 0};
    hit.gameObject = other;
    hit.contacts.resize(1);
    collide->onCollisionEnter(hit);
    EXPECT_EQ(eng::Handheld::vibrationCount(), buzzesBefore);
    EXPECT_FALSE(s.capsule->activeSelf());
}

}  // namespace
}  // namespace qv::test
