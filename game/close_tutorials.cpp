/*
 * Waits for a press and then a release, and only then hides its objects, opens the next hint and
 * deactivates the parent panel.
 */
#include "game/close_tutorials.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/tutorial_gate.h"

namespace qv {

ENG_REGISTER(CloseToturials) {
    b.field("OpenNextObject", &CloseToturials::OpenNextObject)
        .field("Objs", &CloseToturials::Objs)
        .field("isLoadMain", &CloseToturials::isLoadMain);
}

void CloseToturials::onEnable() {
    // The flag is still set from the touch that closed the panel last time, so it is cleared on
    // each opening.
    touchBegan_ = false;
    for (auto& object : Objs)
        if (object) object->setActive(true);
}

void CloseToturials::start() {
    instance = this;
    TutorialGate::closer = this;
}

void CloseToturials::update() {
    // Checked before the release, so a tap that begins and ends within one frame still closes the
    // panel.
    if (eng::Input::getMouseButtonDown(0)) touchBegan_ = true;
    if (!eng::Input::getMouseButtonUp(0) || !touchBegan_) return;
    if (isLoadMain) eng::Engine::current().scenes().loadScene("home");
    for (auto& object : Objs)
        if (object) object->setActive(false);
    if (OpenNextObject) OpenNextObject->setActive(true);
    if (eng::Transform* panel = transform().parent()) panel->gameObject().setActive(false);
}

}  // namespace qv
