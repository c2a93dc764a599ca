#pragma once
// What a collision call receives: the other side of the touching pair, the contact points and
// the speed of the impact. Every reference is checked by the receiver like any other Ref.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0, 0, 0};
    glm::vec3 normal{0, 1, 0};  // points from the other collider towards this one
    float separation = 0;       // negative while the two overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    // Velocity of this body relative to the other at the first contact point, taken before
    // the step that made the contact: its length is the relative speed of the impact.
    glm::vec3 relativeVelocity{0, 0, 0};
    // The part of that velocity along the contact normal (closing speed), >= 0.
    float approachSpeed = 0;
    Ref<Collider> collider;              // the other collider
    Ref<GameObject> gameObject;          // the other collider's object
    Ref<Rigidbody> rigidbody;            // the other body; null for a static collider
    std::vector<ContactPoint> contacts;  // empty in exit calls
};

}  // namespace eng
