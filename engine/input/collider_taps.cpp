/*
 * Turns presses of mouse button 0 into handler calls on the object of the collider under the
 * pointer. The press frame decides who owns the press and keeps the collider in pressed_; the
 * release needs nothing else from it. The press branch runs first, so a press and release within
 * one frame still pair up.
 */
#include "engine/input/collider_taps.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui.h"
#include "engine/input/full_screen_menus.h"
#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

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
    // A handler may destroy objects or change the component list, so the loop walks a snapshot of
    // Refs and tests each again just before its call.
    std::vector<Ref<Component>> receivers;
    for (auto& c : collider->gameObject().components()) receivers.emplace_back(c.get());
    for (auto& r : receivers)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) call(*c);
}

}  // namespace

void ColliderTaps::update(const InputState& input) {
    if (input.mouseDown(0)) {
        // A press on a GUI control or a canvas element belongs to it, not to the scene behind.
        const glm::vec2 p = input.mousePosition();
        // The GUI tests count y from the top: at height 1080, a mouse y of 100 becomes 980.
        const glm::vec2 topLeft(p.x, static_cast<float>(Screen::height()) - p.y);
        pressed_ = GUI::takesInputAt(topLeft) || canvasInputAt(topLeft) ? Ref<Collider>()
                                                                        : colliderAtScreenPoint(p);
        if (pressed_ && !FullScreenMenus::takesPress(&pressed_->gameObject())) pressed_.reset();
        callObject(pressed_, [](Component& c) { c.onMouseDown(); });
    }
    if (input.mouseUp(0)) {
        Ref<Collider> was = pressed_;
        // Cleared before the handlers run, so a release is handed out once.
        pressed_.reset();
        if (!was) return;
        callObject(was, [](Component& c) { c.onMouseUp(); });
        // An onMouseUp handler may have destroyed or disabled the collider, hence the second test
        // before the new ray cast.
        if (was && was->isActiveAndEnabled() && colliderAtScreenPoint(input.mousePosition()) == was)
            callObject(was, [](Component& c) { c.onMouseUpAsButton(); });
    }
}

}  // namespace eng
