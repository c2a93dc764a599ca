/*
 * Draws the promoted apps' pictures in code and encodes them as PNG bytes. Each picture function
 * creates a Canvas, paints layers from back to front and ends with png(), so the order of its
 * calls decides what covers what. The layers are mostly shape functions that return a pixel
 * distance, negative inside, which fillShaded turns into soft-edged coverage. pictures() runs
 * makePictures once, which starts a job for each picture and collects the results by key.
 * preAdLayout supplies the boxes that preAd draws into, so the published layout and the drawing
 * stay in step.
 */
#include "pictures.h"

#include "catalogue.h"
#include "picture_text.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <random>
#include <utility>

namespace adserver {
namespace {

// Channels run from 0 to 255, unlike the canvas alpha, which runs from 0 to 1.
struct Rgb {
    float r, g, b;
};

Rgb rgb(Colour c) {
    return {float(c.r), float(c.g), float(c.b)};
}
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kCream{255, 248, 228};

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Float RGBA canvas; shapes are signed-distance functions so every edge comes out anti-aliased.
class Canvas {
public:
    // An opaque canvas starts black with alpha 1; otherwise pixels stay transparent until
    // something is drawn on them.
    Canvas(int w, int h, bool opaque) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.0f) {
        if (opaque)
            for (size_t i = 3; i < px_.size(); i += 4) px_[i] = 1.0f;
    }
    int width() const { return w_; }
    int height() const { return h_; }

    // Overwrites every pixel, alpha included, so it belongs before the other layers.
    void shadeAll(const std::function<Rgb(float, float)>& shade) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float* p = at(x, y);
                const Rgb c = shade(x + 0.5f, y + 0.5f);
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 1.0f;
            }
    }

    // Paints the shape inside the given box only: a box smaller than the shape cuts it off. The
    // box is widened by a pixel for the soft edge and clipped to the canvas, so shapes may hang
    // over the border.
    template <class Sdf, class Shade>
    void fillShaded(float x0, float y0, float x1, float y1, Sdf sdf, Shade shade,
                    float opacity = 1.0f) {
        const int ix0 = std::max(0, int(std::floor(x0)) - 1),
                  iy0 = std::max(0, int(std::floor(y0)) - 1);
        const int ix1 = std::min(w_, int(std::ceil(x1)) + 1),
                  iy1 = std::min(h_, int(std::ceil(y1)) + 1);
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                const float fx = x + 0.5f, fy = y + 0.5f;
                // Sampled at the pixel's centre: a distance of 0 covers half the pixel, -0.5 or
                // less all of it, 0.5 or more nothing. A shape function must therefore return
                // pixels, or its edges turn blurred or jagged.
                const float cover = clamp01(0.5f - sdf(fx, fy)) * opacity;
                // The test for positive cover also protects blend, which divides by the resulting
                // alpha.
                if (cover > 0.0f) blend(at(x, y), shade(fx, fy), cover);
            }
    }
    template <class Sdf>
    void fill(float x0, float y0, float x1, float y1, Sdf sdf, Rgb c, float opacity = 1.0f) {
        fillShaded(
            x0, y0, x1, y1, sdf, [c](float, float) { return c; }, opacity);
    }

    std::vector<unsigned char> png() const {
        // Alpha is written only when some pixel needs it, so a fully painted picture has three
        // bytes per pixel.
        const int comp = opaque() ? 3 : 4;
        std::vector<unsigned char> bytes(size_t(w_) * h_ * comp);
        for (size_t i = 0, o = 0; i < px_.size(); i += 4)
            for (int c = 0; c < comp; ++c)
                bytes[o++] = static_cast<unsigned char>(std::lround(
                    c == 3 ? px_[i + 3] * 255.0f : std::clamp(px_[i + c], 0.0f, 255.0f)));
        std::vector<unsigned char> out;
        // The writer hands over its output through this callback, which appends each piece to
        // `out`.
        stbi_write_png_to_func(
            [](void* ctx, void* data, int size) {
                auto* v = static_cast<std::vector<unsigned char>*>(ctx);
                v->insert(v->end(), static_cast<unsigned char*>(data),
                          static_cast<unsigned char*>(data) + size);
            },
            &out, w_, h_, comp, bytes.data(), w_ * comp);
        return out;
    }

