/*
 * Closes the tutorial panel on a mouse release in a later frame than the one it opened in. The
 * panel is the parent of this object, so hiding it hides the closer too.
 */
#include "game/close_toturials.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/tutorial_gate.h"

namespace qv {

ENG_REGISTER(CloseToturials) {
    b.field("OpenNextObject", &CloseToturials::OpenNextObject)
        .field("Objs", &CloseToturials::Objs)
        .field("isLoadMain", &CloseToturials::isLoadMain);
}

void CloseToturials::onEnable() {
    // Noted on each enabling, so a panel that is opened again gets the same protection.
    openedFrame_ = eng::Time::frameCount();
    for (auto& object : Objs)
        if (object) object->setActive(true);
}

// Both references hold one closer, so the one that started last replaces any earlier one.
void CloseToturials::start() {
    instance = this;
    TutorialGate::closer = this;
}

void CloseToturials::update() {
    // The release that opened a panel (a chain's previous closer) does not close it too.
    if (!eng::Input::getMouseButtonUp(0) || eng::Time::frameCount() == openedFrame_) return;
    if (isLoadMain) eng::Engine::current().scenes().loadScene("home");
    for (auto& object : Objs)
        if (object) object->setActive(false);
    if (OpenNextObject) OpenNextObject->setActive(true);
    if (eng::Transform* panel = transform().parent()) panel->gameObject().setActive(false);
}

}  // namespace qv
