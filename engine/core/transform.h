#pragma once
// Position, rotation and scale in a parent-child hierarchy.
//
// Coordinates, once for the whole runtime: world space has y up and z forward, x to the right
// (left-handed); angles are in degrees; Euler angles are applied z first, then x, then y.
// Input positions are screen pixels with the origin at the bottom left and y upwards; viewport
// coordinates run from 0 to 1 from the bottom left; immediate-mode GUI rectangles are screen
// pixels with the origin at the top left and y downwards.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class GameObject;

// Rotation from Euler angles in degrees, applied z, then x, then y.
glm::quat eulerToQuat(const glm::vec3& degrees);
// Euler angles in degrees (each in 0..360) of a rotation, in the same convention.
glm::vec3 quatToEuler(const glm::quat& rotation);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0, 0, 0};
    glm::quat localRotation{1, 0, 0, 0};
    glm::vec3 localScale{1, 1, 1};

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Re-parents; keeps the world pose when asked (the default), as editors do.
    void setParent(Transform* parent, bool keepWorldPose = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    // Direct child by exact name, or a path "a/b/c" below this transform.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees)); }
    glm::vec3 localEulerAngles() const { return quatToEuler(localRotation); }
    void setLocalEulerAngles(const glm::vec3& degrees) { localRotation = eulerToQuat(degrees); }
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }

    void translate(const glm::vec3& delta, bool worldSpace = false);
    // Turns by Euler angles, about the object's own axes unless worldSpace.
    void rotate(const glm::vec3& degrees, bool worldSpace = false);
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Turns so that forward points at the target, with the given up direction.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

private:
    friend class GameObject;
    // The world pose, kept until the local values it was made from or the parent's pose
    // change: the local fields are written directly, so a look-up compares them with the ones
    // it was made from, and a pose that is made again gets a new version, which its children
    // see.
    struct World {
        glm::vec3 fromPosition{0, 0, 0};
        glm::quat fromRotation{1, 0, 0, 0};
        glm::vec3 fromScale{1, 1, 1};
        const Transform* parent = nullptr;
        uint64_t parentVersion = 0;
        uint64_t version = 0;  // 0: not made yet
        glm::mat4 localToWorld{1};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 lossyScale{1, 1, 1};
    };
    const World& world() const;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable World world_;
};

}  // namespace eng
