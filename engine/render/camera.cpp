/*
 * Finds the active cameras and converts points between world, viewport and screen space. The
 * conversions build on two matrices, one from the object's transform and one from the lens fields,
 * both computed afresh on each call so that field changes take effect at once. Screen conversions
 * go through the viewport ones, which in turn use the clamped pixel rectangle. Going back to the
 * world always passes through a ray that starts on the near plane.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/render/screen.h"

namespace eng {

ENG_REGISTER(Camera) {
    b.field("orthographic", &Camera::orthographic)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("rect", &Camera::rect)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask);
}

// Also null when no engine is current. The visitor returns true to go on and false to stop, so the
// first match ends the walk.
Camera* Camera::main() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    // The cameras come in the order of their objects, as a walk of the tagged objects has them.
    Camera* found = nullptr;
    engine->visitComponents<Camera>([&](Camera* camera) {
        if (camera->gameObject().tag != "MainCamera") return true;
        found = camera;
        return false;
    });
    return found;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    out.clear();
    Engine* engine = Engine::currentOrNull();
    if (!engine) return;
    // Each goes after those of a lower or the same depth: stable, with no sorting buffer.
    engine->visitComponents<Camera>([&](Camera* camera) {
        // upper_bound places a camera behind its equals: depths 1, 0, 0 visited in that order come
        // out as 0, 0, 1 with the two zeros still in visiting order.
        auto at = std::upper_bound(out.begin(), out.end(), camera->depth,
                                   [](float depth, const Camera* c) { return depth < c->depth; });
        out.insert(at, camera);
        return true;
    });
}

// Clamps the edges, not the size, so a rect hanging off the screen loses only the part outside: x
// = -0.25 with width 1 covers 0 to 0.75 of the screen.
Rect Camera::pixelRect() const {
    auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    float x1 = std::clamp(rect.xMax(), 0.f, 1.f), y1 = std::clamp(rect.yMax(), 0.f, 1.f);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty rect has no ratio; 1 avoids dividing by zero.
    return r.height > 0 ? r.width / r.height : 1.f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic) {
        float h = orthographicSize;
        // Size 5 at aspect 1.6 shows 10 units vertically and 16 horizontally.
        return glm::orthoLH(-h * a, h * a, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = projectionMatrix() * worldToCameraMatrix() * glm::vec4(world, 1);
    // In perspective w is the distance along forward, which is 0 for a point level with the eye.
    // Behind the camera it is negative and mirrors x and y, so check that the returned z is
    // positive before using them.
    float w = clip.w != 0 ? clip.w : 1e-6f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    float distance = glm::dot(world - transform().position(), transform().forward());
    return {ndc * 0.5f + 0.5f, distance};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
    Ray ray = viewportPointToRay(glm::vec2(viewport));
    glm::vec3 forward = transform().forward();
    float along = glm::dot(ray.direction, forward);
    float start = glm::dot(ray.origin - transform().position(), forward);
    // The ray begins on the near plane and usually runs at a slant, so depth is converted to
    // length along it: z = 10, start 0.3 and along 0.8 give t = 12.125.
    float t = along != 0 ? (viewport.z - start) / along : 0;
    return ray.point(t);
}

Ray Camera::viewportPointToRay(glm::vec2 viewport) const {
    glm::mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    glm::vec2 ndc = viewport * 2.f - 1.f;
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1, 1);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1, 1);
    // Unprojected points need the divide by w. Taking both ends of the view volume serves
    // perspective and orthographic cameras alike.
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w, b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

glm::vec3 Camera::screenToViewportPoint(const glm::vec3& screen) const {
    Rect r = pixelRect();
    // At least one pixel is assumed, so an empty rect does not divide by zero.
    return {(screen.x - r.x) / std::max(r.width, 1.f), (screen.y - r.y) / std::max(r.height, 1.f),
            screen.z};
}

glm::vec3 Camera::viewportToScreenPoint(const glm::vec3& viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Ray Camera::screenPointToRay(glm::vec2 screenPixelsBottomLeft) const {
    return viewportPointToRay(
        glm::vec2(screenToViewportPoint(glm::vec3(screenPixelsBottomLeft, 0))));
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

}  // namespace eng
