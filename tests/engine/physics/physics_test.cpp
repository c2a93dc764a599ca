/*
 * Builds small scenes, advances the engine and checks raycasts, collision messages, impact speeds,
 * forces, gravity and the lifetime of bodies. Scenes come from the fixture's box and ball helpers
 * or are put together by hand, then frames() and seconds() run the simulation. Results are read
 * back from transforms, velocities, ray hits and the collisions that a recorder component stored
 * on the objects. Parameterised suites repeat one scene over mesh hits, throw directions and fast
 * impacts. Objects are held as raw pointers, so tests that destroy whole objects keep a Ref to
 * them, which turns empty when the object goes.
 */
#include <cmath>
#include <string>
#include <tuple>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "support/engine_fixture.h"
#include "support/param_names.h"

namespace eng::test {

// Records the collision calls an object receives.
class CollisionRecorder : public Component {
    ENG_COMPONENT(CollisionRecorder, Component)
public:
    std::vector<Collision> enters;
    int stays = 0, exits = 0;
    // When set, the enter handler destroys the other object on the spot, while the engine is still
    // delivering the collision.
    bool destroyOtherOnEnter = false;
    void onCollisionEnter(const Collision& c) override {
        // The copy is stored before the other object may be destroyed, so the collision still
        // counts afterwards.
        enters.push_back(c);
        if (destroyOtherOnEnter && c.gameObject)
            Engine::current().destroyImmediate(c.gameObject.get());
    }
    void onCollisionStay(const Collision&) override { ++stays; }
    void onCollisionExit(const Collision&) override { ++exits; }
};
ENG_REGISTER(CollisionRecorder) {}

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installPhysics(engine());
    }
    // Gets no Rigidbody, so it is a static obstacle unless the test adds one. The size is the full
    // edge length: a 1-unit box at z = 3 has its near face at 2.5.
    GameObject* box(const std::string& name, glm::vec3 pos, glm::vec3 size) {
        GameObject* o = make(name);
        o->transform().localPosition = pos;
        o->addComponent<BoxCollider>()->size = size;
        return o;
    }
    // Gravity is off by default, so a thrown ball flies straight and reaches its target at the
    // speed the test gave it.
    GameObject* ball(const std::string& name, glm::vec3 pos, float radius, bool gravity = false) {
        GameObject* o = make(name);
        o->transform().localPosition = pos;
        o->addComponent<SphereCollider>()->radius = radius;
        auto* rb = o->addComponent<Rigidbody>();
        rb->useGravity = gravity;
        return o;
    }
};

// A 2 x 2 quad in the plane z = 5 facing the origin, UV (0,0) at the bottom left.
std::shared_ptr<Mesh> quadMesh() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // This winding makes the normals point to -z: for 0, 2, 1 the edges (2, 2, 0) and (2, 0, 0)
    // have the cross product (0, 0, -4). The vertices lie at local z = 0, so the object's position
    // is what puts the quad in front of the ray.
    m->setTriangles({0, 2, 1, 0, 3, 2});
    m->recalculateBounds();
    return m;
}

// The expected uv follows from undoing the object's transform: ((at - position) / scale + 1) / 2.
// For the moved quad, x gives (2 - 3) / 2 = -0.5 and so 0.25, and y gives 0.5 and so 0.75.
struct UvCase {
    glm::vec2 at;        // world x, y where the ray crosses the quad's plane
    glm::vec3 position;  // the quad object's position
    glm::vec3 scale;
    glm::vec2 uv;
};

class PhysicsMeshRaycast : public PhysicsTest, public ::testing::WithParamInterface<UvCase> {};

