/*
 * Looks for remaining egg slots, and only when none is left resets the opened flags and loads
 * scene 0.
 */
#include "game/all_eggs_gone.h"

#include "engine/core/engine.h"
#include "game/egg_roster.h"

namespace qv {

ENG_REGISTER(CheckAllScriptGone) {
    b.message("CheckAllEggsGone", &CheckAllScriptGone::CheckAllEggsGone);
}

void CheckAllScriptGone::CheckAllEggsGone() {
    auto& engine = eng::Engine::current();
    // A slot already being destroyed counts as gone; any other ends the check with nothing
    // changed.
    for (EggSelection* slot : engine.findComponents<EggSelection>(true))
        if (!slot->gameObject().isDestroying()) return;
    for (int i = 0; i < roster::kEggCount; ++i) eng::Settings::setInt(roster::openedKey(i), 0);
    engine.scenes().loadScene(0);
}

}  // namespace qv
