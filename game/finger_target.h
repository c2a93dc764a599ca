#pragma once
// A canvas control kept big enough for a small child's finger: on a screen where its authored
// size would show smaller than MinimumSide millimetres on its shorter side, it grows, keeping
// its shape, away from the screen edges it is anchored to, so that its margins to those edges
// stay as authored. It is fitted again whenever the canvas lays out.
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/gui/canvas.h"

namespace qv {

namespace finger {
// The size and anchored position of a control authored at `size` and `position`, grown to at
// least `minimumUnits` on its shorter side.
struct Fit {
    glm::vec2 size, position;
};
Fit fit(glm::vec2 size, glm::vec2 position, glm::vec2 anchorMin, glm::vec2 anchorMax,
        glm::vec2 pivot, float minimumUnits);
// Millimetres in canvas units of `canvas` on the current screen.
float canvasUnits(float millimetres, const eng::Canvas& canvas);
}  // namespace finger

class FingerTarget : public eng::Component, public eng::CanvasHandler {
    ENG_COMPONENT(FingerTarget, eng::Component)
public:
    float MinimumSide = 10;  // millimetres

    void awake() override;
    void start() override;
    void layout() override;

private:
    bool authored_ = false;
    glm::vec2 authoredSize_{0, 0}, authoredPosition_{0, 0};
};

}  // namespace qv