TEST_P(PhysicsMeshRaycast, TextureCoordinateIsTheMeshUvAtTheHit) {
    const UvCase& c = GetParam();
    GameObject* quad = make("Quad");
    quad->transform().localPosition = c.position;
    quad->transform().localScale = c.scale;
    quad->addComponent<MeshCollider>()->sharedMesh = quadMesh();
    frames(1);

    RaycastHit hit;
    // The ray starts at z = 0 with a direction of length 1, so the hit distance equals the quad's
    // z.
    ASSERT_TRUE(Physics::raycast(Ray{{c.at, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider.get(), quad->getComponent<MeshCollider>());
    EXPECT_NEAR(hit.distance, c.position.z, 1e-4);
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4);
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4);
    // Both indices are accepted because the first case hits the centre, which lies on the diagonal
    // the two triangles share.
    EXPECT_TRUE(hit.triangleIndex == 0 || hit.triangleIndex == 1);
    // The quad has a collider but no Rigidbody, so the hit must not name a body.
    EXPECT_FALSE(hit.rigidbody);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsUv, PhysicsMeshRaycast,
    ::testing::Values(UvCase{{0, 0}, {0, 0, 5}, {1, 1, 1}, {0.5f, 0.5f}},
                      UvCase{{0.5f, -0.5f}, {0, 0, 5}, {1, 1, 1}, {0.75f, 0.25f}},
                      UvCase{{-0.9f, 0.8f}, {0, 0, 5}, {1, 1, 1}, {0.05f, 0.9f}},
                      // moved and scaled: the quad spans x 1..5, y -1..1
                      UvCase{{2, 0.5f}, {3, 0, 8}, {2, 1, 1}, {0.25f, 0.75f}}),
    [](const auto& info) {
        // GoogleTest names may hold only letters, digits and underscores, so the uv is written as
        // whole hundredths. The index keeps names unique if two cases share a uv.
        return "Uv" + std::to_string(static_cast<int>(info.param.uv.x * 100)) + "_" +
               std::to_string(static_cast<int>(info.param.uv.y * 100)) + "Case" +
               std::to_string(info.index);
    });

TEST_F(PhysicsTest, RayMissesBesideTheMeshAndBeyondMaxDistance) {
    make("Quad")->addComponent<MeshCollider>()->sharedMesh = quadMesh();
    // The object moves after its collider was added and no frame runs before the queries, so the
    // raycast must pick up the new position by itself.
    engine().find("Quad")->transform().localPosition = {0, 0, 5};
    RaycastHit hit;
    // x = 1.5 passes the quad's edge at x = 1. The next two rays go through the middle and bracket
    // the distance of 5 with limits of 4.9 and 5.1.
    EXPECT_FALSE(Physics::raycast(Ray{{1.5f, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_FALSE(Physics::raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 4.9f));
    EXPECT_TRUE(Physics::raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 5.1f));
}

TEST_F(PhysicsTest, LayerMaskHidesCollider) {
    GameObject* near = box("Near", {0, 0, 3}, {1, 1, 1});
    GameObject* far = box("Far", {0, 0, 8}, {1, 1, 1});
    // The mask holds one bit per layer, so layer 8 is selected by 1 << 8 and hidden by its
    // complement.
    near->layer = 8;
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(ray, hit));
    EXPECT_EQ(&hit.collider->gameObject(), near);
    // The near face is at 3 - 0.5 = 2.5. With that box masked out, the ray goes on to the far one
    // at 8 - 0.5 = 7.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
    ASSERT_TRUE(Physics::raycast(ray, hit, Physics::Infinity, ~(1 << 8)));
    EXPECT_EQ(&hit.collider->gameObject(), far);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
    ASSERT_TRUE(Physics::raycast(ray, hit, Physics::Infinity, 1 << 8));
    EXPECT_EQ(&hit.collider->gameObject(), near);
    // Neither box is on layer 3, so a mask with just that bit finds nothing.
    EXPECT_FALSE(Physics::raycast(ray, hit, Physics::Infinity, 1 << 3));

    // Without a mask the box on layer 8 is included, and the hits must come sorted from near to
    // far.
    auto all = Physics::raycastAll(ray);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0].collider->gameObject(), near);
    EXPECT_EQ(&all[1].collider->gameObject(), far);
}

