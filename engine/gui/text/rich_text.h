#pragma once
// Rich-text markup of labels: <color=#rgb>, #rgba, #rrggbb and #rrggbbaa, closed by </color>,
// nested. <b>, </b>, <i> and </i> are removed and otherwise ignored (text is drawn in the
// regular face). Any other tag, a malformed colour or an unmatched </color> stays as text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace eng {

struct RichText {
    std::string plain;                   // the text without tags
    std::vector<uint32_t> sourceOffset;  // per byte of `plain` (+1 for the end): offset in source
    std::vector<uint16_t> colorIndex;    // per byte of `plain`: 0 = base colour, else palette[i-1]
    std::vector<Color> palette;          // colours named by tags
};

// Splits markup into plain text and per-byte colours; `markup` off keeps every tag as text.
RichText parseRichText(std::string_view source, bool markup = true);

}  // namespace eng
