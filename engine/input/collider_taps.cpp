#include "engine/input/collider_taps.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace eng {

Ref<Collider> colliderAtScreenPoint(glm::vec2 screen) {
    Camera* camera = Camera::main();
    if (!camera) return {};
    RaycastHit hit;
    if (!Physics::raycast(camera->screenPointToRay(screen), hit)) return {};
    return hit.collider;
}

namespace {

template <class F>
void callObject(const Ref<Collider>& collider, F call) {
    if (!collider) return;
    std::vector<Ref<Component>> receivers;
    for (auto& c : collider->gameObject().components()) receivers.emplace_back(c.get());
    for (auto& r : receivers)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) call(*c);
}

}  // namespace

void ColliderTaps::update(const InputState& input) {
    if (input.mouseDown(0)) {
        pressed_ = colliderAtScreenPoint(input.mousePosition());
        callObject(pressed_, [](Component& c) { c.onMouseDown(); });
    }
    if (input.mouseUp(0)) {
        Ref<Collider> was = pressed_;
        pressed_.reset();
        if (!was) return;
        callObject(was, [](Component& c) { c.onMouseUp(); });
        if (was && was->isActiveAndEnabled() && colliderAtScreenPoint(input.mousePosition()) == was)
            callObject(was, [](Component& c) { c.onMouseUpAsButton(); });
    }
}

}  // namespace eng