// No frame runs anywhere in this test. Enabling, moving and resizing must each reach the physics
// world when the next query is made, not at the next simulation step.
TEST_F(PhysicsTest, DisabledColliderAndMovedColliderAreSeenByTheNextQuery) {
    GameObject* b = box("Box", {0, 0, 3}, {1, 1, 1});
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    b->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(Physics::raycast(ray, hit));
    b->getComponent<BoxCollider>()->setEnabled(true);
    b->transform().localPosition = {0, 0, 6};
    ASSERT_TRUE(Physics::raycast(ray, hit));
    // The centre is at 6 and half the depth is 0.5, giving 5.5. After the depth grows to 3, the
    // face is at 6 - 1.5 = 4.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3);
    b->getComponent<BoxCollider>()->size = {1, 1, 3};
    ASSERT_TRUE(Physics::raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
}

struct ThrowCase {
    glm::vec3 velocity;
    // Must match one of the wall names in the test, since it is looked up with find(), and it also
    // becomes the test's name.
    const char* wall;
};

class PhysicsThrow : public PhysicsTest, public ::testing::WithParamInterface<ThrowCase> {};

// A closed box of walls 10 units wide; a ball thrown from the middle.
TEST_P(PhysicsThrow, EnterReportsTheImpactSpeed) {
    // Walls are centred 5 units out and 0.5 thick, so their inner faces are at 4.75 and the ball's
    // centre can travel 4.25 before it touches.
    const float h = 5, t = 0.5f;
    box("Left", {-h, 0, 0}, {t, 2 * h, 2 * h});
    box("Right", {h, 0, 0}, {t, 2 * h, 2 * h});
    box("Floor", {0, -h, 0}, {2 * h, t, 2 * h});
    box("Top", {0, h, 0}, {2 * h, t, 2 * h});
    box("Back", {0, 0, h}, {2 * h, 2 * h, t});
    box("Front", {0, 0, -h}, {2 * h, 2 * h, t});
    const char* walls[] = {"Left", "Right", "Floor", "Top", "Back", "Front"};
    for (const char* w : walls) engine().find(w)->addComponent<CollisionRecorder>();
    GameObject* egg = ball("Egg", {0, 0, 0}, 0.5f);
    egg->tag = "Egg";
    auto* eggRec = egg->addComponent<CollisionRecorder>();
    frames(1);
    egg->getComponent<Rigidbody>()->setVelocity(GetParam().velocity);
    // Even the slowest throw, at 15 units per second, covers the 4.25 units in under 0.3 seconds.
    seconds(2);

    auto* wallRec = engine().find(GetParam().wall)->getComponent<CollisionRecorder>();
    ASSERT_FALSE(wallRec->enters.empty());
    // The ball may bounce and hit again at another speed, so just the first impact is compared
    // with the throw.
    const Collision& first = wallRec->enters.front();
    float speed = glm::length(GetParam().velocity);
    // The tolerance is 5 percent of the speed, for example 2 units per second for the throw at 40.
    EXPECT_NEAR(glm::length(first.relativeVelocity), speed, speed * 0.05f);
    EXPECT_NEAR(first.approachSpeed, speed, speed * 0.05f);
    EXPECT_EQ(first.gameObject.get(), egg);
    EXPECT_EQ(first.rigidbody.get(), egg->getComponent<Rigidbody>());
    EXPECT_TRUE(first.gameObject->compareTag("Egg"));
    ASSERT_FALSE(first.contacts.empty());
    // The wall's normal points from the ball towards the wall, against the throw.
    EXPECT_GT(glm::dot(first.contacts[0].normal, GetParam().velocity), 0);

    // The ball hears the same impact with the wall as the other side.
    ASSERT_FALSE(eggRec->enters.empty());
    EXPECT_EQ(eggRec->enters.front().gameObject.get(), engine().find(GetParam().wall));
    // The static wall has no Rigidbody, so the ball's record leaves the body empty while still
    // naming the object.
    EXPECT_FALSE(eggRec->enters.front().rigidbody);
    EXPECT_NEAR(glm::length(eggRec->enters.front().relativeVelocity), speed, speed * 0.05f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsWalls, PhysicsThrow,
                         ::testing::Values(ThrowCase{{40, 0, 0}, "Right"},
                                           ThrowCase{{-15, 0, 0}, "Left"},
                                           ThrowCase{{0, 0, 25}, "Back"},
                                           ThrowCase{{0, -60, 0}, "Floor"}),
                         [](const auto& info) { return eng::test::testName(info.param.wall); });

enum class Mover { Sphere, Box };
enum class Target { StaticBox, KinematicBox, StaticMesh };

// The name goes into the test's name together with the speed, so it has to be made of characters
// GoogleTest allows.
struct ImpactCase {
    const char* name;
    Mover mover;
    Target target;
};

class PhysicsFastImpact : public PhysicsTest,
                          public ::testing::WithParamInterface<std::tuple<ImpactCase, float>> {};

// An egg-sized body (20 units across, mass 1) thrown at a wall 1 unit thick, in three lanes that
// differ in how far short of the wall the last whole step before the impact leaves it: inside
// the contact margin (the solver stops it while still apart), just outside it (the next step
// takes it deep into the wall) and half a step.
TEST_P(PhysicsFastImpact, EnterReportsTheSpeedBeforeTheImpact) {
    const auto& [c, speed] = GetParam();
    // The distance covered in one step of 0.02 seconds: 2.4 units at speed 120 and 12 at 600. That
    // is more than the wall's thickness, so a body could pass the wall between two steps if
    // nothing caught it.
    const float radius = 10, thickness = 1, step = speed * 0.02f;
    const float shortOf[] = {0.05f, 0.3f, step / 2};
    std::vector<GameObject*> movers, walls;
    for (int lane = 0; lane < 3; ++lane) {
        // The lanes are 200 units apart and the walls 100 wide, so the lanes cannot touch each
        // other.
        const float z = 200.f * static_cast<float>(lane);
        // The wall's near face. The body's front starts at its radius, so after three whole steps
        // the gap left is exactly the lane's value. At speed 300 the step is 6, which puts the
        // first lane's face at 10 + 18 + 0.05 = 28.05.
        const float face = radius + 3 * step + shortOf[lane];
        GameObject* wall = make("Wall");
        if (c.target == Target::StaticMesh) {
            auto quad = std::make_shared<Mesh>();
            quad->vertices = {{0, -50, -50}, {0, 50, -50}, {0, 50, 50}, {0, -50, 50}};
            // Each triangle is listed in both windings, so the mesh has a front on both sides
            // whichever way the body comes.
            quad->setTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
            quad->recalculateBounds();
            wall->transform().localPosition = {face, 0, z};
            wall->addComponent<MeshCollider>()->sharedMesh = quad;
        } else {
            // A box is placed by its centre, so half the thickness is added to bring its near face
            // to the same x as the flat mesh.
            wall->transform().localPosition = {face + thickness / 2, 0, z};
            wall->addComponent<BoxCollider>()->size = {thickness, 100, 100};
            // A kinematic wall owns a body, unlike the static one, yet it must report the same
            // impact.
            if (c.target == Target::KinematicBox)
                wall->addComponent<Rigidbody>()->isKinematic = true;
        }
        wall->addComponent<CollisionRecorder>();
        GameObject* o = make("Egg");
        o->transform().localPosition = {0, 0, z};
        if (c.mover == Mover::Sphere)
            o->addComponent<SphereCollider>()->radius = radius;
        else
            o->addComponent<BoxCollider>()->size = glm::vec3(2 * radius);
        o->addComponent<Rigidbody>()->useGravity = false;
        o->addComponent<CollisionRecorder>();
        movers.push_back(o);
        walls.push_back(wall);
    }
    // With no gravity the bodies are still at x = 0 after this frame, so the distances worked out
    // above hold when they are thrown.
    frames(1);
    for (GameObject* o : movers) o->getComponent<Rigidbody>()->setVelocity({speed, 0, 0});
    seconds(0.5);

    for (int lane = 0; lane < 3; ++lane) {
        SCOPED_TRACE(::testing::Message() << "short of the wall by " << shortOf[lane]);
        const auto& wallEnters = walls[lane]->getComponent<CollisionRecorder>()->enters;
        const auto& eggEnters = movers[lane]->getComponent<CollisionRecorder>()->enters;
        // Exactly one enter per side: stopping a deep impact must not break the contact and report
        // it a second time.
        ASSERT_EQ(wallEnters.size(), 1u);
        ASSERT_EQ(eggEnters.size(), 1u);
        EXPECT_EQ(wallEnters[0].gameObject.get(), movers[lane]);
        EXPECT_NEAR(glm::length(wallEnters[0].relativeVelocity), speed, speed * 0.05f);
        EXPECT_NEAR(wallEnters[0].approachSpeed, speed, speed * 0.05f);
        // The sign is checked here: the body sees its own motion relative to the wall, which is
        // along +x.
        EXPECT_NEAR(eggEnters[0].relativeVelocity.x, speed, speed * 0.05f);
        EXPECT_NEAR(eggEnters[0].approachSpeed, speed, speed * 0.05f);
        ASSERT_FALSE(wallEnters[0].contacts.empty());
        // In the wall's record the normal points from the body to the wall, so along +x.
        EXPECT_GT(wallEnters[0].contacts[0].normal.x, 0);
        // Stopped at the wall's near face, not pushed out through the far one.
        float face = radius + 3 * step + shortOf[lane];
        // The centre must not have passed the near face. The next check keeps it within 1 unit of
        // where it touches: with a face at 28.05, touching is at 18.05 and the centre must lie
        // between 17.05 and 28.05.
        EXPECT_LT(movers[lane]->transform().position().x, face);
        EXPECT_GT(movers[lane]->transform().position().x, face - radius - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsImpacts, PhysicsFastImpact,
    ::testing::Combine(
        ::testing::Values(ImpactCase{"SphereVsStaticBox", Mover::Sphere, Target::StaticBox},
                          ImpactCase{"SphereVsKinematicBox", Mover::Sphere, Target::KinematicBox},
                          ImpactCase{"BoxVsStaticBox", Mover::Box, Target::StaticBox},
                          ImpactCase{"SphereVsStaticMesh", Mover::Sphere, Target::StaticMesh}),
        ::testing::Values(120.f, 300.f, 600.f)),
    [](const auto& info) {
        // Gives names such as SphereVsStaticBoxAt120.
        return std::string(std::get<0>(info.param).name) + "At" +
               std::to_string(static_cast<int>(std::get<1>(info.param)));
    });

TEST_F(PhysicsTest, RestingBodyStaysThenExitsWhenLifted) {
    // The floor's top is at y = 0, so the ball of radius 0.5 starts 0.1 above it and comes to rest
    // with its centre at 0.5.
    GameObject* floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* rec = floor->addComponent<CollisionRecorder>();
    GameObject* b = ball("Ball", {0, 0.6f, 0}, 0.5f, true);
    seconds(1);
    EXPECT_EQ(rec->enters.size(), 1u);
    EXPECT_GT(rec->stays, 10);
    EXPECT_EQ(rec->exits, 0);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
    // Lifting the ball by its transform breaks the contact. Gravity is switched off and the
    // velocity cleared so that it cannot fall back and start a second contact.
    b->transform().setPosition({0, 5, 0});
    b->getComponent<Rigidbody>()->useGravity = false;
    b->getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    frames(3);
    EXPECT_EQ(rec->exits, 1);
}

TEST_F(PhysicsTest, TwoDynamicBodiesCollide) {
    GameObject* a = ball("A", {-2, 0, 0}, 0.5f);
    GameObject* b = ball("B", {2, 0, 0}, 0.5f);
    auto* ra = a->addComponent<CollisionRecorder>();
    auto* rb = b->addComponent<CollisionRecorder>();
    frames(1);
    a->getComponent<Rigidbody>()->setVelocity({5, 0, 0});
    b->getComponent<Rigidbody>()->setVelocity({-5, 0, 0});
    // The surfaces are 3 units apart and close at 10 units per second, so they meet after about
    // 0.3 seconds.
    seconds(1);
    ASSERT_EQ(ra->enters.size(), 1u);
    ASSERT_EQ(rb->enters.size(), 1u);
    // Both bodies move, so the relative speed is the sum 5 + 5, with opposite signs in the two
    // records.
    EXPECT_NEAR(glm::length(ra->enters[0].relativeVelocity), 10, 0.5f);
    EXPECT_NEAR(ra->enters[0].relativeVelocity.x, 10, 0.5f);  // A relative to B
    EXPECT_NEAR(rb->enters[0].relativeVelocity.x, -10, 0.5f);
    EXPECT_LT(a->getComponent<Rigidbody>()->velocity().x, 0);  // bounced back
}

TEST_F(PhysicsTest, HandlerThatDestroysTheOtherObjectEndsThePairSafely) {
    GameObject* wall = box("Wall", {3, 0, 0}, {0.5f, 4, 4});
    auto* rec = wall->addComponent<CollisionRecorder>();
    rec->destroyOtherOnEnter = true;
    GameObject* b = ball("Ball", {0, 0, 0}, 0.5f);
    b->addComponent<CollisionRecorder>();  // must not be called once its object is gone
    frames(1);
    b->getComponent<Rigidbody>()->setVelocity({20, 0, 0});
    // The raw pointer must not be used once the handler has run, so the Ref is taken before the
    // impact and is what gets checked.
    Ref<GameObject> ref(b);
    seconds(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(rec->enters.size(), 1u);
    // A pair that ends because one side was destroyed reports no exit to the side that is left.
    EXPECT_EQ(rec->exits, 0);
}

TEST_F(PhysicsTest, KinematicBodyDoesNotMoveUnderImpulses) {
    GameObject* k = ball("Kinematic", {0, 0, 0}, 0.5f, true);
    // Receives the same pushes as the kinematic ball and acts as the control: if it did not move,
    // the test would prove nothing.
    GameObject* d = ball("Dynamic", {5, 0, 0}, 0.5f, true);
    auto* kb = k->getComponent<Rigidbody>();
    kb->isKinematic = true;
    frames(1);
    for (ForceMode mode : {ForceMode::Impulse, ForceMode::VelocityChange, ForceMode::Force}) {
        kb->addForce({100, 50, 0}, mode);
        d->getComponent<Rigidbody>()->addForce({100, 50, 0}, mode);
    }
    kb->addTorque({10, 0, 0}, ForceMode::Impulse);
    seconds(0.5);
    // Compared exactly, since gravity, forces and torque must leave a kinematic body without the
    // slightest drift.
    EXPECT_EQ(k->transform().position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(kb->velocity(), glm::vec3(0));
    EXPECT_GT(d->transform().position().x, 10);

    // Moving a kinematic body by its transform carries it there.
    k->transform().localPosition = {0, 1, 0};
    // The body has to take over the new position; its old pose must not be written back over the
    // transform.
    frames(2);
    EXPECT_EQ(k->transform().position(), glm::vec3(0, 1, 0));
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByMass) {
    GameObject* o = ball("Ball", {0, 0, 0}, 0.5f);
    auto* rb = o->getComponent<Rigidbody>();
    rb->mass = 2;
    frames(1);
    rb->setVelocity({0, 0, 0});
    // An impulse is divided by the mass: 4 / 2 = 2. The velocity change of 3 ignores the mass and
    // brings it to 5. Both are read back without a frame in between, so they must apply at once.
    rb->addForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4);
    rb->addForce({3, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().x, 5, 1e-4);
    rb->setAngularVelocity({0, 1, 0});
    EXPECT_NEAR(rb->angularVelocity().y, 1, 1e-4);
    rb->setDensity(3);
    // The density sets the mass from the sphere's volume: 3 * 4/3 * pi * 0.5^3, about 1.571.
    EXPECT_NEAR(rb->mass, 3 * 4.f / 3.f * 3.14159265f * 0.125f, 1e-3);
}

TEST_F(PhysicsTest, GravityIsSettable) {
    GameObject* o = ball("Ball", {0, 0, 0}, 0.5f, true);
    EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-5);
    Physics::setGravity({0, 0, 0});
    seconds(1);
    EXPECT_NEAR(o->transform().position().y, 0, 1e-4);
    // The ball has hung still for a second, so the changed gravity must also set a resting body
    // moving. One second of free fall is about 4.9 units, well past the limit of 3.
    Physics::setGravity({0, -9.81f, 0});
    seconds(1);
    EXPECT_LT(o->transform().position().y, -3);
}

TEST_F(PhysicsTest, RemovedRigidbodyLeavesItsColliderStatic) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* egg = ball("Egg", {0, 3, 0}, 0.5f, true);
    // The ball falls about 0.44 units in this time, so it is still in mid-air when its body is
    // removed.
    seconds(0.3);
    ASSERT_LT(egg->transform().position().y, 3);
    engine().destroy(egg->getComponent<Rigidbody>());
    frames(1);
    ASSERT_EQ(egg->getComponent<Rigidbody>(), nullptr);
    // Taken after the frame in which the body goes, because destroy() is not immediate. From here
    // on the position must stay exactly the same.
    glm::vec3 stopped = egg->transform().position();
    seconds(0.5);
    EXPECT_EQ(egg->transform().position(), stopped);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Ray{{0, 10, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(&hit.collider->gameObject(), egg);
    EXPECT_FALSE(hit.rigidbody);
    // The ray comes from above and meets the top of the sphere, one radius over its centre.
    EXPECT_NEAR(hit.point.y, stopped.y + 0.5f, 1e-3);

    // A body dropped on it comes to rest on top of it.
    GameObject* other = ball("Other", {0, stopped.y + 3, 0}, 0.5f, true);
    seconds(2);
    EXPECT_NEAR(other->transform().position().y, stopped.y + 1, 0.05f);

    // Swapping the collider: the old one goes, a larger sphere takes its place.
    engine().destroy(egg->getComponent<SphereCollider>());
    // The new sphere is added while the old one is still waiting to be destroyed, so the swap has
    // to cope with both on one object.
    egg->addComponent<SphereCollider>()->radius = 2;
    frames(1);
    // The mask 1 selects layer 0. The ray runs at the height of the centre, so it hits at x = 2,
    // the new radius; the old sphere's surface was at 0.5.
    ASSERT_TRUE(Physics::raycast(Ray{{5, stopped.y, 0}, {-1, 0, 0}}, hit, Physics::Infinity, 1));
    EXPECT_EQ(&hit.collider->gameObject(), egg);
    EXPECT_NEAR(hit.point.x, 2, 1e-2);
}

// Destroyed bodies that touch the floor and each other leave Bullet's world together; the pairs
// of those that stay must survive that, and a body made in the same frame must join cleanly.
TEST_F(PhysicsTest, DestroyedBodiesLeaveTogetherAndTheOthersKeepTheirContacts) {
    GameObject* floor = box("Floor", {0, -0.5f, 0}, {40, 1, 4});
    auto* rec = floor->addComponent<CollisionRecorder>();
    std::vector<GameObject*> row;
    // Unit boxes stand side by side at x = -10 to 9, touching their neighbours as well as the
    // floor.
    for (int i = 0; i < 20; ++i) {
        GameObject* b = box("Box", {static_cast<float>(i) - 10, 0.5f, 0}, {1, 1, 1});
        b->addComponent<Rigidbody>();
        row.push_back(b);
    }
    seconds(0.5);
    ASSERT_EQ(rec->enters.size(), 20u);

    std::vector<Ref<GameObject>> gone, kept;
    for (size_t i = 0; i < row.size(); ++i) {
        // Every second box goes, so each one that stays loses a neighbour it was touching.
        if (i % 2 == 0) {
            gone.emplace_back(row[i]);
            engine().destroy(row[i]);
        } else {
            kept.emplace_back(row[i]);
        }
    }
    auto down = [](const Ref<GameObject>& o) {
        glm::vec3 p = o->transform().position();
        return Ray{{p.x, 5, p.z}, {0, -1, 0}};
    };
    // Gone for queries at once, before the frame ends.
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(down(gone[3]), hit));
    EXPECT_EQ(&hit.collider->gameObject(), floor);
    // A body pushed in the same frame enters Bullet's world while the leaving ones are still in it.
    GameObject* newcomer =
        ball("Newcomer", gone[5]->transform().position() + glm::vec3(0, 2, 0), 0.4f, true);
    // The newcomer starts over x = 0, where gone[5] stood. Its diameter of 0.8 fits the 1-unit gap
    // between the boxes at -1 and 1, so it can land on the floor.
    newcomer->getComponent<Rigidbody>()->addForce({0, -1, 0}, ForceMode::VelocityChange);

    frames(1);
    for (auto& g : gone) EXPECT_FALSE(g);
    seconds(1);
    // Neither the destroyed boxes nor the kept ones may report an exit: destruction is silent, and
    // an exit from a kept box would mean its contact was lost.
    EXPECT_EQ(rec->exits, 0);
    EXPECT_EQ(rec->enters.size(), 21u);  // only the newcomer's landing
    EXPECT_NEAR(newcomer->transform().position().y, 0.4f, 0.05f);
    for (auto& k : kept) {
        EXPECT_NEAR(k->transform().position().y, 0.5f, 0.05f);
        ASSERT_TRUE(Physics::raycast(down(k), hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Box");
    }
    // Those that stay are still simulated.
    for (auto& k : kept) k->getComponent<Rigidbody>()->setVelocity({0, 3, 0});
    frames(6);
    // The boxes rested at 0.5, so 0.7 shows that the new velocity really moved them.
    for (auto& k : kept) EXPECT_GT(k->transform().position().y, 0.7f);
}

TEST_F(PhysicsTest, ChildColliderJoinsTheParentBody) {
    GameObject* parent = make("Parent");
    auto* rb = parent->addComponent<Rigidbody>();
    rb->useGravity = false;
    // The child has a collider but no Rigidbody of its own, so the collider has to attach to the
    // nearest body above it.
    GameObject* child = make("Child", parent);
    child->transform().localPosition = {2, 0, 0};
    child->addComponent<BoxCollider>();
    frames(1);
    EXPECT_EQ(child->getComponent<BoxCollider>()->attachedRigidbody(), rb);
    rb->setVelocity({0, 1, 0});
    seconds(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Ray{{2, 10, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider.get(), child->getComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody.get(), rb);
    // The child has no height offset, so its top stays half a box above the parent's y as the body
    // rises.
    EXPECT_NEAR(hit.point.y, parent->transform().position().y + 0.5f, 1e-2);
    EXPECT_GT(parent->transform().position().y, 0.9f);
}

}  // namespace eng::test
