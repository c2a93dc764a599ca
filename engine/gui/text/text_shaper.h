#pragma once
// Turns one paragraph of UTF-8 into positioned glyphs with HarfBuzz, run by run.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/gui/text/font_library.h"

namespace eng {

// Pixels; y points up as in the font (the layout flips it for the screen).
struct ShapedGlyph {
    uint32_t glyph = 0;  // glyph id in `font`
    int font = 0;        // chain index
    float advanceX = 0;
    float advanceY = 0;
    float offsetX = 0;
    float offsetY = 0;
    uint32_t cluster = 0;  // byte offset of the first character this glyph draws
};

// One run's glyphs in visual order: a right-to-left run lists its last character first.
struct GlyphRun {
    TextRun run;
    std::vector<ShapedGlyph> glyphs;
};

class TextShaper {
public:
    // Shapes with the fonts of `fonts`, which must outlive the shaper.
    explicit TextShaper(FontLibrary& fonts);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Runs of one paragraph (no line breaks inside) in logical order, shaped at `pixelSize`.
    std::vector<GlyphRun> shape(std::string_view utf8, float pixelSize);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
