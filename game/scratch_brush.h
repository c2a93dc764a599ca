#pragma once
// The scratch brush and the stroke walk, as plain functions over a foil's RGBA8 pixels.
// Pixel (0, 0) is the bottom left, rows run upwards (the texture's own layout).
#include <algorithm>
#include <span>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace qv::scratch {

// The brush square of side `brushSize` around q, clipped to a width x height texture.
// Its start is raised to 0 where negative (the side then ends at q + brushSize / 2) and its end
// is cut at the texture border; coordinates are truncated to integers.
eng::PixelRect brushRect(glm::vec2 q, int brushSize, int width, int height);

// The literal stamp: clears every pixel of the clipped brush square to (0, 0, 0, 0).
eng::PixelRect stamp(std::span<eng::Color32> pixels, int width, int height, glm::vec2 q,
                     int brushSize);

// The stroke walk between two samples. Calls `stampAt` at every pixel step from the start
// towards p, stopping 2 pixels short of p; the first sample of a stroke and moves of 2 pixels or
// less stamp nothing and keep `oldPosition`. A path longer than `maxCycles` pixels is walked in
// longer steps, at most `maxStride` pixels, so a fast finger (or a slow device's long frames)
// still clears all of its way with at most `maxCycles` stamps; the caller passes half its brush,
// so the stamps overlap. A path longer than `maxCycles` x `maxStride`, a jump rather than a
// stroke (as across the texture's seam), restarts at p. With `maxStride` 1 a path longer than
// `maxCycles` restarts at p.
template <class StampAt>
void walkStroke(glm::vec2& oldPosition, glm::vec2 p, bool strokeBegan, int maxCycles, int maxStride,
                StampAt&& stampAt);

// Logs the too-long-stroke warning (kept out of line so the walk stays a header template).
void warnTooManyCycles();

template <class StampAt>
void walkStroke(glm::vec2& oldPosition, glm::vec2 p, bool strokeBegan, int maxCycles, int maxStride,
                StampAt&& stampAt) {
    if (strokeBegan) oldPosition = p;
    glm::vec2 walk = oldPosition;
    float length = glm::distance(walk, p);
    const float cycles = static_cast<float>(std::max(maxCycles, 1));
    const float stride = std::max(1.f, length / cycles);
    if (stride > static_cast<float>(std::max(maxStride, 1))) {
        oldPosition = p;
        warnTooManyCycles();
        return;
    }
    const glm::vec2 step = length > 0 ? (p - walk) / length * stride : glm::vec2(0);
    int counter = 0;
    for (float left = length; left > 2.f; left -= stride) {
        oldPosition = p;
        stampAt(walk);
        walk += step;
        if (++counter > maxCycles) {
            warnTooManyCycles();
            break;
        }
    }
}

}  // namespace qv::scratch
