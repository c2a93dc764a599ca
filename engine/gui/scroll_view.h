#pragma once
// Scrolling lists on the canvas. A ScrollView on the viewport object shows its `content`
// through the viewport's rectangle: children outside it are neither drawn nor hit, and those
// partly inside are cut at its edges. Dragging anywhere over the viewport (also when the drag
// starts on a button of a cell, which then does not click) and the mouse wheel move the
// content; scroll bars bound to it follow it, and moving a bar moves the content. A
// VerticalLayoutGroup stacks the cells of a list from the top and sizes the list to fit.
#include <functional>
#include <vector>

#include "engine/gui/canvas.h"

namespace eng {

class ScrollView : public Component, public CanvasHandler {
    ENG_COMPONENT(ScrollView, Component)
public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    // Bound both ways: each shows the position and the viewport's share of the content.
    Ref<ScrollBar> horizontalScrollbar;
    Ref<ScrollBar> verticalScrollbar;
    float scrollSensitivity = 40;  // canvas units per wheel step

    // 0..1 on each axis: x 0 shows the left end, y 1 the top end (as the bars count).
    glm::vec2 normalizedPosition() const { return position_; }
    void setNormalizedPosition(glm::vec2 position);
    void onValueChanged(std::function<void(glm::vec2)> listener) {
        listeners_.push_back(std::move(listener));
    }
    // How far the content reaches past the viewport, canvas units (0 where it fits).
    glm::vec2 scrollRange() const;

    void layout() override;
    bool clipsChildren() const override { return true; }
    bool takesDrag() const override { return true; }
    void drag(const PointerEvent& e) override;
    bool takesWheel() const override { return true; }
    void wheel(glm::vec2 steps) override;

private:
    void scrollBy(glm::vec2 units);
    void syncBar(ScrollBar* bar, int axis, float viewport, float contentSize);
    glm::vec2 position_{0, 1};
    glm::vec2 barSeen_{-1, -1};  // the values last given to the bars, to notice a bar moved
    std::vector<std::function<void(glm::vec2)>> listeners_;
};

// Stacks the active children that have a RectTransform from the top down, each keeping its
// height and stretched across the width less the padding, and makes its own height fit them.
class VerticalLayoutGroup : public Component, public CanvasHandler {
    ENG_COMPONENT(VerticalLayoutGroup, Component)
public:
    float spacing = 0;
    glm::vec4 padding{0, 0, 0, 0};  // left, bottom, right, top
    void layout() override;
};

}  // namespace eng
