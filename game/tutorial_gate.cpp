/*
 * Reports whether a hint panel is showing; a missing closer, a closer without a parent or a panel
 * under an inactive ancestor counts as closed.
 */
#include "game/tutorial_gate.h"

#include "engine/core/game_object.h"

namespace qv {

bool TutorialGate::panelOpen() {
    eng::Component* c = closer.get();
    if (!c) return false;
    eng::Transform* panel = c->transform().parent();
    return panel && panel->gameObject().activeInHierarchy();
}

}  // namespace qv
