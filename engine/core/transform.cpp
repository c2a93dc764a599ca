/*
 * Keeps parent-child poses in step: callers write local position, rotation and scale, and world
 * values are derived from them on demand. Reads go through world(), which first brings the
 * parent's pose up to date and rebuilds its own only when an input changed. World setters work the
 * other way, turning a world value into local fields through the parent's pose. The Euler helpers
 * use the order y * x * z in both directions.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"

namespace eng {

glm::quat eulerToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Near x = ±90 the y and z turns share one axis, so only their combination can be recovered: (90,
// 30, 10) comes back as about (90, 20, 0).
glm::vec3 quatToEuler(const glm::quat& q) {
    // Inverse of R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin would give NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    // Brings angles into 0..360, so -90 becomes 270. A tiny negative such as -0.0001 reads as 0,
    // not 359.9999.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.f);
        if (deg < 0) deg += 360.f;
        if (deg >= 359.9995f) deg = 0;
        return deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose has to be read before the links change, since it is derived from the old
    // parent.
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    if (parent_) {
        // From the back: children are removed last first when their parent goes.
        auto& siblings = parent_->children_;
        auto it = std::find(siblings.rbegin(), siblings.rend(), this);
        if (it != siblings.rend()) siblings.erase(std::next(it).base());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Without this the local fields stay as they are, and the object moves with its new parent.
    if (keepWorldPose) {
        setPosition(pos);
        setRotation(rot);
        // Scale 2 under a parent of -4 gives -0.5. A zero parent axis gives 0, because its sign is
        // 0, instead of a division by zero.
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1);
        localScale = scale / glm::max(glm::abs(ps), glm::vec3(1e-12f)) * glm::sign(ps);
    }
    owner_.hierarchyChanged();
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Takes the first child of that name at each level and never backtracks to a namesake. An empty
// path gives null, not this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Recurses to the root on each call. Though const, it writes the cache and a shared plain counter,
// so calls must not overlap between threads.
const Transform::World& Transform::world() const {
    // Versions are unique in the process, so a parent made anew (or another transform at the
    // same address) never passes for the one the pose was made from.
    static uint64_t made = 0;
    const World* up = parent_ ? &parent_->world() : nullptr;
    const uint64_t upVersion = up ? up->version : 0;
    World& w = world_;
    if (w.version != 0 && w.parent == parent_ && w.parentVersion == upVersion &&
        std::memcmp(&w.fromPosition, &localPosition, sizeof localPosition) == 0 &&
        std::memcmp(&w.fromRotation, &localRotation, sizeof localRotation) == 0 &&
        std::memcmp(&w.fromScale, &localScale, sizeof localScale) == 0)
        return w;
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1), localScale);
    w.localToWorld = up ? up->localToWorld * local : local;
    w.rotation = up ? up->rotation * localRotation : localRotation;
    // A plain product per axis; skew from rotated, unevenly scaled parents shows only in the
    // matrix.
    w.lossyScale = up ? up->lossyScale * localScale : localScale;
    w.fromPosition = localPosition;
    w.fromRotation = localRotation;
    w.fromScale = localScale;
    w.parent = parent_;
    w.parentVersion = upVersion;
    // Starts at 1, which leaves 0 to mean "not made" or "no parent".
    w.version = ++made;
    return w;
}

glm::mat4 Transform::localToWorld() const {
    return world().localToWorld;
}

// Needs only the parent's pose, so it does not rebuild this transform's own.
glm::vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition) : localPosition;
}

void Transform::setPosition(const glm::vec3& world) {
    localPosition = parent_ ? parent_->inverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return world().rotation;
}

void Transform::setRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const {
    return world().lossyScale;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1));
}

// By default the delta follows the object's axes but not its scale: at yaw 90, (0, 0, 1) moves it
// one unit along world x.
void Transform::translate(const glm::vec3& delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(const glm::vec3& degrees, bool worldSpace) {
    glm::quat turn = eulerToQuat(degrees);
    if (worldSpace)
        setRotation(turn * rotation());
    else
        localRotation = localRotation * turn;
}

// Point and axis are in world space, and the axis must not be zero. The same turn goes to offset
// and rotation, so the object keeps its side to the point.
void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // Too close to give a direction; the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace eng
