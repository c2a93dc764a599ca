#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size. The same type serves
// viewport rectangles (0..1 from the bottom left) and GUI rectangles (pixels from the top left).
#include <string>

#include <glm/glm.hpp>

#include "engine/core/reflection.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Min edges inclusive, max edges exclusive, so that tiled rectangles never share a point.
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax();
    }
};

namespace codec {
bool readFloats(const FieldReader& r, float* out, size_t n, std::string& error);
std::string printFloats(const float* v, size_t n);
}  // namespace codec

// Written as [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static bool read(Rect& v, const FieldReader& r, std::string& error) {
        float f[4];
        if (!codec::readFloats(r, f, 4, error)) return false;
        v = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static std::string print(const Rect& v) {
        const float f[4] = {v.x, v.y, v.width, v.height};
        return codec::printFloats(f, 4);
    }
};

}  // namespace eng
