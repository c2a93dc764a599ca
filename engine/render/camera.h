#pragma once
// Cameras: perspective (vertical field of view in degrees) or orthographic (half the view's
// height in world units), left-handed, looking down the object's forward (+z) with its up (+y).
//
// Conversions use the runtime's coordinates: screen points are pixels of the render
// resolution (Screen::width x height) with the origin at the bottom left; viewport points run
// 0..1 over the camera's own rect, also from the bottom left. The z of a screen or viewport
// point is the distance in world units in front of the camera along its forward axis.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/rect.h"

namespace eng {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array<std::string_view, 4> names{"Skybox", "SolidColor", "Depth",
                                                           "Nothing"};
};

class Camera : public Component {
    ENG_COMPONENT(Camera, Component)
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view's height
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // viewport rect, 0..1 from the bottom left
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;       // cameras draw in ascending depth
    int cullingMask = -1;  // layers drawn: bit n for layer n

    // First enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Every enabled camera on an active object, in drawing order (ascending depth).
    static std::vector<Camera*> allCameras();
    // The same into `out` (cleared first), for a caller that keeps its buffer.
    static void allCameras(std::vector<Camera*>& out);

    // The viewport rect in screen pixels (bottom-left origin).
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;  // OpenGL clip space, depth -1..1

    Ray screenPointToRay(glm::vec2 screenPixelsBottomLeft) const;
    Ray viewportPointToRay(glm::vec2 viewport) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 screenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 viewportToScreenPoint(const glm::vec3& viewport) const;
};

}  // namespace eng
