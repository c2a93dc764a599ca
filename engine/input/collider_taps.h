#pragma once
// Taps on colliders through the main camera: onMouseDown when mouse button 0 (or the first
// touch, which drives it) goes down over a collider, onMouseUp on release, and
// onMouseUpAsButton when released over the collider it was pressed on. The calls go to the
// enabled components of the collider's object.
#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace eng {

class Collider;
class GameObject;
class InputState;

// The object under a screen point (bottom-left pixels) through the main camera, or null.
Ref<Collider> colliderAtScreenPoint(glm::vec2 screen);

class ColliderTaps {
public:
    void update(const InputState& input);

private:
    Ref<Collider> pressed_;
};

}  // namespace eng