private:
    float* at(int x, int y) { return &px_[(size_t(y) * w_ + x) * 4]; }
    bool opaque() const {
        for (size_t i = 3; i < px_.size(); i += 4)
            if (px_[i] < 1.0f) return false;
        return true;
    }
    static void blend(float* p, Rgb c, float a) {
        // Colours are kept premultiplied-free: a transparent pixel takes the colour directly.
        const float keep = p[3] * (1.0f - a);
        const float outA = a + keep;
        p[0] = (c.r * a + p[0] * keep) / outA;
        p[1] = (c.g * a + p[1] * keep) / outA;
        p[2] = (c.b * a + p[2] * keep) / outA;
        p[3] = outA;
    }

    int w_, h_;
    std::vector<float> px_;
};

auto circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
// hw and hh are half sizes measured to the outer edge, with the corner radius r inside them. The
// first term measures outside the corners, the second goes negative inside.
auto roundRect(float cx, float cy, float hw, float hh, float r) {
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
               std::min(std::max(qx, qy), 0.0f) - r;
    };
}
// Wider at the bottom, like a real egg.
auto egg(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        const float dy = (y - cy) / ry;
        // The horizontal scale runs from 0.84 of rx at the top to 1.16 at the bottom. Multiplying
        // by the smaller radius below turns the relative distance back into roughly pixels, as
        // fillShaded needs.
        const float rxHere = rx * (1.0f + 0.16f * std::clamp(dy, -1.0f, 1.0f));
        return (std::hypot((x - cx) / rxHere, dy) - 1.0f) * std::min(rx, ry);
    };
}
// Play symbol: a triangle pointing right, as the largest of its three edge distances.
auto playTriangle(float cx, float cy, float size) {
    const float ax = cx - size * 0.4f, ay = cy - size * 0.5f, by = cy + size * 0.5f;
    // nx and ny form a unit normal, which keeps the slanted edges' distances in pixels. With size
    // 100 the left edge lies 40 left of cx and the tip 50 right of it.
    const float len = std::hypot(0.5f, 0.9f), nx = 0.5f / len, ny = 0.9f / len;
    return [=](float x, float y) {
        const float left = ax - x;
        const float upper = (x - ax) * nx - (y - ay) * ny;
        const float lower = (x - ax) * nx + (y - by) * ny;
        return std::max({left, upper, lower});
    };
}

