/*
 * Turns one line of text into a coverage mask that a caller can paint in its own colour. textMask
 * opens the font, lets shape() place the glyphs, shapes again at a smaller size if the line is too
 * wide, and then adds up the glyph bitmaps along a moving pen. FreeType and HarfBuzz both count in
 * 1/64 pixel here, hence the divisions by 64.
 */
#include "picture_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace adserver {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";

struct Shaped {
    std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer{hb_buffer_create(),
                                                                      &hb_buffer_destroy};
    float width = 0;
};

// Takes its scale from the face's current pixel size, so the size has to be set before each call
// and a result is stale once the size changes.
Shaped shape(FT_Face face, std::string_view text) {
    Shaped s;
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_buffer_add_utf8(s.buffer.get(), text.data(), int(text.size()), 0, int(text.size()));
    hb_buffer_guess_segment_properties(s.buffer.get());
    hb_shape(font, s.buffer.get(), nullptr, 0);
    hb_font_destroy(font);
    unsigned count = 0;
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(s.buffer.get(), &count);
    for (unsigned i = 0; i < count; ++i) s.width += float(pos[i].x_advance) / 64.0f;
    return s;
}

}  // namespace

TextMask textMask(std::string_view text, float size, float maxWidth, int margin) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Every call opens its own library and face, so calls on several threads share no FreeType
    // state.
    if (FT_Init_FreeType(&library) != 0) return {};
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> keepLibrary(library,
                                                                             &FT_Done_FreeType);
    if (FT_New_Face(library, kFont, 0, &face) != 0) {
        std::fprintf(stderr, "contentgen: cannot read %s; the pictures carry no text\n", kFont);
        return {};
    }
    // Declared after keepLibrary so that it is destroyed first: a face must be released before its
    // library.
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> keepFace(face, &FT_Done_Face);

    // The line height is the face's ascender to descender at the pixel size.
    const float lineShare =
        float(face->ascender - face->descender) / float(std::max<int>(face->units_per_EM, 1));
    // Converts a line height to the em size FreeType expects. With a lineShare of 1.25, a 40 pixel
    // line asks for 32; the result is at least 1.
    auto pixels = [&](float line) { return FT_UInt(std::max(1.0f, std::round(line / lineShare))); };
    FT_Set_Pixel_Sizes(face, 0, pixels(size));
    Shaped shaped = shape(face, text);
    if (shaped.width > maxWidth && shaped.width > 0) {
        // Width grows about in step with size, so one correction is enough: a 40 pixel line that
        // is 300 wide with 200 allowed is shaped again at 26.7.
        FT_Set_Pixel_Sizes(face, 0, pixels(size * maxWidth / shaped.width));
        shaped = shape(face, text);
    }

    const int ascender = int(std::ceil(float(face->size->metrics.ascender) / 64.0f));
    const int descender = int(std::floor(float(face->size->metrics.descender) / 64.0f));
    TextMask mask;
    mask.width = int(std::ceil(shaped.width)) + 2 * margin;
    mask.height = ascender - descender + 2 * margin;
    mask.baseline = margin + ascender;
    mask.cover.assign(size_t(mask.width) * mask.height, 0.0f);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(shaped.buffer.get(), &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(shaped.buffer.get(), &count);
    float pen = float(margin);
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index, not a character. A glyph that fails to
        // load leaves a gap, as the pen still moves on.
        if (FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int left =
                int(std::lround(pen + float(pos[i].x_offset) / 64.0f)) + face->glyph->bitmap_left;
            // Rows count downwards, while bitmap_top and y_offset count upwards from the baseline,
            // so both are subtracted.
            const int top = mask.baseline - face->glyph->bitmap_top -
                            int(std::lround(float(pos[i].y_offset) / 64.0f));
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const int x = left + int(col), y = top + int(row);
                    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) continue;
                    float& c = mask.cover[size_t(y) * mask.width + x];
                    // Neighbouring glyphs may overlap, so coverage is added and capped at 1.
                    c = std::min(1.0f, c + float(bitmap.buffer[row * bitmap.pitch + col]) / 255.0f);
                }
        }
        pen += float(pos[i].x_advance) / 64.0f;
    }
    return mask;
}

}  // namespace adserver
