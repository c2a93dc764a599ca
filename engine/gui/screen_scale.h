#pragma once
// Scaling to the screen, one rule for canvases and for the immediate-mode GUI: a layout made
// for a reference resolution is scaled by 2^lerp(log2(screen width / reference width),
// log2(screen height / reference height), match), so match 0 follows the width, 1 the height
// and 0.5 the geometric mean of both. A canvas may instead expand: it takes the smaller of the
// two ratios, so the whole reference layout fits on any screen and the longer side gains room.
// Screen sizes are render pixels (see screen.h), so a layout looks the same before and after the
// screen optimiser lowers the resolution.
//
// A canvas opts in with a CanvasScaler on its object. Immediate-mode GUI code opts in per
// component, by calling scaleGuiToReference (or GUI::scaleAroundPivot with densityScale) at
// the top of its onGUI; the GUI's matrix starts afresh for every component, so nothing else
// is scaled.
#include <glm/glm.hpp>

#include "engine/core/game_object.h"

namespace eng {

// The rule above; a reference or screen size of 0 or less gives 1.
float referenceScale(glm::vec2 screen, glm::vec2 reference, float match);

// Screen::dpi() over `referenceDpi` (160: Android's density-independent pixel); a screen
// that reports no density counts as 160 dpi.
float densityScale(float referenceDpi = 160);

// The smaller of screen width / reference width and screen height / reference height; 1 for a
// size of 0 or less.
float expandScale(glm::vec2 screen, glm::vec2 reference);

// Scales what the calling onGUI draws next about the top-left corner by referenceScale of
// the screen; the component then lays out in reference units, on a screen of
// Screen size / the returned scale.
float scaleGuiToReference(glm::vec2 reference, float match);

// Scales the canvas on its object to the screen (the canvas's scaleFactor is then unused)
// and keeps margins free at the screen edges: the canvas's children anchor to the screen
// less the margins. Margins are in canvas units (reference pixels): left, bottom, right, top.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::array<std::string_view, 2> names{"MatchWidthOrHeight", "Expand"};
};

class CanvasScaler : public Component {
    ENG_COMPONENT(CanvasScaler, Component)
public:
    glm::vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0..1, with MatchWidthOrHeight
    glm::vec4 safeMargins{0, 0, 0, 0};
    // Screen pixels per canvas unit on the current screen.
    float scale() const;
};

}  // namespace eng
