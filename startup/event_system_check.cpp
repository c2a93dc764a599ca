/*
 * Runs the check as a routine begun by start(), so the search comes after the wait; an unset
 * myEventSystem leaves the scene as it is.
 */
#include "startup/event_system_check.h"

#include "engine/core/engine.h"
#include "engine/gui/canvas.h"

namespace qv {

ENG_REGISTER(eventSystemCheck) {
    b.field("myEventSystem", &eventSystemCheck::myEventSystem);
}

void eventSystemCheck::start() {
    startRoutine(check());
}

eng::Routine eventSystemCheck::check() {
    co_await eng::WaitSeconds{0.2f};
    if (!eng::Engine::current().findComponent<eng::EventSystem>() && myEventSystem)
        myEventSystem->setActive(true);
}

}  // namespace qv
