#pragma once
// The scratch brush and the stroke walk, as plain functions over a foil's RGBA8 pixels.
// Pixel (0, 0) is the bottom left, rows run upwards (the texture's own layout).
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
// less stamp nothing and keep `oldPosition`. A path longer than `maxCycles` restarts at p.
template <class StampAt>
void walkStroke(glm::vec2& oldPosition, glm::vec2 p, bool strokeBegan, int maxCycles,
                StampAt&& stampAt);

// Logs the too-long-stroke warning (kept out of line so the walk stays a header template).
void warnTooManyCycles();

template <class StampAt>
void walkStroke(glm::vec2& oldPosition, glm::vec2 p, bool strokeBegan, int maxCycles,
                StampAt&& stampAt) {
    if (strokeBegan) oldPosition = p;
    glm::vec2 walk = oldPosition;
    float length = glm::distance(walk, p);
    if (length > static_cast<float>(maxCycles)) {
        oldPosition = p;
        warnTooManyCycles();
        return;
    }
    glm::vec2 step = length > 0 ? (p - walk) / length : glm::vec2(0);
    int counter = 0;
    while (glm::distance(walk, p) > 2.f) {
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