// Layers from back to front: shadow, outline, body, zigzag band, spots, highlight. All measures
// derive from ry, so the same egg works at 19 pixels in the banner and above 100 in a pre-ad. The
// seed moves only the spots.
void decoratedEgg(Canvas& c, float cx, float cy, float ry, const PromotedApp& app, unsigned seed) {
    const float rx = ry * 0.76f;
    const float outline = std::max(2.0f, ry * 0.045f);
    c.fill(cx - rx * 1.3f, cy - ry * 1.3f, cx + rx * 1.3f, cy + ry * 1.3f,
           egg(cx + ry * 0.06f, cy + ry * 0.08f, rx, ry), rgb(app.dark), 0.25f);
    c.fill(cx - rx * 1.2f, cy - ry * 1.1f, cx + rx * 1.2f, cy + ry * 1.1f,
           egg(cx, cy, rx + outline, ry + outline), rgb(app.dark));
    const auto body = egg(cx, cy, rx, ry);
    c.fillShaded(
        cx - rx * 1.2f, cy - ry * 1.1f, cx + rx * 1.2f, cy + ry * 1.1f, body, [&](float, float y) {
            // Plain cream down to half of ry above the centre, then tinted gradually until half of
            // ry below it.
            return mix(kCream, mix(kCream, rgb(app.light), 0.5f), clamp01((y - cy) / ry + 0.5f));
        });
    // Zigzag band across the middle, clipped to the egg.
    const float bandY = cy + ry * 0.12f, amp = ry * 0.12f, period = rx * 0.5f, half = ry * 0.09f;
    c.fill(
        cx - rx * 1.2f, bandY - amp - half - 2, cx + rx * 1.2f, bandY + amp + half + 2,
        [&](float x, float y) {
            const float t = std::fmod(std::abs(x - cx) / period, 1.0f);
            // Over one period t runs from 0 to 1 and the line goes from bandY + amp up to bandY -
            // amp at t = 0.5 and back. Taking abs(x - cx) mirrors it about the egg's axis.
            const float zig = bandY + amp * (std::abs(t * 2.0f - 1.0f) * 2.0f - 1.0f);
            // max() of two distances keeps only what lies inside both shapes. The vertical gap
            // overstates the distance to a slanted line, so 0.8 scales it down.
            return std::max(body(x, y), (std::abs(y - zig) - half) * 0.8f);
        },
        rgb(app.accent));
    // A fixed seed repeats the same spots on each build with the same standard library. The draws
    // come in a fixed order, so an added draw changes all the spots after it.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 7; ++i) {
        // Spots sit in the upper part, between 0.25 and 0.75 of ry above the centre, and the
        // body's distance trims those that reach over the rim.
        const float sx = cx + u(rng) * rx * 0.6f,
                    sy = cy - ry * 0.25f - std::abs(u(rng)) * ry * 0.5f;
        const float r = ry * (0.06f + 0.04f * std::abs(u(rng)));
        c.fill(
            sx - r, sy - r, sx + r, sy + r,
            [&](float x, float y) { return std::max(body(x, y), circle(sx, sy, r)(x, y)); },
            i % 2 ? rgb(app.dark) : rgb(app.accent));
    }
    const float hx = cx - rx * 0.4f, hy = cy - ry * 0.45f;
    c.fill(
        hx - rx * 0.2f, hy - ry * 0.3f, hx + rx * 0.2f, hy + ry * 0.3f,
        [&](float x, float y) {
            // An ellipse made like the egg: the relative distance is scaled by its smaller radius
            // to give pixels.
            return (std::hypot((x - hx) / (rx * 0.12f), (y - hy) / (ry * 0.22f)) - 1.0f) * rx *
                   0.12f;
        },
        kWhite, 0.6f);
}

// Scatters half-transparent dots over the whole canvas, cycling through four colours. It must run
// before the main figures, or the dots land on top of them.
void confetti(Canvas& c, const PromotedApp& app, unsigned seed, int count, float minR, float maxR) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> ux(0.0f, float(c.width())), uy(0.0f, float(c.height())),
        ur(minR, maxR);
    const Rgb colours[] = {rgb(app.accent), kWhite, rgb(app.dark), rgb(app.light)};
    for (int i = 0; i < count; ++i) {
        const float x = ux(rng), y = uy(rng), r = ur(rng);
        c.fill(x - r, y - r, x + r, y + r, circle(x, y, r), colours[i % 4], 0.7f);
    }
}

void playButton(Canvas& c, float cx, float cy, float hw, float hh, const PromotedApp& app) {
    const float r = hh * 0.9f;
    // The box reaches 8 pixels further right and down to hold the shifted shadow: with hh 38 it
    // moves down by 5.7.
    c.fill(cx - hw, cy - hh, cx + hw + 8, cy + hh + 8,
           roundRect(cx + hh * 0.12f, cy + hh * 0.15f, hw, hh, r), rgb(app.dark), 0.35f);
    c.fillShaded(cx - hw, cy - hh, cx + hw, cy + hh, roundRect(cx, cy, hw, hh, r),
                 [&](float, float y) {
                     return mix(kWhite, mix(kWhite, rgb(app.accent), 0.35f),
                                clamp01((y - cy + hh) / (2 * hh)));
                 });
    c.fill(cx - hh, cy - hh, cx + hh, cy + hh, playTriangle(cx + hh * 0.1f, cy, hh * 1.1f),
           rgb(app.dark));
}

void sunRays(Canvas& c, const PromotedApp& app, float cx, float cy, bool lightToDark) {
    const float h = float(c.height());
    c.shadeAll([&](float x, float y) {
        const Rgb base = lightToDark ? mix(rgb(app.light), rgb(app.dark), y / h)
                                     : mix(rgb(app.dark), rgb(app.light), y / h);
        // The factor 14 gives fourteen rays around (cx, cy). It has to be a whole number, or the
        // pattern would jump where atan2 wraps from pi to -pi.
        const float ray = 0.5f + 0.5f * std::cos(std::atan2(y - cy, x - cx) * 14.0f);
        return mix(base, kWhite, 0.14f * ray);
    });
}

