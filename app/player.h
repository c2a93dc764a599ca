#pragma once
// The player: sets up the emulated device, the runtime and the local ad server, loads the
// start-up scene and runs the game in a window or headless, with an optional script.
#include "app/options.h"

namespace player {

// Exit status: 0 normal end, 1 a script expectation failed, 2 unusable options or script, 3
// settings that could not be written to the store by the end (the error line says whether they
// were kept for the next start).
constexpr int kSettingsLostStatus = 3;
int run(const Options& options);

}  // namespace player
