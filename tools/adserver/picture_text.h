// One line of text for the promoted apps' pictures: shaped by HarfBuzz and rasterised by
// FreeType from the system's Noto Sans Bold (the package fonts-noto-core).
#pragma once

#include <string_view>
#include <vector>

namespace adserver {

// Coverage from 0 to 1, row by row; `baseline` is the row of the text's baseline. Empty, with
// a line on the error stream, when the font cannot be read.
struct TextMask {
    int width = 0, height = 0, baseline = 0;
    std::vector<float> cover;
    float at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : cover[size_t(y) * width + x];
    }
};

// `text` with a line height of `size` pixels, made smaller where it would be wider than
// `maxWidth`; `margin` empty pixels on every side leave room for an outline.
TextMask textMask(std::string_view text, float size, float maxWidth, int margin);

}  // namespace adserver