// The game's own buttons: a round, glossy face in a dark ink ring with a white symbol.
constexpr Rgb kInk{43, 33, 64};
constexpr Rgb kGameGreen{56, 176, 0};
constexpr Rgb kAdYellow{255, 212, 59};

// Scales brightness: 1.25 takes a channel of 176 to 220, and results stop at 255.
Rgb shade(Rgb c, float f) {
    return {std::min(255.0f, c.r * f), std::min(255.0f, c.g * f), std::min(255.0f, c.b * f)};
}

// A line of text in `colour`, ringed by `outline` pixels of ink, centred on (cx, cy).
void text(Canvas& c, std::string_view line, float cx, float cy, float size, float maxWidth,
          Rgb colour, float outline) {
    // The ring needs `outline` empty pixels around the letters, plus one spare: an outline of 4.5
    // gives a margin of 6.
    const int margin = int(std::ceil(outline)) + 1;
    const TextMask mask = textMask(line, size, maxWidth, margin);
    // No mask means the font could not be opened; the picture is then drawn without its text.
    if (mask.cover.empty()) return;
    // Whole-pixel origins line the mask's cells up with canvas pixels, so the letters are not
    // resampled.
    const float x0 = std::round(cx - mask.width / 2.0f), y0 = std::round(cy - mask.height / 2.0f);
    auto cover = [&](float x, float y) { return mask.at(int(x - x0), int(y - y0)); };
    auto ring = [&](float x, float y) {
        // The strongest coverage within a disc of radius `outline` thickens the letters evenly. It
        // costs (2r + 1) squared steps per pixel, 121 for an outline of 4.5, which is acceptable
        // for short lines.
        float most = 0;
        const int r = int(std::ceil(outline));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (float(dx * dx + dy * dy) <= outline * outline)
                    most = std::max(most, cover(x + dx, y + dy));
        return most;
    };
    const float x1 = x0 + mask.width, y1 = y0 + mask.height;
    // Coverage as a signed distance of half a pixel: 1 inside, 0 outside.
    if (outline > 0)
        c.fill(
            x0, y0, x1, y1, [&](float x, float y) { return 0.5f - ring(x, y); }, kInk);
    // Painted after the ring, which also covers the area under the letters.
    c.fill(
        x0, y0, x1, y1, [&](float x, float y) { return 0.5f - cover(x, y); }, colour);
}

// The "Ad" mark: ink letters on a yellow tag.
void adMark(Canvas& c, Box b) {
    const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2, hw = (b.x1 - b.x0) / 2,
                hh = (b.y1 - b.y0) / 2;
    c.fill(b.x0, b.y0, b.x1, b.y1, roundRect(cx, cy, hw, hh, hh * 0.4f), kInk);
    // The smaller tag leaves a 3 pixel ink border, so a box has to be clearly more than 6 pixels
    // in each direction.
    c.fill(b.x0, b.y0, b.x1, b.y1, roundRect(cx, cy, hw - 3, hh - 3, hh * 0.3f), kAdYellow);
    text(c, "Ad", cx, cy, hh * 1.5f, hw * 1.6f, kInk, 0);
}

