/*
 * Puts the body's calls through to the current physics world, which holds the velocities and sleep
 * state; the component itself keeps only the registered fields. Enabling registers the body with
 * the world and disabling removes it. With no world installed, reads give zero or false and the
 * other calls do nothing. Setting the mass from a density is the exception: it changes a field
 * here, and the world picks that up at its next sync.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace eng {

ENG_REGISTER(Rigidbody) {
    b.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("constraints", &Rigidbody::constraints);
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->addBody(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->removeBody(*this);
}

glm::vec3 Rigidbody::velocity() const {
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? w->velocity(*this) : glm::vec3(0);
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->setVelocity(*this, v);
}

glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? w->angularVelocity(*this) : glm::vec3(0);
}

void Rigidbody::setAngularVelocity(const glm::vec3& radiansPerSecond) {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->setAngularVelocity(*this, radiansPerSecond);
}

void Rigidbody::setDensity(float density) {
    float volume = 0;
    // Child objects can carry bodies of their own, so only colliders attached to this one count.
    // With density 2 and volumes 1 and 0.5 the mass becomes 3.
    for (Collider* c : gameObject().getComponentsInChildren<Collider>())
        if (c->attachedRigidbody() == this) volume += c->volume();
    // Without this exit a body with no colliders would get a mass of 0.
    if (volume <= 0) {
        log::warning("physics: setDensity on '" + name() +
                     "' without a collider volume; mass kept");
        return;
    }
    mass = density * volume;
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    // The null point tells the world that the force has no position.
    if (PhysicsWorld* w = PhysicsWorld::current()) w->applyForce(*this, force, mode, nullptr);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                   ForceMode mode) {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->applyForce(*this, force, mode, &worldPoint);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->applyTorque(*this, torque, mode);
}

bool Rigidbody::isSleeping() const {
    PhysicsWorld* w = PhysicsWorld::current();
    // Without a world the body counts as awake.
    return w && w->isSleeping(*this);
}

void Rigidbody::wakeUp() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->wakeUp(*this);
}

}  // namespace eng
