#pragma once
// Installs every module of the runtime into an engine, in the order the frame needs them:
// device services and input first (they act at the start of the frame), then physics,
// animation and audio, rendering, and the GUI last.
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"

namespace eng {

struct RuntimeOptions {
    bool window =
        false;  // an OpenGL window (or an offscreen GL context) instead of the null renderer
    bool sdlInput = false;  // desktop input from SDL instead of the scripted source
    bool sdlAudio = false;  // the SDL mixer instead of the silent one
    std::string windowTitle = "Surprise Eggs";
    PlatformOptions platform;
};

class InputSource;

// Returns the input source, so that the player can hear the window's events.
InputSource& installRuntime(Engine& engine, RuntimeOptions options);

}  // namespace eng