// The game's round play button: shadow, ink ring, green face lit from above, a soft white
// ring and gloss, and a white triangle outlined in ink.
void gamePlayButton(Canvas& c, Box b) {
    // The radius comes from the width alone, so the box should be square, as preAdLayout makes it.
    const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2, r = (b.x1 - b.x0) / 2;
    c.fill(b.x0, b.y0, b.x1, b.y1 + r * 0.1f, circle(cx, cy + r * 0.05f, r), {0, 0, 0}, 0.25f);
    c.fill(b.x0, b.y0, b.x1, b.y1, circle(cx, cy, r * 0.95f), kInk);
    c.fillShaded(b.x0, b.y0, b.x1, b.y1, circle(cx, cy, r * 0.88f), [&](float, float y) {
        return mix(shade(kGameGreen, 1.25f), shade(kGameGreen, 0.8f),
                   clamp01((y - b.y0) / (2 * r)));
    });
    c.fill(
        b.x0, b.y0, b.x1, b.y1,
        [&](float x, float y) {
            // The distance to a circle line, less half the line's thickness, gives a ring: here
            // centred at 0.83 r and 0.05 r thick.
            return std::abs(std::hypot(x - cx, y - cy) - r * 0.83f) - r * 0.025f;
        },
        kWhite, 0.5f);
    c.fill(
        b.x0, b.y0, b.x1, cy,
        [&](float x, float y) {
            return (std::hypot((x - cx) / (r * 0.55f), (y - (cy - r * 0.45f)) / (r * 0.25f)) - 1) *
                   r * 0.25f;
        },
        kWhite, 0.3f);
    const auto triangle = playTriangle(cx + r * 0.08f, cy, r * 0.8f);
    // Subtracting from a distance grows the shape, here by 0.05 r on each edge; the white triangle
    // on top leaves that rim as its outline.
    c.fill(
        b.x0, b.y0, b.x1, b.y1, [&](float x, float y) { return triangle(x, y) - r * 0.05f; }, kInk);
    c.fill(b.x0, b.y0, b.x1, b.y1, triangle, kWhite);
}

// A pale panel over the continue area, so that the two areas read apart.
void nextPanel(Canvas& c, Box area) {
    const float inset = 10, cx = (area.x0 + area.x1) / 2, cy = (area.y0 + area.y1) / 2;
    const float hw = (area.x1 - area.x0) / 2 - inset, hh = (area.y1 - area.y0) / 2 - inset;
    c.fill(area.x0, area.y0, area.x1, area.y1, roundRect(cx, cy, hw, hh, 24), kWhite, 0.45f);
}

// Picture rows of the pre-ad's tap areas on a portrait picture (the app lays them out from the
// picture's scale): the click-through ends at row 415, "continue" starts there.
constexpr float kClickThroughEnd = 415;

// The pre-ad and post-ad picture, drawn to the app's tap areas (preAdLayout).
std::vector<unsigned char> preAd(const PromotedApp& app, int w, int h, unsigned seed) {
    Canvas c(w, h, true);
    const PreAdLayout l = preAdLayout(w, h);
    const float ex = (l.egg.x0 + l.egg.x1) / 2, ey = (l.egg.y0 + l.egg.y1) / 2,
                ry = (l.egg.y1 - l.egg.y0) / 2;
    sunRays(c, app, ex, ey, true);
    confetti(c, app, seed, 40, std::min(w, h) * 0.01f, std::min(w, h) * 0.035f);
    // Dividing by 1.1 leaves room in the layout's box for outline and shadow: a half height of
    // 124.5 gives an egg of 113.2, whose shadow ends at about 122. The seed differs from the
    // confetti's so that both do not use the same random numbers.
    decoratedEgg(c, ex, ey, ry / 1.1f, app, seed + 1);
    const float nameSize = (l.name.y1 - l.name.y0) * 0.8f;
    text(c, app.name, (l.name.x0 + l.name.x1) / 2, (l.name.y0 + l.name.y1) / 2, nameSize,
         l.name.x1 - l.name.x0 - 12, kWhite, nameSize * 0.08f);
    adMark(c, l.adMark);
    nextPanel(c, l.next);
    gamePlayButton(c, l.playButton);
    return c.png();
}

