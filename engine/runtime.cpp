/*
 * Turns the options into a backend for each module, such as the null renderer when no window is
 * asked for, and hands back the input source it installed.
 */
#include "engine/runtime.h"

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/gui/gui_system.h"
#include "engine/input/input.h"
#include "engine/input/input_source.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"

namespace eng {

InputSource& installRuntime(Engine& engine, RuntimeOptions options) {
    // The options were passed by value, so the platform part can be moved out of this copy; the
    // fields read further down are untouched by that.
    installPlatform(engine, std::move(options.platform));
    InputSource& input =
        installInput(engine, options.sdlInput ? InputSourceKind::SDL : InputSourceKind::Scripted);
    installPhysics(engine);
    installAnimation(engine);
    installAudio(engine, options.sdlAudio ? AudioBackendKind::SDL : AudioBackendKind::Silent);
    installRendering(engine, options.window ? RenderBackendKind::OpenGL : RenderBackendKind::Null,
                     options.windowTitle);
    installGui(engine);
    return input;
}

}  // namespace eng
