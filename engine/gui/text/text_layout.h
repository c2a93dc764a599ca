#pragma once
// Paragraph layout: rich text in, positioned glyph quads out, in screen pixels with the origin
// at the box's top-left and y downwards. A renderer draws each quad from its atlas page and
// uploads the atlas's dirty rectangles first. Shaping and layouts are cached, so laying out
// the same label every frame costs a look-up.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/reflection.h"
#include "engine/gui/text/font_library.h"
#include "engine/gui/text/glyph_atlas.h"
#include "engine/gui/text/text_shaper.h"

namespace eng {

// Row by row: upper, middle, lower; each left, centre, right.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::string_view, 9> names{
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};

struct TextLayoutParams {
    int pixelSize = 16;    // 0 or less draws nothing (logged)
    float boxWidth = 0;    // 0: no wrapping; lines align within the widest line
    float boxHeight = 0;   // 0: the text's own height
    bool wordWrap = true;  // wrap where the Unicode rules allow (line_breaks.h) to fit boxWidth
    TextAnchor anchor = TextAnchor::UpperLeft;
    float lineSpacing = 1;         // multiple of each line's natural height
    Color color = Color::white();  // colour outside colour tags
    bool richText = true;          // parse colour tags; off draws them as text
    bool operator==(const TextLayoutParams&) const = default;
};

struct GlyphQuad {
    float x = 0, y = 0, w = 0, h = 0;  // on screen, whole pixels
    int page = 0;                      // atlas page
    AtlasRect atlas;                   // source pixels in that page
    Color color;
    uint32_t source = 0;  // byte offset in the given text of the first character drawn
};

struct TextLine {
    uint32_t begin = 0, end = 0;  // byte range in the given text, trailing spaces excluded
    float x = 0, y = 0;           // top-left of the line's ink box
    float width = 0, height = 0;
    float baseline = 0;  // y of the baseline
};

struct LaidOutText {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines
};

class TextLayout {
public:
    // Lays out with `fonts` into `atlas`; both must outlive the layout.
    TextLayout(FontLibrary& fonts, GlyphAtlas& atlas);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Lays out `text` ('\n' breaks lines); the same text and parameters return the cached result.
    std::shared_ptr<const LaidOutText> layout(std::string_view text,
                                              const TextLayoutParams& params);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
