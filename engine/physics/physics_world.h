#pragma once
// The Bullet world behind the physics facade (Bullet stays in physics_world.cpp). Colliders and
// bodies register while they are enabled; before each step and each query the world reads
// their transforms and fields, after a step it writes dynamic bodies back and makes the
// collision calls.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace eng {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine; null when physics is not installed.
    static PhysicsWorld* current();

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);

    // One fixed step: transforms in, step, dynamic bodies out, collision calls.
    void step(float dt);
    // Reads every transform and field into the world (done by step and by queries).
    void syncFromScene();

    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, int layerMask);
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // Rigidbody operations on a registered body.
    Rigidbody* bodyOf(const Collider& collider) const;
    glm::vec3 velocity(const Rigidbody& rb) const;
    void setVelocity(Rigidbody& rb, const glm::vec3& v);
    glm::vec3 angularVelocity(const Rigidbody& rb) const;
    void setAngularVelocity(Rigidbody& rb, const glm::vec3& w);
    void applyForce(Rigidbody& rb, const glm::vec3& force, ForceMode mode,
                    const glm::vec3* worldPoint);
    void applyTorque(Rigidbody& rb, const glm::vec3& torque, ForceMode mode);
    bool isSleeping(const Rigidbody& rb) const;
    void wakeUp(Rigidbody& rb);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The subsystem that steps the world in the frame.
class PhysicsSystem : public Subsystem {
public:
    void afterFixedUpdate(float dt) override { world_.step(dt); }
    PhysicsWorld& world() { return world_; }

private:
    PhysicsWorld world_;
};

}  // namespace eng
