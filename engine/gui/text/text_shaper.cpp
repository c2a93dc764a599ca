/*
 * Shapes text with HarfBuzz, one run at a time. splitRuns() cuts the text into runs, each is
 * shaped in a single reused buffer, and the glyphs are copied out with their positions scaled to
 * pixels. Runs come back in the order splitRuns() gave them; putting them in visual order is left
 * to the layout. Because the buffer is shared, calls on one shaper must not overlap.
 */
#include "engine/gui/text/text_shaper.h"

#include "engine/core/log.h"
#include "engine/gui/text/font_face.h"

namespace eng {

struct TextShaper::Impl {
    FontLibrary& fonts;
    hb_buffer_t* buffer = hb_buffer_create();  // reused: shaping allocates nothing once warm

    explicit Impl(FontLibrary& f) : fonts(f) {}
    ~Impl() { hb_buffer_destroy(buffer); }
};

TextShaper::TextShaper(FontLibrary& fonts) : impl_(std::make_unique<Impl>(fonts)) {}

TextShaper::~TextShaper() = default;

std::vector<GlyphRun> TextShaper::shape(std::string_view utf8, float pixelSize) {
    std::vector<GlyphRun> out;
    hb_buffer_t* buf = impl_->buffer;
    for (const TextRun& run : impl_->fonts.splitRuns(utf8)) {
        FontFace* face = impl_->fonts.face(run.font);
        // Text of a run without a face yields no glyphs, and the other runs are still shaped.
        if (!face) continue;
        // Clearing also resets direction, script and language, so they are set again for each run.
        hb_buffer_clear_contents(buf);
        // The whole paragraph goes in as context so that joining and marks at run edges
        // shape as they would in one piece; clusters are byte offsets into `utf8`.
        hb_buffer_add_utf8(buf, utf8.data(), static_cast<int>(utf8.size()), run.begin,
                           static_cast<int>(run.end - run.begin));
        hb_buffer_set_direction(
            buf, run.direction == TextDirection::RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buf, static_cast<hb_script_t>(run.script));
        hb_buffer_set_language(buf, hb_language_get_default());
        hb_shape(face->hbFont, buf, nullptr, 0);
        if (!hb_buffer_allocation_successful(buf)) {
            log::warning("text: out of memory while shaping; a run is left out");
            continue;
        }
        unsigned count = 0;
        // Both arrays belong to the buffer and last only until it changes, so the glyphs are
        // copied before the next run.
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        // Converts font units to pixels: at 1000 units per em and size 16, an advance of 500
        // becomes 8.
        const float scale = pixelSize / face->unitsPerEm;
        GlyphRun shaped{run, {}};
        shaped.glyphs.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            // After shaping, codepoint holds a glyph index of the run's font, no longer a
            // character.
            shaped.glyphs.push_back({info[i].codepoint, run.font, pos[i].x_advance * scale,
                                     pos[i].y_advance * scale, pos[i].x_offset * scale,
                                     pos[i].y_offset * scale, info[i].cluster});
        }
        out.push_back(std::move(shaped));
    }
    return out;
}

}  // namespace eng
