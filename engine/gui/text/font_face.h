#pragma once
// Internal to engine/gui/text: one opened font file as FreeType and HarfBuzz see it. Only the
// module's own .cpp files include this header.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace eng {

struct FontFace {
    FT_Face ftFace = nullptr;
    hb_font_t* hbFont = nullptr;  // scaled to font units: positions are multiplied by size / upem
    float unitsPerEm = 1000;
};

}  // namespace eng
