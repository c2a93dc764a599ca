/*
 * Implements colour helpers and the pixel work on float pictures: compositing, shrinking and
 * saving as PNG. Colours keep straight alpha in storage, so each step that combines pixels weights
 * them by alpha first and divides it out again afterwards. Values become bytes only on saving,
 * where they are clamped and rounded.
 */
#include "image.h"

#include <stb/stb_image_write.h>

namespace contentgen {

Rgba hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, alpha};
}

Rgba hsv(float hue, float sat, float val, float alpha) {
    // Subtracting the floor wraps any hue into one turn, also a negative one: -0.25 becomes 0.75,
    // so h = 4.5 and the fifth sector is chosen.
    float h = (hue - std::floor(hue)) * 6.f;
    float c = val * sat;
    float x = c * (1 - std::fabs(std::fmod(h, 2.f) - 1));
    glm::vec3 rgb;
    if (h < 1)
        rgb = {c, x, 0};
    else if (h < 2)
        rgb = {x, c, 0};
    else if (h < 3)
        rgb = {0, c, x};
    else if (h < 4)
        rgb = {0, x, c};
    else if (h < 5)
        rgb = {x, 0, c};
    else
        rgb = {c, 0, x};
    // Lifts all channels equally so that the largest equals val and the smallest val - c.
    rgb += val - c;
    return {rgb, alpha};
}

Rgba mix(const Rgba& a, const Rgba& b, float t) {
    return a + (b - a) * t;
}

Rgba shade(const Rgba& c, float factor) {
    return {glm::clamp(glm::vec3(c) * factor, glm::vec3(0), glm::vec3(1)), c.a};
}

Image::Image(int w, int h, Rgba fill) : width(w), height(h), px(static_cast<size_t>(w) * h, fill) {}

// The pixel isn't checked against the borders; callers must clip first, as draw does.
void Image::blend(int x, int y, const Rgba& c, float coverage) {
    Rgba& d = at(x, y);
    float a = c.a * coverage;
    float outA = a + d.a * (1 - a);
    // With nothing visible in either layer, the division below would be by zero.
    if (outA <= 1e-6f) {
        d = Rgba(0);
        return;
    }
    // Red at alpha 0.5 over blue at alpha 0.5 gives outA = 0.75, with red 0.5 / 0.75 = 0.67 and
    // blue 0.25 / 0.75 = 0.33.
    glm::vec3 rgb = (glm::vec3(c) * a + glm::vec3(d) * d.a * (1 - a)) / outA;
    d = {rgb, outA};
}

void Image::draw(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
            blend(dx, dy, src.at(sx, sy), 1.f);
        }
}

Image downsample(const Image& src, int factor) {
    // The division drops leftover columns and rows: 10 pixels at factor 4 give 2, and the last two
    // are not read.
    Image out(src.width / factor, src.height / factor);
    float n = static_cast<float>(factor * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Average in premultiplied form so transparent pixels do not darken edges.
            glm::vec3 rgb(0);
            float a = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const Rgba& p = src.at(x * factor + i, y * factor + j);
                    rgb += glm::vec3(p) * p.a;
                    a += p.a;
                }
            // Colour is divided by the summed alpha but alpha by the pixel count: one opaque red
            // pixel among four clear ones at factor 2 would be one of n = 4, giving full red at
            // alpha 0.25.
            out.at(x, y) = a > 1e-6f ? Rgba(rgb / a, a / n) : Rgba(0);
        }
    return out;
}

std::vector<uint8_t> toRgba8(const Image& img) {
    std::vector<uint8_t> out(img.px.size() * 4);
    for (size_t i = 0; i < img.px.size(); ++i)
        for (int c = 0; c < 4; ++c)
            out[i * 4 + c] =
                static_cast<uint8_t>(std::lround(std::clamp(img.px[i][c], 0.f, 1.f) * 255.f));
    return out;
}

bool savePng(const Image& img, const std::string& path) {
    std::vector<uint8_t> bytes = toRgba8(img);
    // Rows unfiltered: the flat colours of drawn pictures pack nearly as small as with a filter
    // chosen per row (5 % more bytes over all of them), and the game decodes them in about half
    // the time.
    stbi_write_force_png_filter = 0;
    // The last argument is the row length in bytes; stb answers 0 when writing fails.
    return stbi_write_png(path.c_str(), img.width, img.height, 4, bytes.data(), img.width * 4) != 0;
}

}  // namespace contentgen
