/*
 * Reloads the eggs and then loads the home scene, either on a click or by itself when a check 0.2
 * seconds after start() finds no EggSelection component left.
 */
#include "game/reset_eggs.h"

#include "engine/core/engine.h"
#include "game/egg_roster.h"
#include "game/load_main_scene.h"
#include "game/ui_click.h"

namespace qv {

ENG_REGISTER(ResetEggs) {
    b.message("OnClick", &ResetEggs::OnClick);
}

void ResetEggs::start() {
    onButtonClick(*this, &ResetEggs::OnClick);
    startRoutine(resetWhenNoEggIsLeft());
}

void ResetEggs::OnClick() {
    LoadSurpriseEgg::ReloadAllEggs();
    eng::Engine::current().scenes().loadScene(navigation::kHome);
}

eng::Routine ResetEggs::resetWhenNoEggIsLeft() {
    co_await eng::WaitSeconds{0.2f};
    if (eng::Engine::current().findComponents<EggSelection>(true).empty()) OnClick();
}

}  // namespace qv
