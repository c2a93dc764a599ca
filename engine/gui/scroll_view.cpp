/*
 * Keeps a content rectangle placed against its viewport from one normalized position per axis, and
 * stacks list cells from the top down. Drags and wheel steps become position changes through
 * scrollBy; scroll bars are compared with their last synced value during layout, so a moved bar
 * feeds the same position. Input changes only that position, and the content itself moves at the
 * next layout.
 */
#include "engine/gui/scroll_view.h"

#include <algorithm>

namespace eng {

ENG_REGISTER(ScrollView) {
    b.field("content", &ScrollView::content)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical)
        .field("horizontalScrollbar", &ScrollView::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollView::verticalScrollbar)
        .field("scrollSensitivity", &ScrollView::scrollSensitivity);
}
ENG_REGISTER(VerticalLayoutGroup) {
    b.field("spacing", &VerticalLayoutGroup::spacing)
        .field("padding", &VerticalLayoutGroup::padding);
}

void ScrollView::setNormalizedPosition(glm::vec2 p) {
    p = glm::clamp(p, glm::vec2(0), glm::vec2(1));
    if (p == position_) return;
    position_ = p;
    // The copy lets a listener register another one without disturbing this loop, and self is
    // tested before each call because a listener may destroy the view.
    auto listeners = listeners_;
    Ref<ScrollView> self(this);
    for (auto& l : listeners)
        if (self) l(position_);
}

glm::vec2 ScrollView::scrollRange() const {
    auto* viewport = getComponent<RectTransform>();
    if (!viewport || !content) return {0, 0};
    return glm::max(content->rect().size() - viewport->rect().size(), glm::vec2(0));
}

void ScrollView::scrollBy(glm::vec2 units) {
    glm::vec2 range = scrollRange(), p = position_;
    // An axis whose content fits has range 0 and is skipped, which also avoids dividing by zero.
    // With content 1000 high in a viewport of 400 the range is 600, so 60 units move the position
    // by 0.1.
    if (horizontal && range.x > 0) p.x += units.x / range.x;
    if (vertical && range.y > 0) p.y += units.y / range.y;
    setNormalizedPosition(p);
}

// Content moving with the finger: up shows what lies below, so the position falls.
void ScrollView::drag(const PointerEvent& e) {
    scrollBy(-e.delta);
}

void ScrollView::wheel(glm::vec2 steps) {
    scrollBy(steps * scrollSensitivity);
}

void ScrollView::syncBar(ScrollBar* bar, int axis, float viewport, float contentSize) {
    if (!bar) return;
    // A bar whose value is not the one last given to it was moved: the content follows it.
    if (bar->value != barSeen_[axis]) {
        glm::vec2 p = position_;
        p[axis] = bar->value;
        setNormalizedPosition(p);
    }
    bar->size = contentSize > 0 ? std::clamp(viewport / contentSize, 0.f, 1.f) : 1.f;
    bar->setValue(position_[axis]);
    // Read back from the bar, not copied from position_, so a value the bar adjusted is not taken
    // for a move next time.
    barSeen_[axis] = bar->value;
    bar->layout();
}

void ScrollView::layout() {
    auto* viewportRect = getComponent<RectTransform>();
    if (!viewportRect || !content) return;
    Rect viewport = viewportRect->rect();
    Rect c = content->rect();
    // Bars are synced before the content is placed, since a moved bar changes the position_ used
    // below.
    syncBar(horizontal ? horizontalScrollbar.get() : nullptr, 0, viewport.width, c.width);
    syncBar(vertical ? verticalScrollbar.get() : nullptr, 1, viewport.height, c.height);
    glm::vec2 range = glm::max(c.size() - viewport.size(), glm::vec2(0));
    // Moving the content by its anchored position moves its rectangle by the same amount.
    if (horizontal) content->anchoredPosition.x += viewport.x - position_.x * range.x - c.x;
    // Position 1 puts the top edges together; position 0 lifts the content's top by the whole
    // range, so the bottom edges meet.
    if (vertical)
        content->anchoredPosition.y += viewport.yMax() + (1 - position_.y) * range.y - c.yMax();
}

void VerticalLayoutGroup::layout() {
    auto* own = getComponent<RectTransform>();
    if (!own) return;
    const float left = padding.x, bottom = padding.y, right = padding.z, top = padding.w;
    float y = top;
    int placed = 0;
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        auto* rt = o.getComponent<RectTransform>();
        if (!o.activeSelf() || !rt) continue;
        if (placed++ > 0) y += spacing;
        // A cell's height has to be in sizeDelta.y; both anchors then go to the parent's top edge,
        // so y counts downwards from there.
        float h = rt->sizeDelta.y;
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->sizeDelta.x = -(left + right);
        rt->anchoredPosition = {left - (left + right) * rt->pivot.x, -y - h + h * rt->pivot.y};
        y += h;
    }
    float total = y + bottom;
    // Adding the difference, not assigning the total, gives the right height whatever the group's
    // own anchors are.
    own->sizeDelta.y += total - own->rect().height;
}

}  // namespace eng
