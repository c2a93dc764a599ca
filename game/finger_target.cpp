#include "game/finger_target.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/screen.h"

namespace qv {

ENG_REGISTER(FingerTarget) {
    b.field("MinimumSide", &FingerTarget::MinimumSide);
}

namespace finger {

Fit fit(glm::vec2 size, glm::vec2 position, glm::vec2 anchorMin, glm::vec2 anchorMax,
        glm::vec2 pivot, float minimumUnits) {
    const float shorter = std::min(size.x, size.y);
    if (shorter <= 0 || shorter >= minimumUnits) return {size, position};
    const glm::vec2 grown = size * (minimumUnits / shorter);
    const glm::vec2 growth = grown - size;
    glm::vec2 at = position;
    for (int axis = 0; axis < 2; ++axis) {
        if (anchorMin[axis] != anchorMax[axis]) continue;
        // Anchored to the low edge: the low side stays; to the high edge: the high side stays;
        // elsewhere it grows about its centre.
        if (anchorMin[axis] <= 0)
            at[axis] += pivot[axis] * growth[axis];
        else if (anchorMin[axis] >= 1)
            at[axis] -= (1 - pivot[axis]) * growth[axis];
        else
            at[axis] += (pivot[axis] - 0.5f) * growth[axis];
    }
    return {grown, at};
}

float canvasUnits(float millimetres, const eng::Canvas& canvas) {
    const float dpi = eng::Screen::dpi() > 0 ? eng::Screen::dpi() : 160;
    const float scale = canvas.scale();
    return scale > 0 ? millimetres / 25.4f * dpi / scale : 0;
}

}  // namespace finger

void FingerTarget::awake() {
    if (auto* rect = getComponent<eng::RectTransform>()) {
        authoredSize_ = rect->sizeDelta;
        authoredPosition_ = rect->anchoredPosition;
        authored_ = true;
    } else {
        eng::log::warning("FingerTarget: '" + gameObject().name() +
                          "' has no RectTransform; it keeps its size");
    }
}

// Fitted at once, so that what lays out around it at its start sees its size on this screen.
void FingerTarget::start() {
    layout();
}

void FingerTarget::layout() {
    auto* rect = getComponent<eng::RectTransform>();
    eng::Canvas* canvas = eng::canvasOf(gameObject());
    if (!authored_ || !rect || !canvas) return;
    const finger::Fit f =
        finger::fit(authoredSize_, authoredPosition_, rect->anchorMin, rect->anchorMax, rect->pivot,
                    finger::canvasUnits(MinimumSide, *canvas));
    rect->sizeDelta = f.size;
    rect->anchoredPosition = f.position;
}

}  // namespace qv
