/*
 * Draws immediate-mode controls as quads and text into the current GuiSystem, which holds the
 * colours, depth, matrix, skin and pointer they share. A control call does nothing outside a pass;
 * inside one it reports itself with note() and, if interactive, takes an id with control() before
 * the layout pass leaves off drawing, so both passes see the same sequence. Pictures go through
 * fit() or background() to quad(), which applies the matrix. The setters affect the calls made
 * after them, so they have to come first.
 */
#include "engine/gui/gui.h"

#include <algorithm>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gui/gui_system.h"

namespace eng {

namespace {
// Null without a GuiSystem and also outside a pass, which is how a drawing call made at the wrong
// time ends early. The state getters and setters use current() instead and so work between passes
// too.
GuiSystem* drawing() {
    GuiSystem* g = GuiSystem::current();
    return g && g->inPass ? g : nullptr;
}

// Alpha multiplies like the other channels: two tints at 0.5 give 0.25.
Color mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void quad(GuiSystem& g, const Rect& r, const UVRect& uv, const Texture* texture, const Color& c) {
    const glm::mat4& m = g.matrix;
    // Each corner is transformed by itself, so a rotated rectangle stays a rotated quad and does
    // not become its bounding box. The corner order is the one addQuad pairs with texture
    // coordinates. Only x and y are kept; there is no perspective divide.
    glm::vec2 corners[4] = {glm::vec2(m * glm::vec4(r.x, r.y, 0, 1)),
                            glm::vec2(m * glm::vec4(r.xMax(), r.y, 0, 1)),
                            glm::vec2(m * glm::vec4(r.xMax(), r.yMax(), 0, 1)),
                            glm::vec2(m * glm::vec4(r.x, r.yMax(), 0, 1))};
    g.listAtDepth().addQuad(corners, uv, Color32::from(c), texture);
}

// Where a texture lands in `rect` and which part of it shows.
void fit(const Rect& rect, const Texture& t, ScaleMode mode, Rect& out, UVRect& uv) {
    out = rect;
    uv = {};
    // These cases keep the whole picture over the whole rectangle; the size tests also keep the
    // aspect divisions below from dividing by zero.
    if (mode == ScaleMode::StretchToFill || t.width() == 0 || t.height() == 0 || rect.height <= 0)
        return;
    float texAspect = static_cast<float>(t.width()) / t.height(),
          rectAspect = rect.width / rect.height;
    if (mode == ScaleMode::ScaleToFit) {
        // The side that runs out first decides the size, and the rest is split evenly. A 100x100
        // texture in a 200x100 rectangle takes the else branch: w = 100 * 1 = 100, moved right by
        // (200 - 100) / 2 = 50.
        if (texAspect > rectAspect) {
            float h = rect.width / texAspect;
            out = {rect.x, rect.y + (rect.height - h) / 2, rect.width, h};
        } else {
            float w = rect.height * texAspect;
            out = {rect.x + (rect.width - w) / 2, rect.y, w, rect.height};
        }
    } else if (texAspect > rectAspect) {
        // Here the rectangle stays full and the texture coordinates are cut down around the
        // middle. A texture of aspect 2 in a square shows 1 / 2 = 0.5 of its width, from u 0.25 to
        // 0.75.
        float shown = rectAspect / texAspect;
        uv.u0 = (1 - shown) / 2;
        uv.u1 = uv.u0 + shown;
    } else {
        float shown = texAspect / rectAspect;
        uv.v0 = (1 - shown) / 2;
        uv.v1 = uv.v0 + shown;
    }
}

// Stretched over the rectangle, or in nine slices: the border's corners keep their size, its
// edges stretch along one axis, the middle along both. Borders wider than the rectangle shrink
// in proportion.
void background(GuiSystem& g, const Rect& rect, const GUIStyleState& state,
                const RectOffset& border) {
    const Texture* t = state.background.get();
    if (!t) return;
    Color c = mul(g.color, g.backgroundColor);
    if (border == RectOffset{} || t->width() == 0 || t->height() == 0) {
        quad(g, rect, {}, t, c);
        return;
    }
    // Scales a pair of opposite borders to share the room when they do not fit: 30 and 10 in a
    // width of 20 give k = 0.5, so 15 and 5. The columns then meet without overlapping.
    auto fitted = [](float a, float b, float room) {
        float sum = a + b, k = sum > room && sum > 0 ? room / sum : 1.f;
        return std::pair{a * k, b * k};
    };
    auto [l, r] =
        fitted(static_cast<float>(border.left), static_cast<float>(border.right), rect.width);
    auto [top, bottom] =
        fitted(static_cast<float>(border.top), static_cast<float>(border.bottom), rect.height);
    const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    const float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
    // Texture coordinates use the full border, not the shrunken one, so a border that had to
    // shrink on screen still shows its whole part of the picture, only smaller. The clamps keep a
    // border wider than the texture from sampling past its edge.
    const float us[4] = {0, std::min(border.left / w, 1.f), std::max(1 - border.right / w, 0.f), 1};
    const float ys[4] = {rect.y, rect.y + top, rect.yMax() - bottom, rect.yMax()};
    // v runs upwards: the top row samples the top of the picture.
    const float vs[4] = {1, std::max(1 - border.top / h, 0.f), std::min(border.bottom / h, 1.f), 0};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // A zero border leaves its row or column empty, and borders that fill the rectangle
            // leave no middle.
            if (cell.width <= 0 || cell.height <= 0) continue;
            quad(g, cell, {us[col], vs[row + 1], us[col + 1], vs[row]}, t, c);
        }
}

void text(GuiSystem& g, const Rect& rect, std::string_view s, const GUIStyle& style,
          const GUIStyleState& state) {
    if (s.empty()) return;
    Rect inner;
    // textParams also fills inner, the rectangle the text is then drawn in, so it has to run
    // before drawText.
    const TextLayoutParams p = g.textParams(rect, style, state, inner);
    g.drawText(g.listAtDepth(), inner, s, p, g.matrix, mul(g.color, g.contentColor));
}

void content(GuiSystem& g, const Rect& rect, const std::shared_ptr<Texture>& image,
             const GUIStyle& style) {
    if (!image) return;
    Rect inner{rect.x + style.padding, rect.y + style.padding, rect.width - 2 * style.padding,
               rect.height - 2 * style.padding};
    Rect out;
    UVRect uv;
    fit(inner, *image, ScaleMode::ScaleToFit, out, uv);
    quad(g, out, uv, image.get(), mul(g.color, g.contentColor));
}

// The state a button shows and whether it fired.
bool buttonControl(GuiSystem& g, const Rect& rect, const GUIStyle& style,
                   const GUIStyleState*& state) {
    // The id is taken ahead of the layout-pass exit so that controls count the same in both
    // passes, and state is set before it so the caller never holds an unset pointer.
    int id = g.control(rect, true);
    state = &style.normal;
    if (g.layoutPass) return false;
    // Held means the press began on this control, even if the pointer has since left it; the looks
    // below also need the pointer over it. A style without an active background falls back to
    // hover, then to normal.
    bool hovered = id == g.hover, held = g.pressed.index >= 0 && g.lastControl == g.pressed;
    if (held && hovered && style.active.background)
        state = &style.active;
    else if (hovered && style.hover.background)
        state = &style.hover;
    // Fires on release, not on press, and only when the press began here and the pointer is still
    // over the control; sliding off before letting go cancels it.
    return held && hovered && g.pointer.releasedThisFrame;
}
}  // namespace

