/*
 * Turns touch or mouse input into messages for the menu's buttons. Each update() takes one pointer
 * event, target() finds the button under it by projecting the point into the menu's plane, and
 * send() delivers the message with the screen position. The list of buttons comes from the scene
 * and from PrankAddInputController, which adds its children at start and so needs instance to be
 * set by then.
 */
#include "prank/prank_input_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "prank/prank_buttons.h"

namespace QuorvelPrank {

ENG_REGISTER(PrankInputController) {
    b.field("cameraPrank", &PrankInputController::cameraPrank)
        .field("buttons", &PrankInputController::buttons);
}

void PrankInputController::awake() {
    // The first controller keeps its place, and with it the buttons already added.
    if (instance && instance.get() != this) {
        eng::destroy(&gameObject());
        return;
    }
    instance = this;
}

// Where buttons overlap, the first one in the list wins. Null when there is no camera or nothing
// is hit.
eng::GameObject* PrankInputController::target(glm::vec2 screen) const {
    eng::Camera* cam = cameraPrank.get();
    if (!cam) cam = eng::Camera::main();
    if (!cam) return nullptr;
    // The menu lies in the plane z = 0 in front of the camera.
    const float depth = std::abs(cam->transform().position().z);
    const glm::vec3 world = cam->screenToWorldPoint(glm::vec3(screen, depth));
    for (const auto& ref : buttons) {
        eng::GameObject* b = ref.get();
        if (!b || !b->activeInHierarchy()) continue;
        const glm::vec3 at = b->transform().position();
        const glm::vec3 size = b->transform().lossyScale();
        // Edges count as hits: a button at x = 3 with width 2 covers 2 to 4. The absolute size
        // keeps mirrored buttons, whose scale is negative, pressable.
        if (std::abs(world.x - at.x) <= std::abs(size.x) / 2 &&
            std::abs(world.y - at.y) <= std::abs(size.y) / 2)
            return b;
    }
    return nullptr;
}

// Ignores null and buttons already listed, so adding one twice is harmless.
void PrankInputController::add(eng::GameObject* button) {
    if (!button) return;
    if (std::none_of(buttons.begin(), buttons.end(),
                     [&](const auto& r) { return r.get() == button; }))
        buttons.emplace_back(button);
}

void PrankInputController::send(const char* message, glm::vec2 screen) const {
    if (eng::GameObject* b = target(screen)) b->sendMessage(message, screen);
}

void PrankInputController::update() {
    if (eng::Input::touchCount() == 0) {
        const glm::vec2 at = eng::Input::mousePosition();
        // The order matters: the button also counts as held in the frame it goes down, and testing
        // that first keeps the press from being sent as a drag.
        if (eng::Input::getMouseButtonDown(0)) {
            send("TouchOnDown", at);
        } else if (eng::Input::getMouseButtonUp(0)) {
            send("TouchOnUp", at);
            // Done even if the release hit no button, so a press that slid off its button still
            // ends.
            PrankButton::current.reset();
        } else if (eng::Input::getMouseButton(0)) {
            send("TouchOnDrag", at);
        }
        return;
    }
    // Only the first touch drives the menu; further fingers are ignored.
    const eng::Touch t = eng::Input::getTouch(0);
    switch (t.phase) {
        case eng::TouchPhase::Began:
            send("TouchOnDown", t.position);
            break;
        case eng::TouchPhase::Moved:
            send("TouchOnDrag", t.position);
            break;
        case eng::TouchPhase::Ended:
            send("TouchOnUp", t.position);
            PrankButton::current.reset();
            break;
        // A touch the system took away ends the press without acting, so that no button
        // stays held (a number button would go on stepping).
        case eng::TouchPhase::Canceled:
            PrankButton::current.reset();
            break;
        case eng::TouchPhase::Stationary:
            break;
    }
}

ENG_REGISTER(PrankAddInputController) {
    b.field("pageIndex", &PrankAddInputController::pageIndex);
}

// Only direct children are added, and without a controller none are. pageIndex is not used here;
// item buttons compare it with the current page before drawing their labels.
void PrankAddInputController::start() {
    PrankInputController* controller = PrankInputController::instance.get();
    if (!controller) return;
    for (eng::Transform* child : transform().children()) controller->add(&child->gameObject());
}

}  // namespace QuorvelPrank
