#pragma once
// The program's frame loop: frame() runs until it answers false, then done() once.
// On the desktop this loops here, holding each frame to at least `frameSeconds` of real time
// when paced, and returns after done(). In the browser the page's display refresh calls frame()
// (the page never blocks; pacing is the browser's) and this does not return to its caller: the
// rest of the program lives in frame() and done().
#include <functional>

namespace eng {

void runFrameLoop(std::function<bool()> frame, std::function<void()> done, double frameSeconds,
                  bool paced);

}  // namespace eng
