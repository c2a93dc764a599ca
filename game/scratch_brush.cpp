/*
 * Turns a brush centre into a clipped pixel rectangle and clears that rectangle in a row-by-row
 * pixel array, handing it back to the caller.
 */
#include "game/scratch_brush.h"

#include <algorithm>

#include "engine/core/log.h"

namespace qv::scratch {

eng::PixelRect brushRect(glm::vec2 q, int brushSize, int width, int height) {
    const int half = brushSize / 2;
    int x = static_cast<int>(q.x - static_cast<float>(half));
    int y = static_cast<int>(q.y - static_cast<float>(half));
    int w = brushSize, h = brushSize;
    if (x < 0) {
        x = 0;
        // A brush of 30 at q.x = 5 would start at -10, so x becomes 0 and w becomes 5 + 15 = 20.
        w = static_cast<int>(q.x + static_cast<float>(half));
    }
    if (y < 0) {
        y = 0;
        h = static_cast<int>(q.y + static_cast<float>(half));
    }
    w = std::min(w, width - x);
    h = std::min(h, height - y);
    // A brush wholly past a border ends up with a side of zero or less; the empty rectangle then
    // gives stamp no rows to clear.
    if (w <= 0 || h <= 0) return {};
    return {x, y, w, h};
}

eng::PixelRect stamp(std::span<eng::Color32> pixels, int width, int height, glm::vec2 q,
                     int brushSize) {
    eng::PixelRect r = brushRect(q, brushSize, width, height);
    for (int row = r.y; row < r.y + r.h; ++row) {
        auto first = pixels.begin() + static_cast<ptrdiff_t>(row) * width + r.x;
        std::fill(first, first + r.w, eng::Color32{0, 0, 0, 0});
    }
    return r;
}

void warnTooManyCycles() {
    eng::log::warning("The interpolation is taking too much cycles");
}

}  // namespace qv::scratch
