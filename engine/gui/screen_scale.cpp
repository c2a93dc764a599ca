/*
 * Computes the factor that fits a GUI laid out for a reference resolution to the actual screen,
 * for immediate-mode code and for CanvasScaler alike.
 */
#include "engine/gui/screen_scale.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/gui.h"
#include "engine/render/screen.h"

namespace eng {

ENG_REGISTER(CanvasScaler) {
    b.field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("safeMargins", &CanvasScaler::safeMargins);
}

namespace {
glm::vec2 screenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

float referenceScale(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float t = std::clamp(match, 0.f, 1.f);
    // Blends in logarithms so that doubling and halving weigh the same: 3200 by 600 against 800 by
    // 600 at match 0.5 gives 2^1 = 2, where a plain average of 4 and 1 gives 2.5.
    float logWidth = std::log2(screen.x / reference.x),
          logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float expandScale(glm::vec2 screen, glm::vec2 reference) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    // The smaller ratio, so that the whole reference area fits on the screen.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

float densityScale(float referenceDpi) {
    float dpi = Screen::dpi() > 0 ? Screen::dpi() : 160.f;
    return referenceDpi > 0 ? dpi / referenceDpi : 1.f;
}

// The matrix is reset before each onGUI, so call this in each one that relies on it.
float scaleGuiToReference(glm::vec2 reference, float match) {
    float s = referenceScale(screenSize(), reference, match);
    GUI::scaleAroundPivot({s, s}, {0, 0});
    return s;
}

float CanvasScaler::scale() const {
    if (screenMatchMode == ScreenMatchMode::Expand)
        return expandScale(screenSize(), referenceResolution);
    return referenceScale(screenSize(), referenceResolution, matchWidthOrHeight);
}

}  // namespace eng
