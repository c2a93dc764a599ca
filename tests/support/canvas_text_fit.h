#pragma once
// Whether the canvas texts under an object fit: every visible text's laid-out lines, as it draws
// them (Text::layoutParams), lie inside its
// rectangle (not clipped, not overflowing), and no two texts' lines overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gui/canvas.h"
#include "engine/gui/gui_system.h"
#include "tests/support/text_fit.h"

namespace eng::test {

struct CanvasTextBounds {
    const Text* text;
    Rect box, lines;
};

inline CanvasTextBounds canvasTextBounds(const Text& t) {
    CanvasTextBounds out{&t, t.getComponent<RectTransform>()->screenRect(), {}};
    const auto laid = GuiSystem::current()->textLayout().layout(t.text, *t.layoutParams(out.box));
    bool first = true;
    for (const TextLine& line : laid->lines) {
        const Rect r{out.box.x + line.x, out.box.y + line.y, line.width, line.height};
        if (first) {
            out.lines = r;
            first = false;
            continue;
        }
        const float x0 = std::min(out.lines.x, r.x), y0 = std::min(out.lines.y, r.y);
        out.lines = {x0, y0, std::max(out.lines.xMax(), r.xMax()) - x0,
                     std::max(out.lines.yMax(), r.yMax()) - y0};
    }
    return out;
}

// The visible, non-empty texts under `root`.
inline void expectCanvasTextsFit(const GameObject& root) {
    std::vector<CanvasTextBounds> drawn;
    for (const Text* t : root.getComponentsInChildren<Text>())
        if (t->gameObject().activeInHierarchy() && !t->text.empty())
            drawn.push_back(canvasTextBounds(*t));
    ASSERT_FALSE(drawn.empty());
    for (size_t i = 0; i < drawn.size(); ++i) {
        const CanvasTextBounds& c = drawn[i];
        const std::string name = c.text->gameObject().name();
        EXPECT_TRUE(inside(c.lines, c.box))
            << name << ": lines of " << c.lines.width << " x " << c.lines.height
            << " px in a box of " << c.box.width << " x " << c.box.height;
        for (size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(overlap(c.lines, drawn[j].lines))
                << name << " overlaps " << drawn[j].text->gameObject().name();
    }
}

}  // namespace eng::test