// Shows the app's egg on a large disc, three small catalogue eggs and a play button. In portrait
// the small eggs form a row below the disc; in landscape they form a column to its right, above
// the button.
std::vector<unsigned char> interstitial(const PromotedApp& app, int w, int h, unsigned seed) {
    Canvas c(w, h, true);
    const bool portrait = h > w;
    const float m = float(std::min(w, h));
    c.shadeAll([&](float, float y) { return mix(rgb(app.dark), rgb(app.light), y / h); });
    for (float y = m * 0.06f; y < h; y += m * 0.12f)
        for (float x = m * 0.06f; x < w; x += m * 0.12f)
            c.fill(x - 12, y - 12, x + 12, y + 12, circle(x, y, m * 0.025f), kWhite, 0.2f);
    const float sx = portrait ? w * 0.5f : w * 0.36f, sy = portrait ? h * 0.38f : h * 0.5f,
                sr = m * 0.38f;
    c.fill(sx - sr - 10, sy - sr - 10, sx + sr + 10, sy + sr + 10, circle(sx, sy, sr + m * 0.025f),
           rgb(app.accent));
    c.fill(sx - sr, sy - sr, sx + sr, sy + sr, circle(sx, sy, sr), kWhite);
    decoratedEgg(c, sx, sy, sr * 0.75f, app, seed);
    for (int i = 0; i < 3; ++i) {
        // The seed also serves as an offset into the catalogue, wrapping at its end, so changing
        // it changes which apps appear as well as the spots.
        const PromotedApp& other = kCatalogue[(i + seed) % kCatalogue.size()];
        const float ox = portrait ? w * (0.25f + 0.25f * i) : w * 0.78f,
                    oy = portrait ? h * 0.78f : h * (0.22f + 0.22f * i);
        decoratedEgg(c, ox, oy, m * 0.08f, other, seed + 10 + i);
    }
    if (portrait)
        playButton(c, w * 0.5f, h * 0.92f, w * 0.22f, h * 0.04f, app);
    else
        playButton(c, w * 0.78f, h * 0.88f, w * 0.1f, h * 0.07f, app);
    return c.png();
}

// The server banner at its design size, 320 x 50: the app draws it scaled from that size.
std::vector<unsigned char> banner(const PromotedApp& app, unsigned seed) {
    Canvas c(320, 50, true);
    c.shadeAll([&](float x, float) { return mix(rgb(app.light), rgb(app.dark), x / 320.0f); });
    confetti(c, app, seed, 18, 1.5f, 4.5f);
    decoratedEgg(c, 30, 25, 19, app, seed);
    for (int i = 0; i < 3; ++i) {
        const float cx = 85 + i * 55.0f;
        c.fill(cx - 14, 10, cx + 14, 40, circle(cx, 25, 13), i == 1 ? rgb(app.accent) : kWhite,
               0.85f);
    }
    playButton(c, 280, 25, 30, 15, app);
    return c.png();
}

// App spot icons and shop spot pictures are 128 x 128, the size of the spots' own pictures.
std::vector<unsigned char> icon(const PromotedApp& app, unsigned seed) {
    // Not opaque, so the corners outside the rounded tile stay transparent in the PNG.
    Canvas c(128, 128, false);
    const auto tile = roundRect(64, 64, 60, 60, 22);
    c.fillShaded(0, 0, 128, 128, tile,
                 [&](float, float y) { return mix(rgb(app.light), rgb(app.dark), y / 128.0f); });
    std::mt19937 rng(seed);
    // These ranges keep each dot inside the tile: centres from 20 to 108 and radii up to 7 reach
    // 13 to 115, while the tile spans 4 to 124.
    std::uniform_real_distribution<float> u(20.0f, 108.0f), ur(3.0f, 7.0f);
    for (int i = 0; i < 10; ++i) {
        const float x = u(rng), y = u(rng), r = ur(rng);
        c.fill(x - r, y - r, x + r, y + r, circle(x, y, r), i % 2 ? kWhite : rgb(app.accent), 0.7f);
    }
    decoratedEgg(c, 64, 66, 42, app, seed);
    return c.png();
}

// A gift box built from plain shapes: shadow, box, lid, two ribbons, then a bow of two rings and a
// knot. It takes no seed; only the app's colours vary.
std::vector<unsigned char> shopPicture(const PromotedApp& app) {
    Canvas c(128, 128, false);
    c.fillShaded(0, 0, 128, 128, roundRect(64, 64, 60, 60, 22),
                 [&](float, float y) { return mix(rgb(app.accent), rgb(app.light), y / 128.0f); });
    c.fill(25, 55, 105, 115, roundRect(66, 86, 39, 29, 6), rgb(app.dark), 0.3f);
    c.fill(25, 50, 105, 115, roundRect(64, 84, 39, 29, 6), rgb(app.dark));
    c.fill(20, 45, 110, 65, roundRect(64, 55, 45, 11, 5), rgb(app.dark));
    c.fill(55, 44, 73, 114, roundRect(64, 79, 8, 35, 2), kWhite);
    c.fill(20, 50, 110, 60, roundRect(64, 55, 45, 4, 2), kWhite);
    c.fill(35, 20, 64, 50, circle(50, 35, 13), kWhite);
    c.fill(64, 20, 93, 50, circle(78, 35, 13), kWhite);
    c.fill(40, 25, 60, 45, circle(50, 35, 6.5f), rgb(app.accent));
    c.fill(68, 25, 88, 45, circle(78, 35, 6.5f), rgb(app.accent));
    c.fill(55, 35, 73, 53, circle(64, 44, 8), rgb(app.dark));
    return c.png();
}