int GUI::depth() {
    auto* g = GuiSystem::current();
    return g ? g->depth : 0;
}
void GUI::setDepth(int d) {
    if (auto* g = GuiSystem::current()) g->depth = d;
}
Color GUI::color() {
    auto* g = GuiSystem::current();
    return g ? g->color : Color::white();
}
void GUI::setColor(const Color& c) {
    if (auto* g = GuiSystem::current()) g->color = c;
}
Color GUI::backgroundColor() {
    auto* g = GuiSystem::current();
    return g ? g->backgroundColor : Color::white();
}
void GUI::setBackgroundColor(const Color& c) {
    if (auto* g = GuiSystem::current()) g->backgroundColor = c;
}
Color GUI::contentColor() {
    auto* g = GuiSystem::current();
    return g ? g->contentColor : Color::white();
}
void GUI::setContentColor(const Color& c) {
    if (auto* g = GuiSystem::current()) g->contentColor = c;
}
glm::mat4 GUI::matrix() {
    auto* g = GuiSystem::current();
    return g ? g->matrix : glm::mat4(1);
}
void GUI::setMatrix(const glm::mat4& m) {
    if (auto* g = GuiSystem::current()) g->matrix = m;
}

void GUI::rotateAroundPivot(float degrees, glm::vec2 pivot) {
    auto* g = GuiSystem::current();
    if (!g) return;
    // With y down, a positive angle about +z turns clockwise on screen.
    glm::mat4 r = glm::translate(glm::mat4(1), glm::vec3(pivot, 0)) *
                  glm::rotate(glm::mat4(1), glm::radians(degrees), glm::vec3(0, 0, 1)) *
                  glm::translate(glm::mat4(1), glm::vec3(-pivot, 0));
    // Multiplying on the left applies the turn after the matrix already set, so the pivot is in
    // the coordinates that matrix produces. From an identity matrix, 90 degrees about (10, 0)
    // takes (20, 0) to (10, 10).
    g->matrix = r * g->matrix;
}

