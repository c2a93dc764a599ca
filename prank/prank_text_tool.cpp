/*
 * Collects a frame's captions in five parallel lists and draws them at their projected screen
 * positions. The order within a frame matters: update() empties the lists, other components add to
 * them afterwards, and onGUI() draws without clearing, since it can run several times per frame.
 */
#include "prank/prank_text_tool.h"

#include "engine/core/engine.h"
#include "engine/render/screen.h"

namespace QuorvelPrank {

ENG_REGISTER(PrankTextTool) {
    b.field("cam", &PrankTextTool::cam)
        .field("screenSize", &PrankTextTool::screenSize)
        .field("fontSize", &PrankTextTool::fontSize)
        .field("color", &PrankTextTool::color)
        .field("showTextInOptions", &PrankTextTool::showTextInOptions);
}

void PrankTextTool::awake() {
    if (instance && instance.get() != this) {
        eng::destroy(&gameObject());
        return;
    }
    instance = this;
    style.alignment = eng::TextAnchor::MiddleCenter;
    style.padding = 0;
    style.wordWrap = false;
}

// Each call appends to all five lists, so that one index describes one label.
void PrankTextTool::addLabel(std::string text, glm::vec2 world, eng::TextAnchor alignment, int size,
                             const eng::Color& c) {
    if (!isActiveAndEnabled()) return;
    labels.push_back(std::move(text));
    positions.push_back(world);
    alignments.push_back(alignment);
    fontSizes.push_back(size);
    colors.push_back(c);
}

void PrankTextTool::update() {
    alignments.clear();
    fontSizes.clear();
    colors.clear();
    labels.clear();
    positions.clear();
}

void PrankTextTool::onGUI() {
    if (!showTextInOptions || instance.get() != this) return;
    eng::Camera* camera = cam.get();
    if (!camera) camera = getComponent<eng::Camera>();
    if (!camera) camera = eng::Camera::main();
    if (!camera) return;
    const float screenHeight = static_cast<float>(eng::Screen::height());
    // Sizes scale by screen height alone: on a screen 1920 high with a design height of 960, size
    // 45 is drawn at 90.
    const float scale = screenSize.y > 0 ? screenHeight / screenSize.y : 1.f;
    const size_t count = std::min(labels.size(), positions.size());
    eng::GUIStyle s = style;
    for (size_t i = 0; i < count; ++i) {
        glm::vec3 p = camera->worldToScreenPoint(glm::vec3(positions[i], 100));
        s.alignment = i < alignments.size() ? alignments[i] : eng::TextAnchor::MiddleCenter;
        // A size that is not positive falls back to the tool's `fontSize`; the scaled result is
        // kept at 1 or more.
        int size = i < fontSizes.size() && fontSizes[i] > 0 ? fontSizes[i] : fontSize;
        s.fontSize = std::max(1, static_cast<int>(static_cast<float>(size) * scale));
        s.normal.textColor = i < colors.size() ? colors[i] : color;
        // Screen points count y from the bottom and the GUI counts from the top, hence the flip.
        // The rectangle has no size, so the alignment alone decides how the text lies around the
        // point.
        eng::GUI::label(eng::Rect{p.x, screenHeight - p.y, 0, 0}, labels[i], s);
    }
}

}  // namespace QuorvelPrank