PictureSet makePictures() {
    std::vector<std::pair<std::string, std::future<std::vector<unsigned char>>>> jobs;
    // Starts the job at once on its own thread. The function is copied into the job, so it may
    // outlive the loop pass that created it.
    auto add = [&](std::string key, auto fn) {
        jobs.emplace_back(std::move(key), std::async(std::launch::async, fn));
    };
    for (unsigned i = 0; i < kCatalogue.size(); ++i) {
        const PromotedApp& app = kCatalogue[i];
        const std::string id(app.packageId);
        // `i` is captured by value because the loop changes it, while `app` refers to a catalogue
        // entry that outlives the jobs. The seed bases 100, 200, 300 and 400 keep the kinds apart.
        add("pread/" + id + ".jpg", [&app, i] { return preAd(app, 480, 640, 100 + i); });
        add("pread/" + id + "_landscape.jpg", [&app, i] { return preAd(app, 640, 480, 200 + i); });
        add("interstitial/" + id + ".jpg", [&app, i] { return interstitial(app, 540, 960, i); });
        add("interstitial/" + id + "_landscape.jpg",
            [&app, i] { return interstitial(app, 960, 540, i); });
        add("houseads/banner_" + id + ".png", [&app, i] { return banner(app, 300 + i); });
        add("appspot/" + id + ".png", [&app, i] { return icon(app, 400 + i); });
        add("shopspot/shop_" + id + ".png", [&app] { return shopPicture(app); });
    }
    PictureSet set;
    // get() waits for each job in turn and rethrows its exception, if any. The map orders the
    // keys, so the order in which jobs finish has no effect.
    for (auto& [key, job] : jobs) set.emplace(key, job.get());
    return set;
}

}  // namespace

// Only a picture taller than wide counts as portrait; a square one is split at half its height. A
// portrait picture must be taller than 415 pixels, or nothing remains for the continue area.
PreAdLayout preAdLayout(int w, int h) {
    const float fw = float(w), fh = float(h);
    PreAdLayout l;
    const bool portrait = h > w;
    const float split = portrait ? kClickThroughEnd : fh / 2;
    l.clickThrough = {0, 0, fw, split};
    l.next = {0, split, fw, fh};
    const float m = std::min(fw, fh);
    l.adMark = {12, 12, 12 + m * 0.12f, 12 + m * 0.07f};
    if (portrait) {
        const float ry = split * 0.3f, ey = split * 0.42f;
        l.egg = {fw / 2 - ry * 0.95f, ey - ry, fw / 2 + ry * 0.95f, ey + ry};
        l.name = {20, split * 0.77f, fw - 20, split * 0.94f};
    } else {
        const float ry = split * 0.42f, ex = fw * 0.24f;
        l.egg = {ex - ry * 0.95f, split / 2 - ry, ex + ry * 0.95f, split / 2 + ry};
        l.name = {fw * 0.45f, split * 0.38f, fw - 16, split * 0.62f};
    }
    // The button is fitted to the smaller side of the continue area. For 480 x 640 that area is
    // 225 high, so r is 85.5 and the button spans rows 442 to 613.
    const float r = std::min(fw, fh - split) * 0.38f, cx = fw / 2, cy = (split + fh) / 2;
    l.playButton = {cx - r, cy - r, cx + r, cy + r};
    return l;
}

const PictureSet& pictures() {
    // Drawn on the first call and kept until the program ends; the language guarantees a single
    // initialisation even with concurrent first calls.
    static const PictureSet set = makePictures();
    return set;
}

}  // namespace adserver