void GUI::scaleAroundPivot(glm::vec2 scale, glm::vec2 pivot) {
    auto* g = GuiSystem::current();
    if (!g) return;
    glm::mat4 s = glm::translate(glm::mat4(1), glm::vec3(pivot, 0)) *
                  glm::scale(glm::mat4(1), glm::vec3(scale, 1)) *
                  glm::translate(glm::mat4(1), glm::vec3(-pivot, 0));
    // Also applied after the existing matrix: a scale of 2 about (100, 100) takes a point that
    // matrix put at (110, 100) to (120, 100).
    g->matrix = s * g->matrix;
}

void GUI::drawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, ScaleMode mode,
                      bool alphaBlend) {
    GuiSystem* g = drawing();
    if (!g || !texture) return;
    g->note(rect, {}, texture.get(), false);
    if (g->layoutPass) return;
    Rect out;
    UVRect uv;
    fit(rect, *texture, mode, out, uv);
    Color c = mul(g->color, g->contentColor);
    // Without blending the colour's alpha does not fade the picture.
    if (!alphaBlend) c.a = 1;
    quad(*g, out, uv, texture.get(), c);
}

void GUI::box(const Rect& rect, std::string_view s) {
    box(rect, s, skin().box);
}
void GUI::box(const Rect& rect, std::string_view s, const GUIStyle& style) {
    GuiSystem* g = drawing();
    if (!g) return;
    g->note(rect, s, style.normal.background.get(), false, &style);
    if (g->layoutPass) return;
    background(*g, rect, style.normal, style.border);
    text(*g, rect, s, style, style.normal);
}

