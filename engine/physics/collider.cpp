/*
 * Enabling a collider enters it in the current physics world and disabling takes it out; body
 * lookups go through that world, while volumes come straight from the fields and scale.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"

namespace eng {

ENG_REGISTER(Collider) {
    b.field("center", &Collider::center);
}
ENG_REGISTER(BoxCollider) {
    b.field("size", &BoxCollider::size);
}
ENG_REGISTER(SphereCollider) {
    b.field("radius", &SphereCollider::radius);
}
ENG_REGISTER(MeshCollider) {
    b.field("sharedMesh", &MeshCollider::sharedMesh);
}

void Collider::onEnable() {
    // Without a world this does nothing; installPhysics picks up existing colliders later.
    if (PhysicsWorld* w = PhysicsWorld::current()) w->addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    PhysicsWorld* w = PhysicsWorld::current();
    // Also null while the collider is unregistered, for instance after onDisable.
    return w ? w->bodyOf(*this) : nullptr;
}

float BoxCollider::volume() const {
    // abs keeps mirrored scales positive: size (1, 2, 3) at scale (-2, 1, 1) gives 12.
    glm::vec3 s = glm::abs(size * transform().lossyScale());
    return s.x * s.y * s.z;
}

float SphereCollider::volume() const {
    glm::vec3 s = glm::abs(transform().lossyScale());
    // The largest axis wins, matching the shape built for Bullet: radius 0.5 at scale (1, 3, 2)
    // gives 1.5.
    float r = std::abs(radius) * std::max({s.x, s.y, s.z});
    return 4.f / 3.f * std::numbers::pi_v<float> * r * r * r;
}

}  // namespace eng
