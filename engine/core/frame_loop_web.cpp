// The browser's frame loop: emscripten_set_main_loop at the display's refresh rate.
// Limits: the caller's stack frame stays as it was (the call simulates an endless loop and never
// returns), so frame() and done() may use the caller's locals; frameSeconds is not used, the
// browser paces.
#include <emscripten.h>

#include "engine/core/frame_loop.h"

namespace eng {

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

void runOnce(void* user) {
    auto* loop = static_cast<Loop*>(user);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    loop->done();
}

}  // namespace

void runFrameLoop(std::function<bool()> frame, std::function<void()> done, double, bool) {
    static Loop loop;
    loop = {std::move(frame), std::move(done)};
    emscripten_set_main_loop_arg(&runOnce, &loop, 0, true);
}

}  // namespace eng
