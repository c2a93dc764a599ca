#pragma once
// The primary mouse button driven through the scripted input source, a frame per event.
#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace eng::test {

inline void mouseClick(Engine& engine, glm::vec2 at) {
    scriptedInput()->mouseDown(at);
    engine.runFrames(1);
    scriptedInput()->mouseUp(at);
    engine.runFrames(1);
}

// A drag of the primary button from `from` to `to` in `steps` moves.
inline void mouseDrag(Engine& engine, glm::vec2 from, glm::vec2 to, int steps) {
    scriptedInput()->mouseDown(from);
    engine.runFrames(1);
    for (int i = 1; i <= steps; ++i) {
        scriptedInput()->mouseMove(from + (to - from) *
                                              (static_cast<float>(i) / static_cast<float>(steps)));
        engine.runFrames(1);
    }
    scriptedInput()->mouseUp(to);
    engine.runFrames(1);
}

}  // namespace eng::test
