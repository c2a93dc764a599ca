#pragma once
// RGBA pictures in float channels (straight alpha), top row first as PNG files hold them, with
// anti-aliased painting of shapes given as signed distances in pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace contentgen {

using Rgba = glm::vec4;

Rgba hex(uint32_t rgb, float alpha = 1.f);
Rgba hsv(float hue, float sat, float val, float alpha = 1.f);  // hue in turns (0..1)
Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba shade(const Rgba& c, float factor);  // scales rgb, keeps alpha

struct Image {
    int width = 0, height = 0;
    std::vector<Rgba> px;

    Image(int w, int h, Rgba fill = Rgba(0));
    Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
    const Rgba& at(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
    // Composites `c` over the pixel with its alpha scaled by `coverage`.
    void blend(int x, int y, const Rgba& c, float coverage);
    // Draws `src` with its top left at (x, y), composited over.
    void draw(const Image& src, int x, int y);
};

// Paints where sdf(p) < 0 inside the box [lo, hi]; p is the pixel centre, colour(p) its colour.
template <class Sdf, class Colour>
void paintWith(Image& img, glm::vec2 lo, glm::vec2 hi, Sdf sdf, Colour colour) {
    int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1);
    int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1);
    int x1 = std::min(img.width - 1, static_cast<int>(std::ceil(hi.x)) + 1);
    int y1 = std::min(img.height - 1, static_cast<int>(std::ceil(hi.y)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            glm::vec2 p(x + 0.5f, y + 0.5f);
            float cover = std::clamp(0.5f - sdf(p), 0.f, 1.f);
            if (cover > 0) img.blend(x, y, colour(p), cover);
        }
}

template <class Sdf>
void paint(Image& img, glm::vec2 lo, glm::vec2 hi, Sdf sdf, const Rgba& c) {
    paintWith(img, lo, hi, sdf, [&](glm::vec2) { return c; });
}

// Paints a shape centred at `centre` with reach `radius`, repeated one width left and right
// so that pictures wrapped around a body join without a seam.
template <class LocalSdf>
void paintWrapped(Image& img, glm::vec2 centre, float radius, LocalSdf sdf, const Rgba& c) {
    for (int k = -1; k <= 1; ++k) {
        glm::vec2 o = centre + glm::vec2(static_cast<float>(k * img.width), 0.f);
        if (o.x + radius < 0 || o.x - radius > img.width) continue;
        paint(
            img, o - radius, o + radius, [&](glm::vec2 p) { return sdf(p - o); }, c);
    }
}

Image downsample(const Image& src, int factor);
// Straight 8-bit RGBA, top row first.
std::vector<uint8_t> toRgba8(const Image& img);
bool savePng(const Image& img, const std::string& path);

}  // namespace contentgen
