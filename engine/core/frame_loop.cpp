// The desktop frame loop: a plain loop, paced by sleeping to the next frame's start.
#include "engine/core/frame_loop.h"

#include <chrono>
#include <thread>

namespace eng {

void runFrameLoop(std::function<bool()> frame, std::function<void()> done, double frameSeconds,
                  bool paced) {
    for (;;) {
        auto next = std::chrono::steady_clock::now() + std::chrono::duration<double>(frameSeconds);
        if (!frame()) break;
        if (paced) std::this_thread::sleep_until(next);
    }
    done();
}

}  // namespace eng
