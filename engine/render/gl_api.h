#pragma once
// The OpenGL of the GL renderer on each target: OpenGL 3.3 core on the desktop, OpenGL ES 3.0
// (WebGL 2) in the browser. The renderer uses only what both have; its shaders are written once
// and compiled behind kGlslHeader. Included by the renderer alone.
#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace eng::glapi {

#ifdef __EMSCRIPTEN__
constexpr const char* kGlslHeader = "#version 300 es\nprecision highp float;\n";
constexpr const char* kContextName = "OpenGL ES 3.0";
constexpr int kMajor = 3, kMinor = 0, kProfile = SDL_GL_CONTEXT_PROFILE_ES;

// The browser owns the driver.
inline void keepDriverLoaded() {}
#else
constexpr const char* kGlslHeader = "#version 330 core\n";
constexpr const char* kContextName = "OpenGL 3.3";
constexpr int kMajor = 3, kMinor = 3, kProfile = SDL_GL_CONTEXT_PROFILE_CORE;

// The GL driver (Mesa's "dri" module) is unloaded at exit; kept loaded instead, its frames stay
// nameable, so a leak checker can tell the driver's own allocations from ours.
inline void keepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#endif

}  // namespace eng::glapi
