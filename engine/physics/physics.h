#pragma once
// The physics facade: ray casts against every enabled collider, and the world's gravity.
// The world is stepped at the fixed step after the fixedUpdate calls; collision calls follow
// each step. Queries see the colliders at their transforms' current poses.
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/render/mesh.h"

namespace eng {

class Collider;
class Engine;
class Rigidbody;

struct RaycastHit {
    glm::vec3 point{0, 0, 0};
    glm::vec3 normal{0, 0, 0};
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;      // null for a static collider
    int triangleIndex = -1;        // MeshCollider hits only
    glm::vec2 textureCoord{0, 0};  // from the mesh's UVs; (0, 0) on other colliders
    glm::vec3 barycentricCoordinate{0, 0, 0};
};

class Physics {
public:
    static constexpr int AllLayers = -1;  // bit n selects layer n
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray within maxDistance on the selected layers.
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = AllLayers);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = AllLayers);
    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& g);
};

// Adds the physics world to the engine; colliders and bodies that exist already join it.
void installPhysics(Engine& engine);

}  // namespace eng
