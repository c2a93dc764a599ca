#pragma once
// Whether the texts a component drew in the last frame fit: every visible caption's lines lie
// inside the box its style leaves for them (not clipped, not overflowing), no two captions'
// lines overlap, and each expected text was drawn.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/gui/gui_labels.h"

namespace eng::test {

// The visible text controls of the last frame that a component of type T drew.
template <class T>
std::vector<GuiControlLabel> captionsDrawnBy() {
    std::vector<GuiControlLabel> out;
    for (const GuiControlLabel& c : GuiLabels::lastFrame())
        if (c.drawer && c.drawer->isA(T::staticType()) && c.alpha > 0 && c.textLines.width > 0)
            out.push_back(c);
    return out;
}

inline bool inside(const Rect& inner, const Rect& outer, float slack = 1) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}

inline bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

inline void expectTextsFit(const std::vector<GuiControlLabel>& drawn,
                           const std::vector<std::string_view>& expected) {
    for (std::string_view text : expected) {
        bool found = false;
        for (const GuiControlLabel& c : drawn) found = found || c.label == text;
        EXPECT_TRUE(found) << "\"" << text << "\" was not drawn";
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        const GuiControlLabel& c = drawn[i];
        EXPECT_TRUE(inside(c.textLines, c.textBox))
            << "\"" << c.label << "\" spans " << c.textLines.width << " x " << c.textLines.height
            << " px in a box of " << c.textBox.width << " x " << c.textBox.height;
        for (size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(overlap(c.textLines, drawn[j].textLines))
                << "\"" << c.label << "\" overlaps \"" << drawn[j].label << "\"";
    }
}

}  // namespace eng::test
