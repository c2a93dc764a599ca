/*
 * Sets the engine's sleep timeout to NeverSleep when the component starts.
 */
#include "game/dont_turn_off_screen.h"

#include "engine/render/screen.h"

namespace qv {

ENG_REGISTER(DontTurnOffScreen) {}

void DontTurnOffScreen::start() {
    eng::Screen::setSleepTimeout(eng::SleepTimeout::NeverSleep);
}

}  // namespace qv
