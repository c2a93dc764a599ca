/*
 * Advances simulated time over particle systems, floating text, mesh fragments and the vibration
 * record, and compares what they report with values worked out from their settings. Most cases set
 * public fields on a component, step time with seconds or frames, then read counts, ages, alpha or
 * positions. Exact counts are asked for where events are discrete; elsewhere a tolerance absorbs
 * the frame step. The fragment cases share a hand-built cube whose triangle order decides which
 * faces break off together.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/floating_text.h"
#include "engine/anim/handheld.h"
#include "engine/anim/mesh_fragmenter.h"
#include "engine/anim/particle_system.h"
#include "engine/render/renderers.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

class EffectParticles : public EngineTest {
protected:
    // The object is inactive while the component is added and its rate and lifetime are set, so
    // activation starts a system that already has them. No play call is needed afterwards; fields
    // changed on the returned pointer take effect from the next frames.
    ParticleSystem* add(float rate, float lifetime) {
        GameObject* o = make("Sparks");
        o->setActive(false);
        auto* p = o->addComponent<ParticleSystem>();
        p->rateOverTime = rate;
        p->startLifetime = lifetime;
        o->setActive(true);
        return p;
    }
};

TEST_F(EffectParticles, EmitsAtTheRateAndParticlesDieAfterTheirLifetime) {
    ParticleSystem* p = add(20, 1);
    seconds(0.5);
    EXPECT_NEAR(p->particleCount(), 10, 1);
    // At 2 s about 40 particles were born, but those from the first second have outlived their
    // lifetime of 1, which leaves about 20.
    seconds(1.5);
    EXPECT_NEAR(p->particleCount(), 20, 1);  // as many die as are born
    for (const Particle& q : p->particles()) EXPECT_LT(q.age, 1.f);
    p->stop();
    EXPECT_FALSE(p->isPlaying());
    // Slightly longer than one lifetime, so even a particle born just before stop has died.
    seconds(1.05);
    EXPECT_EQ(p->particleCount(), 0);
}

// A rate from content past what a count holds fills the system to its limit, no more; one that
// is not a number emits nothing.
TEST_F(EffectParticles, AHugeOrBrokenRateIsBoundedByTheLimit) {
    const struct {
        float rate;
        int alive;
    } cases[] = {{3e38f, 50},
                 {std::numeric_limits<float>::infinity(), 50},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {-1e30f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // A lifetime of 10 s outlasts the few frames run here, so no death can disturb the exact
        // counts.
        ParticleSystem* p = add(c.rate, 10);
        p->maxParticles = 50;
        frames(3);
        EXPECT_EQ(p->particleCount(), c.alive);
        p->rateOverTime = 0;
        frames(1);
        EXPECT_EQ(p->particleCount(), c.alive) << "no debt left over from the huge rate";
        // Deactivating drops this system's particles before the next case builds its own.
        p->gameObject().setActive(false);
    }
}

TEST_F(EffectParticles, BurstsAndOneCycleWithoutLooping) {
    ParticleSystem* p = add(0, 0.5f);
    // Activation has already started the system, so it is stopped, given its one-cycle settings
    // and played again from time 0.
    p->stop();
    p->looping = false;
    p->duration = 1;
    // The bursts are listed out of time order on purpose for the check: 3 particles are due at 0
    // and 7 at 0.5 s.
    p->bursts = {{0.5f, 7}, {0, 3}};
    p->play();
    frames(1);
    EXPECT_EQ(p->particleCount(), 3);
    seconds(0.5);
    // The first 3 particles have reached their 0.5 s lifetime by now, so only the later burst of 7
    // is alive.
    EXPECT_EQ(p->particleCount(), 7);
    // About 1.1 s in, the 1 s cycle is over and the 7 particles born at 0.5 s have expired too, so
    // nothing emits and nothing lives.
    seconds(0.6);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(EffectParticles, SizeColourAndGravityChangeOverLife) {
    ParticleSystem* p = add(0, 2);
    p->startSpeed = 0;
    p->gravityModifier = 1;
    p->sizeOverLifetimeEnd = 0;
    p->colorOverLifetimeEnd = Color::clear();
    p->emit(1);
    // Half of the 2 s lifetime: size and alpha stand midway to their end values of 0, and one
    // second of gravity gives about -9.81 in y. With no start speed the fall is about 4.9 units,
    // and the -4 bound leaves room for the frame step.
    seconds(1.0);
    ASSERT_EQ(p->particleCount(), 1);
    const Particle& q = p->particles()[0];
    EXPECT_NEAR(q.size, 0.5f, 0.02f);
    EXPECT_NEAR(q.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(q.velocity.y, -9.81f, 0.2f);
    EXPECT_LT(q.position.y, -4.f);
    std::vector<Billboard> b;
    // The call is static and takes no system, so the single entry also shows that no other
    // particles are being drawn.
    ParticleSystem::billboards(b);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].position, q.position);
}

TEST_F(EffectParticles, InactiveObjectHasNoParticles) {
    ParticleSystem* p = add(50, 5);
    seconds(0.2);
    EXPECT_GT(p->particleCount(), 0);
    p->gameObject().setActive(false);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(EffectParticles, ConeEmitsForwardWithinItsAngle) {
    ParticleSystem* p = add(0, 5);
    p->shape = ParticleShape::Cone;
    p->shapeAngle = 20;
    p->transform().setEulerAngles({0, 90, 0});  // forward is +x
    // No time passes after emit, so the velocities are still the launch directions.
    p->emit(50);
    for (const Particle& q : p->particles()) {
        glm::vec3 d = glm::normalize(q.velocity);
        // With forward along +x, d.x is the cosine of the angle to the cone's axis; the extra half
        // degree absorbs rounding.
        EXPECT_GT(d.x, std::cos(glm::radians(20.5f)));
    }
}

class EffectFloatingText : public EngineTest {};

TEST_F(EffectFloatingText, RisesAndFadesOut) {
    auto* f = make("Cheer")->addComponent<FloatingText>();
    f->duration = 1;
    f->fadeStart = 0.5f;
    f->show("Great!");
    EXPECT_TRUE(f->isShowing());
    EXPECT_EQ(f->text, "Great!");
    // The checks fall at 0.25 s, before the fade; at 0.75 s, halfway from 0.5 to 1 and so near
    // alpha 0.5; and at 1.05 s, past the duration.
    seconds(0.25);
    EXPECT_FLOAT_EQ(f->alpha(), 1.f);
    float early = f->offset().y;
    EXPECT_GT(early, 0.f);
    seconds(0.5);
    EXPECT_NEAR(f->alpha(), 0.5f, 0.05f);
    EXPECT_GT(f->offset().y, early);
    seconds(0.3);
    EXPECT_FALSE(f->isShowing());
    EXPECT_EQ(f->alpha(), 0.f);
}

TEST_F(EffectFloatingText, SpawnedMessageRemovesItself) {
    FloatingText::spawn("Super", {0.5f, 0.7f});
    ASSERT_NE(engine().find("Floating Message"), nullptr);
    EXPECT_EQ(engine().find("Floating Message")->getComponent<FloatingText>()->position(),
              glm::vec2(0.5f, 0.7f));
    // Longer than the spawned message lives, after which the lookup by name must find no object.
    seconds(1.6);
    EXPECT_EQ(engine().find("Floating Message"), nullptr);
}

// The low three bits of the index pick the signs of x, y and z: vertex 5 is binary 101 and lies at
// (0.5, -0.5, 0.5).
std::shared_ptr<Mesh> cube() {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // Each consecutive pair of triangles covers one face, so grouping them by two yields six
    // fragments of one face each. Reordering the indices would change that grouping.
    m->setTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    m->recalculateBounds();
    return m;
}

class EffectFragments : public EngineTest {};

TEST_F(EffectFragments, FlyAwayFadeAndAreRemoved) {
    GameObject* shell = make("Shell");
    shell->transform().localPosition = {0, 10, 0};
    auto* f = shell->addComponent<MeshFragmenter>();
    f->mesh = cube();
    f->trianglesPerFragment = 2;
    f->lifetime = 1.5f;
    f->fadeTime = 0.5f;
    // Without gravity, the distance from the centre grows through the outward motion alone.
    f->useGravity = false;
    ASSERT_TRUE(f->explode());
    ASSERT_EQ(f->fragments().size(), 6u);
    std::vector<float> start;
    // Fragment positions are in world space, so the shell's own position is subtracted to get the
    // starting distance.
    for (const auto& fr : f->fragments())
        start.push_back(glm::length(fr.position - glm::vec3(0, 10, 0)));
    seconds(0.5);
    ASSERT_EQ(f->fragments().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_GT(glm::length(f->fragments()[i].position - glm::vec3(0, 10, 0)), start[i] + 0.9f);
        EXPECT_EQ(f->fragments()[i].alpha, 1.f);
    }
    Mesh drawn;
    f->buildMesh(drawn);
    // The 24 triangles are twice the cube's 12, and 72 vertices are exactly three for each
    // triangle.
    EXPECT_EQ(drawn.vertices.size(), 12u * 6u);
    EXPECT_EQ(drawn.triangleCount(), 24u);
    // At 1.25 s the fade is under way, as it takes the last 0.5 s of the 1.5 s lifetime; 0.3 s
    // later the fragments are gone.
    seconds(0.75);
    for (const auto& fr : f->fragments()) EXPECT_LT(fr.alpha, 1.f);
    seconds(0.3);
    EXPECT_TRUE(f->fragments().empty());
    EXPECT_FALSE(f->isExploding());
}

TEST_F(EffectFragments, NothingToBreakIsLogged) {
    auto* f = make("Empty")->addComponent<MeshFragmenter>();
    // The object has neither a mesh set on the fragmenter nor a MeshFilter to take one from.
    EXPECT_FALSE(f->explode());
    EXPECT_TRUE(log::contains("no mesh to break"));
}

class EffectVibration : public EngineTest {};

TEST_F(EffectVibration, CallsAreRecorded) {
    // The record is read through static calls, so these checks also need it to be empty when the
    // test starts; -1 stands for no vibration yet.
    EXPECT_EQ(Handheld::vibrationCount(), 0);
    EXPECT_EQ(Handheld::lastVibrationTime(), -1);
    seconds(1.0);
    Handheld::vibrate(2);
    Handheld::vibrate();
    EXPECT_EQ(Handheld::vibrationCount(), 2);
    EXPECT_NEAR(Handheld::lastVibrationTime(), 1.0, 0.02);
    // The call without a length came last and must have replaced the 2 ms of the call before it.
    EXPECT_GT(Handheld::lastVibrationMilliseconds(), 2);
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST_F(EffectFragments, BreaksTheMeshOfItsMeshFilterAndHidesTheWholeShell) {
    GameObject* shell = make("Shell");
    shell->addComponent<MeshFilter>()->mesh = cube();
    auto* renderer = shell->addComponent<MeshRenderer>();
    auto* f = shell->addComponent<MeshFragmenter>();
    // The fragmenter's own mesh stays unset, so the cube comes from the MeshFilter; its 12
    // triangles in groups of 3 give 4 fragments.
    f->trianglesPerFragment = 3;
    ASSERT_TRUE(f->explode());
    EXPECT_EQ(f->fragments().size(), 4u);
    EXPECT_FALSE(renderer->enabled());
}

}  // namespace
}  // namespace eng::test