void GUI::label(const Rect& rect, std::string_view s) {
    label(rect, s, skin().label);
}
void GUI::label(const Rect& rect, std::string_view s, const GUIStyle& style) {
    GuiSystem* g = drawing();
    if (!g) return;
    g->note(rect, s, style.normal.background.get(), false, &style);
    if (g->layoutPass) return;
    text(*g, rect, s, style, style.normal);
}
int GUI::fittingFontSize(const Rect& rect, std::string_view s, const GUIStyle& style) {
    GuiSystem* g = GuiSystem::current();
    // Uses current(), so a size can be measured outside a pass. A style size of zero or less means
    // the skin's; the result is at least 1 even when neither gives a usable size.
    const int largest = style.fontSize > 0 ? style.fontSize : g ? g->skin.fontSize : 0;
    if (!g || s.empty() || largest <= 1) return std::max(largest, 1);
    const auto fits = [&](int size) {
        GUIStyle sized = style;
        sized.fontSize = size;
        Rect inner;
        const TextLayoutParams p = g->textParams(rect, sized, sized.normal, inner);
        auto laid = g->textLayout().layout(s, p);
        // Half a pixel of slack absorbs rounding in the measured size. Text that yields no layout
        // counts as fitting, which ends the search at the largest size.
        return !laid || (laid->width <= inner.width + 0.5f && laid->height <= inner.height + 0.5f);
    };
    if (fits(largest)) return largest;
    int lo = 1, hi = largest;  // lo fits (or is the floor), hi does not
    // Halves the range until lo and hi are neighbours, relying on smaller sizes fitting whenever a
    // larger one does. With 24 as the largest and 13 the biggest that fits, mid runs 12, 18, 15,
    // 13, 14 and lo ends at 13. If nothing fits the result is 1.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

void GUI::label(const Rect& rect, const std::shared_ptr<Texture>& image) {
    GuiSystem* g = drawing();
    if (!g) return;
    g->note(rect, {}, image.get(), false);
    if (g->layoutPass) return;
    content(*g, rect, image, skin().label);
}

bool GUI::button(const Rect& rect, std::string_view s) {
    return button(rect, s, skin().button);
}
bool GUI::button(const Rect& rect, std::string_view s, const GUIStyle& style) {
    GuiSystem* g = drawing();
    if (!g) return false;
    g->note(rect, s, style.normal.background.get(), true, &style);
    const GUIStyleState* state;
    // Has to come before the drawing, since it chooses the state whose background and text are
    // shown.
    bool fired = buttonControl(*g, rect, style, state);
    if (!g->layoutPass) {
        background(*g, rect, *state, style.border);
        text(*g, rect, s, style, *state);
    }
    return fired;
}
bool GUI::button(const Rect& rect, const std::shared_ptr<Texture>& image) {
    return button(rect, image, skin().button);
}
bool GUI::button(const Rect& rect, const std::shared_ptr<Texture>& image, const GUIStyle& style) {
    GuiSystem* g = drawing();
    if (!g) return false;
    g->note(rect, {}, image ? image.get() : style.normal.background.get(), true);
    const GUIStyleState* state;
    bool fired = buttonControl(*g, rect, style, state);
    if (!g->layoutPass) {
        background(*g, rect, *state, style.border);
        content(*g, rect, image, style);
    }
    return fired;
}

std::string GUI::textArea(const Rect& rect, std::string_view s) {
    return textArea(rect, s, skin().textArea);
}
std::string GUI::textArea(const Rect& rect, std::string_view s, const GUIStyle& style) {
    GuiSystem* g = drawing();
    if (!g) return std::string(s);
    g->note(rect, s, style.normal.background.get(), true, &style);
    g->control(rect, true);
    if (!g->layoutPass) {
        background(*g, rect, style.normal, style.border);
        text(*g, rect, s, style, style.normal);
    }
    return std::string(s);
}

bool GUI::isLayoutPass() {
    GuiSystem* g = drawing();
    return g && g->layoutPass;
}

GUISkin& GUI::skin() {
    if (auto* g = GuiSystem::current()) return g->skin;
    // Static, so the returned reference stays valid; without a GuiSystem all callers share this
    // one skin, and changes to it do not carry over to a system created later.
    static GUISkin fallback;
    return fallback;
}

void GUI::setPointer(const GuiPointer& p) {
    if (auto* g = GuiSystem::current()) g->pointer = p;
}

bool GUI::takesInputAt(glm::vec2 position) {
    auto* g = GuiSystem::current();
    return g && g->takesInputAt(position);
}

const GuiPointer& GUI::pointer() {
    if (auto* g = GuiSystem::current()) return g->pointer;
    static const GuiPointer none;
    return none;
}

}  // namespace eng
