#pragma once
// Colliders: box, sphere and triangle mesh, in the object's local space and scaled by its
// lossy scale. A collider belongs to the nearest enabled Rigidbody on its object or a parent
// (joining that body's compound shape) and is static without one. A MeshCollider is never
// part of a compound: under a body it follows its object's pose as a kinematic collider, one
// step behind a dynamic body. Tag and layer are the object's own. A child collider's place in
// its body's compound is taken when the body is (re)built; re-parenting is not followed.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_file.h"

namespace eng {

class Rigidbody;
class Collider : public Component {
    ENG_COMPONENT(Collider, Component)
public:
    glm::vec3 center{0, 0, 0};

    // The body this collider moves with; null when it is static.
    Rigidbody* attachedRigidbody() const;
    // World-space volume, used by Rigidbody::setDensity.
    virtual float volume() const { return 0; }

    void onEnable() override;
    void onDisable() override;
};

class BoxCollider : public Collider {
    ENG_COMPONENT(BoxCollider, Collider)
public:
    glm::vec3 size{1, 1, 1};
    float volume() const override;
};

class SphereCollider : public Collider {
    ENG_COMPONENT(SphereCollider, Collider)
public:
    float radius = 0.5f;
    float volume() const override;
};

// Static and kinematic use: a triangle mesh cannot be a dynamic body's shape.
class MeshCollider : public Collider {
    ENG_COMPONENT(MeshCollider, Collider)
public:
    std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace eng
