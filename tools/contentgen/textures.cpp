/*
 * Paints the egg surface pictures in code: a patterned skin picked by index from a table of
 * pattern functions, and a crinkled foil with printed motifs. A pattern function fills the whole
 * image from a field of pixel position, and several then paint shapes over it with paintWrapped.
 * Backgrounds are built to meet at the left and right edges, through whole numbers of repeats or
 * by varying only with y. Random choices come from Rng objects seeded from the index, so the order
 * of draws is part of each picture: an added draw changes what follows it.
 */
#include "textures.h"

#include <cmath>

#include "egg_meshes.h"
#include "palettes.h"
#include "rng.h"
#include "shapes.h"

namespace contentgen {

namespace {

constexpr float kTau = 6.2831853f;
// A float copy of the side, so that divisions such as kS / bands keep their fraction.
constexpr float kS = static_cast<float>(kSurfaceSize);

// Fills every pixel from a field, averaging 2x2 samples so hard pattern edges are smooth.
template <class Field>
void fillField(Image& img, Field field) {
    // The samples sit a quarter and three quarters across the pixel, at 0.25 and 0.75 for pixel 0.
    // A pixel with one of its four samples past an edge therefore takes a quarter of the other
    // colour.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Rgba sum(0);
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    sum += field(glm::vec2(x + 0.25f + 0.5f * i, y + 0.25f + 0.5f * j));
            img.at(x, y) = sum * 0.25f;
        }
}

// Floor-based remainder, so negative input also lands in the period: wrap(-3, 10) is -3 + 10 = 7,
// where std::fmod would give -3.
float wrap(float v, float period) {
    return v - period * std::floor(v / period);
}
// Period 1 and range 0..1: it is 1 at v = 0, falls to 0 at 0.5 and climbs back to 1.
float triangleWave(float v) {
    return std::fabs(wrap(v, 1.f) * 2.f - 1.f);
}

// Converts five palette entries once per picture, since the fields read them for each sample. The
// patterns index c[0] to c[4], so the palette needs at least five entries.
struct Colours {
    Rgba c[5];
    explicit Colours(const Palette& p) {
        for (int i = 0; i < 5; ++i) c[i] = hex(p[i]);
    }
};

// The field depends on y alone, so the edges meet at any band count. The line colour takes 8% at
// both ends of a band, so the line between two neighbours is 16% of a band: about 10 pixels for a
// band of 64.
void stripes(Image& img, const Colours& k, Rng& rng) {
    int bands = 8 + rng.below(6);
    float h = kS / bands;
    fillField(img, [&](glm::vec2 p) {
        int band = static_cast<int>(p.y / h);
        float f = wrap(p.y, h) / h;
        if (f < 0.08f || f > 0.92f) return k.c[4];
        return k.c[band % 4];
    });
}

void dots(Image& img, const Colours& k, Rng& rng) {
    fillField(img, [&](glm::vec2) { return k.c[0]; });
    // The count is even, so the size alternation by (row + col) % 2 carries on from the last
    // column to the first.
    int cols = 8 + 2 * rng.below(3);
    float step = kS / cols;
    // One row more than fits is drawn. With a step of 64 the last row is 8, centred at y = 512,
    // which puts the upper half of its dots on the bottom edge.
    for (int row = 0; row * step < kS + step; ++row)
        for (int col = 0; col < cols; ++col) {
            glm::vec2 c((col + (row % 2) * 0.5f) * step, row * step);
            float r = step * (0.28f + 0.06f * ((row + col) % 2));
            paintWrapped(
                img, c, r + 2, [&](glm::vec2 q) { return sdf::circle(q, r); },
                k.c[1 + (row + col) % 3]);
            paintWrapped(
                img, c + glm::vec2(-r * 0.35f, -r * 0.35f), r * 0.3f,
                [&](glm::vec2 q) { return sdf::circle(q, r * 0.22f); }, Rgba(1, 1, 1, 0.55f));
        }
}

void stars(Image& img, const Colours& k, Rng& rng) {
    // The gradient runs only along y, so it has no step at the side edges.
    fillField(img, [&](glm::vec2 p) { return mix(k.c[3], k.c[2], p.y / kS); });
    int count = 26 + rng.below(10);
    for (int i = 0; i < count; ++i) {
        glm::vec2 c(rng.range(0, kS), rng.range(20, kS - 20));
        float r = rng.range(16, 38);
        auto pts = sdf::starPoints(5, r, r * 0.45f, rng.unit());
        Rgba col = i % 3 == 0 ? k.c[4] : k.c[i % 3 == 1 ? 1 : 0];
        // Subtracting 2 from the signed distance grows the star by two pixels and rounds its
        // points, which is why the reach is r + 2.
        paintWrapped(
            img, c, r + 2, [&](glm::vec2 q) { return sdf::polygon(q, pts) - 2.f; }, col);
    }
}

void hearts(Image& img, const Colours& k, Rng& rng) {
    fillField(img, [&](glm::vec2) { return mix(k.c[0], k.c[4], 0.55f); });
    int cols = 6 + rng.below(3);
    float step = kS / cols;
    for (int row = 0; row * step < kS + step; ++row)
        for (int col = 0; col < cols; ++col) {
            // Odd rows shift by half a step. Their last heart then crosses the right edge and
            // relies on paintWrapped to continue it on the left.
            glm::vec2 c((col + (row % 2) * 0.5f) * step, row * step);
            float size = step * 0.62f;
            paintWrapped(
                img, c, size, [&](glm::vec2 q) { return sdf::heart(q, size); },
                k.c[(row + col) % 2 ? 0 : 3]);
        }
}

void zigzag(Image& img, const Colours& k, Rng& rng) {
    int teeth = 8 + 2 * rng.below(4);
    float amp = 14.f + rng.range(0, 16);
    float band = kS / (7 + rng.below(4));
    fillField(img, [&](glm::vec2 p) {
        // teeth is an integer, so the wave completes whole periods over the width and meets itself
        // at the seam. The 0..1 wave is stretched to -amp..amp.
        float off = amp * (triangleWave(p.x / kS * teeth) * 2 - 1);
        float v = p.y + off;
        // Near the top v can be below zero, so this needs floor and the index below a double
        // remainder. With a band of 64 and v = -13.75, idx is -1 and the colour is (-1 + 4) % 4 =
        // 3; a plain cast would give band 0.
        int idx = static_cast<int>(std::floor(v / band));
        float f = wrap(v, band) / band;
        if (f < 0.1f) return k.c[4];
        return k.c[((idx % 4) + 4) % 4];
    });
}

void sparkleGradient(Image& img, const Colours& k, Rng& rng) {
    fillField(img, [&](glm::vec2 p) {
        // Three equal blends through c[0] to c[3]. At y = 256, t is 1.5, so i is 1 and the colour
        // lies halfway between c[1] and c[2]. The min keeps i + 1 within that range.
        float t = p.y / kS * 3.f;
        int i = std::min(2, static_cast<int>(t));
        return mix(k.c[i], k.c[i + 1], t - i);
    });
    for (int i = 0; i < 40; ++i) {
        glm::vec2 c(rng.range(0, kS), rng.range(10, kS - 10));
        float r = rng.range(8, 22);
        auto pts = sdf::starPoints(4, r, r * 0.25f);
        paintWrapped(
            img, c, r + 2, [&](glm::vec2 q) { return sdf::polygon(q, pts); }, Rgba(1, 1, 1, 0.9f));
    }
}

void diagonal(Image& img, const Colours& k, Rng& rng) {
    float period = kS / (6 + 2 * rng.below(3));
    fillField(img, [&](glm::vec2 p) {
        float v = p.x + p.y;
        int idx = static_cast<int>(std::floor(v / period));
        float f = wrap(v, period) / period;
        // The last 14% of each period is the dividing line; for a period of 64 that is about 9
        // pixels measured along x or y.
        if (f > 0.86f) return k.c[4];
        return k.c[((idx % 3) + 3) % 3];
    });
}

void diamonds(Image& img, const Colours& k, Rng& rng) {
    // An even number of cells fits the width, so the two-colour checkerboard keeps alternating
    // across the seam.
    float p = kS / (6 + 2 * rng.below(3));
    fillField(img, [&](glm::vec2 q) {
        float dx = std::fabs(wrap(q.x, p) - p / 2), dy = std::fabs(wrap(q.y, p) - p / 2);
        // Diamond-shaped distance from the cell centre: 0 at the centre, 0.5 in the middle of a
        // side and 1 at a corner. The filled diamond ends at 0.3 and its rim at 0.36, so
        // neighbours do not touch.
        float d = (dx + dy) / p;
        int cell = static_cast<int>(std::floor(q.x / p)) + static_cast<int>(std::floor(q.y / p));
        if (d < 0.3f) return k.c[4];
        if (d < 0.36f) return k.c[3];
        return k.c[((cell % 2) + 2) % 2];
    });
}

void confetti(Image& img, const Colours& k, Rng& rng) {
    fillField(img, [&](glm::vec2) { return mix(k.c[4], k.c[2], 0.6f); });
    for (int i = 0; i < 170; ++i) {
        glm::vec2 c(rng.range(0, kS), rng.range(6, kS - 6));
        float len = rng.range(16, 30), a = rng.range(0, kTau);
        // Half the strip's length along angle a; drawing from -d to d keeps c at its middle.
        glm::vec2 d(std::cos(a) * len / 2, std::sin(a) * len / 2);
        // Remainders 0, 1, 2, 3 choose colours 0, 1, 3, 3. Colour 2 is left out because it is
        // mixed into the background.
        Rgba col = shade(k.c[(i % 4 == 2) ? 3 : i % 4], 0.9f);
        if (i % 3 == 0)
            paintWrapped(
                img, c, 10, [&](glm::vec2 q) { return sdf::circle(q, 9); }, col);
        else
            paintWrapped(
                img, c, len, [&](glm::vec2 q) { return sdf::segment(q, -d, d, 9); }, col);
    }
}

void waves(Image& img, const Colours& k, Rng& rng) {
    int cycles = 3 + rng.below(4);
    float band = kS / (6 + rng.below(4));
    float amp = rng.range(10, 24);
    fillField(img, [&](glm::vec2 p) {
        // A whole number of cycles brings the sine back to its starting value at the right edge. v
        // may go negative near the top, hence floor and the double remainder below.
        float v = p.y + amp * std::sin(kTau * cycles * p.x / kS);
        int idx = static_cast<int>(std::floor(v / band));
        float f = wrap(v, band) / band;
        if (f < 0.12f) return mix(k.c[4], k.c[((idx % 4) + 4) % 4], 0.3f);
        return k.c[((idx % 4) + 4) % 4];
    });
}

void flowers(Image& img, const Colours& k, Rng& rng) {
    fillField(img, [&](glm::vec2) { return k.c[2]; });
    int cols = 5 + rng.below(2);
    float step = kS / cols;
    for (int row = 0; row * step < kS + step; ++row)
        for (int col = 0; col < cols; ++col) {
            glm::vec2 c((col + (row % 2) * 0.5f) * step, row * step);
            float r = step * 0.38f;
            Rgba petal = k.c[(row + col) % 2 ? 0 : 3];
            for (int i = 0; i < 5; ++i) {
                // Adding row, in radians, turns the flowers of successive rows to different
                // angles.
                float a = kTau * i / 5 + row;
                glm::vec2 o = c + glm::vec2(std::cos(a), std::sin(a)) * r * 0.55f;
                paintWrapped(
                    img, o, r * 0.5f, [&](glm::vec2 q) { return sdf::circle(q, r * 0.42f); },
                    petal);
            }
            // Painted after the petals, so it covers the place where they meet.
            paintWrapped(
                img, c, r * 0.4f, [&](glm::vec2 q) { return sdf::circle(q, r * 0.3f); }, k.c[1]);
        }
}

void bubbles(Image& img, const Colours& k, Rng& rng) {
    fillField(img, [&](glm::vec2 p) {
        return mix(k.c[0], k.c[3], 0.5f + 0.5f * std::sin(p.y / kS * kTau));
    });
    // Drawing order matters: the translucent fill, then the rim, then the highlight. Bubbles drawn
    // later let the earlier ones show through.
    for (int i = 0; i < 60; ++i) {
        glm::vec2 c(rng.range(0, kS), rng.range(10, kS - 10));
        float r = rng.range(10, 34);
        paintWrapped(
            img, c, r + 3, [&](glm::vec2 q) { return sdf::circle(q, r); },
            Rgba(glm::vec3(k.c[1 + i % 3]), 0.75f));
        paintWrapped(
            img, c, r + 3, [&](glm::vec2 q) { return sdf::ring(q, r, 3); }, k.c[4]);
        paintWrapped(
            img, c + glm::vec2(-r * 0.4f, -r * 0.4f), r * 0.3f,
            [&](glm::vec2 q) { return sdf::circle(q, r * 0.2f); }, Rgba(1, 1, 1, 0.8f));
    }
}

void rainbowArcs(Image& img, const Colours& k, Rng& rng) {
    int cols = 4 + rng.below(2);
    float step = kS / cols;
    fillField(img, [&](glm::vec2 p) {
        // Each cell's arcs are centred on the middle of its bottom edge, so only upper halves
        // appear.
        float cx = (std::floor(p.x / step) + 0.5f) * step;
        float cy = (std::floor(p.y / step) + 1.f) * step;
        float d = glm::length(p - glm::vec2(cx, cy)) / step;
        if (d > 0.9f) return k.c[4];
        // With d at most 0.9 the ring number is at most 5 (0.9 * 6.5 = 5.85). Rings 0 and 1 stay
        // background, which leaves four coloured rings with hues from about 0.23 to 0.73.
        int ring = static_cast<int>(d * 6.5f);
        if (ring < 2) return k.c[4];
        return hsv(ring / 6.f - 0.1f, 0.65f, 1.f);
    });
    for (int i = 0; i < 18; ++i) {
        glm::vec2 c(rng.range(0, kS), rng.range(10, kS - 10));
        float r = rng.range(7, 14);
        auto pts = sdf::starPoints(5, r, r * 0.5f);
        paintWrapped(
            img, c, r + 2, [&](glm::vec2 q) { return sdf::polygon(q, pts); }, k.c[1]);
    }
}

using PatternFn = void (*)(Image&, const Colours&, Rng&);
// Position in this table ties a pattern to skin indices, so inserting or reordering entries
// repaints existing skins.
constexpr PatternFn kPatterns[] = {stripes,         dots,     stars,      hearts,   zigzag,
                                   sparkleGradient, diagonal, diamonds,   confetti, waves,
                                   flowers,         bubbles,  rainbowArcs};
constexpr int kPatternCount = sizeof(kPatterns) / sizeof(kPatterns[0]);

// Jittered-grid cells, wrapped in x: the distance to the nearest and second-nearest seed.
glm::vec2 cellDistances(glm::vec2 p, float cell, int cells, uint64_t seed, int& cellId) {
    int cx = static_cast<int>(std::floor(p.x / cell)),
        cy = static_cast<int>(std::floor(p.y / cell));
    float d1 = 1e9f, d2 = 1e9f;
    // Each grid cell holds one seed point, and the search covers the cell of p and its eight
    // neighbours.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int gx = cx + i, gy = cy + j;
            // The random seed uses the wrapped column while the position uses the unwrapped one.
            // With 32 cells, column -1 repeats the jitter of column 31 one full width to the left,
            // so the facets join at the seam.
            int wx = ((gx % cells) + cells) % cells;
            Rng r(seed * 7919 + static_cast<uint64_t>(wx * 131 + (gy + 50) * 7));
            glm::vec2 s((gx + r.range(0.1f, 0.9f)) * cell, (gy + r.range(0.1f, 0.9f)) * cell);
            float d = glm::length(p - s);
            // The old nearest distance must move to second place before it is overwritten.
            if (d < d1) {
                d2 = d1;
                d1 = d;
                cellId = wx * 1000 + gy;
            } else if (d < d2) {
                d2 = d;
            }
        }
    return {d1, d2};
}

// base colours the foil and the faces, light the highlights and the discs, ink the motifs and the
// band.
struct Metal {
    uint32_t base, light, ink;
};
// foilDesign gives the last entry the rainbow treatment by position, so that entry has to stay
// last.
constexpr Metal kMetals[kFoilCount] = {
    {0xD4A017, 0xFFF3B0, 0xC1121F},  // gold with red print
    {0xA8B0BC, 0xFFFFFF, 0x1D4ED8},  // silver with blue print
    {0xE75480, 0xFFD1E3, 0xFFFFFF},  // rose
    {0x2F6FDB, 0xBFE3FF, 0xFFD60A},  // blue
    {0x2E9E4F, 0xC8F7C5, 0xFFFFFF},  // green
    {0x8E44AD, 0xE8C8FF, 0xFFD60A},  // purple
    {0xD62828, 0xFFC2B3, 0xFFF3B0},  // red
    {0x9AA5B1, 0xFFFFFF, 0xFF006E},  // holographic
};

}  // namespace

// The index must not be negative, since it selects table entries by remainder. Pattern 0 serves
// both index 0 and index 13, but they ask for palette entries 0 and 5 * 13 + 1 = 66, taken modulo
// the palette count.
Image eggSkin(int index) {
    Image img(kSurfaceSize, kSurfaceSize);
    Rng rng(1000 + static_cast<uint64_t>(index));
    Colours k(kPalettes[(index * 5 + index / kPatternCount) % kPalettes.size()]);
    kPatterns[index % kPatternCount](img, k, rng);
    return img;
}

// Works in layers: shaded foil, motif rows, band and badges, then the cut-out of the outline. The
// cut-out comes last because the layers before it paint without regard to the outline.
Image foilDesign(int index) {
    Image img(kSurfaceSize, kSurfaceSize);
    const Metal& m = kMetals[index % kFoilCount];
    Rgba base = hex(m.base), light = hex(m.light);
    bool holo = index % kFoilCount == kFoilCount - 1;
    constexpr int kCells = 32;
    const float cell = kS / kCells;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            glm::vec2 p(x + 0.5f, y + 0.5f);
            int id = 0;
            glm::vec2 d = cellDistances(p, cell, kCells, static_cast<uint64_t>(index) + 1, id);
            // Seeded by the cell, so all pixels of a facet draw the same tilt, sheen shift and
            // crease strength.
            Rng facet(static_cast<uint64_t>(id) * 31 + static_cast<uint64_t>(index));
            // Crinkled facets tilt the light a little each; creases catch a bright line.
            float tilt = facet.range(-0.1f, 0.1f) + 0.08f * (d.x / cell - 0.4f);
            // The phase makes three whole turns along x, so the sheen has no break at the seam
            // apart from the shift shared by each facet.
            float sheen = 0.5f + 0.5f * std::sin(kTau * (3.f * p.x / kS + 0.6f * p.y / kS) +
                                                 facet.range(-0.5f, 0.5f));
            // The fourth power narrows the bright streaks: a middle value of 0.5 drops to 0.0625.
            sheen = std::pow(sheen, 4.f);
            // The two distances are equal on the border between facets, so the line is brightest
            // there and gone once they differ by 1.5 pixels.
            float crease = std::clamp(1.f - (d.y - d.x) / 1.5f, 0.f, 1.f) * facet.range(0.2f, 1.f);
            float grain =
                (Rng(static_cast<uint64_t>(y) * 4096 + x + index * 7).unit() - 0.5f) * 0.06f;
            Rgba c = holo ? hsv(p.x / kS * 2 + p.y / kS * 0.5f + tilt, 0.35f, 0.85f) : base;
            c = shade(c, 0.8f + tilt + grain);
            c = mix(c, light, std::clamp(sheen * 0.8f + crease * 0.35f, 0.f, 1.f));
            img.at(x, y) = Rgba(glm::vec3(c), 1.f);
        }
    // Printed motif rows, and a band with a big badge, as on a wrapper.
    Rgba ink = hex(m.ink, 0.92f);
    int motif = index % 4;
    int cols = 8;
    float step = kS / cols;
    for (int row = 0; row < 8; ++row) {
        // Rows 3 and 4 cover y 192 to 320, where the band goes.
        if (row == 3 || row == 4) continue;
        for (int col = 0; col < cols; ++col) {
            glm::vec2 c((col + (row % 2) * 0.5f) * step, (row + 0.5f) * step);
            float r = step * 0.22f;
            if (motif == 0) {
                auto pts = sdf::starPoints(5, r, r * 0.45f);
                paintWrapped(
                    img, c, r + 2, [&](glm::vec2 q) { return sdf::polygon(q, pts); }, ink);
            } else if (motif == 1) {
                paintWrapped(
                    img, c, r * 1.2f, [&](glm::vec2 q) { return sdf::heart(q, r * 1.8f); }, ink);
            } else if (motif == 2) {
                paintWrapped(
                    img, c, r + 2, [&](glm::vec2 q) { return sdf::ring(q, r * 0.8f, r * 0.35f); },
                    ink);
            } else {
                paintWrapped(
                    img, c, r + 2,
                    [&](glm::vec2 q) {
                        // Turns the point by 45 degrees; 0.7071 keeps lengths unchanged, so the
                        // box appears as a diamond of the same size.
                        return sdf::roundedBox(glm::vec2(q.x + q.y, q.x - q.y) * 0.7071f,
                                               glm::vec2(r * 0.55f), 2);
                    },
                    ink);
            }
        }
    }
    // With a step of 64 the band runs from 198 to 314, so the discs below have a radius of 116 *
    // 0.42, about 49, and sit 128 apart.
    float bandTop = 3 * step + 6, bandBottom = 5 * step - 6;
    for (int y = static_cast<int>(bandTop); y < static_cast<int>(bandBottom); ++y)
        for (int x = 0; x < img.width; ++x) img.blend(x, y, ink, 0.85f);
    Rgba paper = hex(m.light);
    for (int b = 0; b < 4; ++b) {
        glm::vec2 c((b + 0.5f) * kS / 4, kS / 2);
        float r = (bandBottom - bandTop) * 0.42f;
        paintWrapped(
            img, c, r + 4, [&](glm::vec2 q) { return sdf::circle(q, r); }, paper);
        // A smiling face: the toy-surprise mark of the wrapper.
        Rgba face = hex(m.base);
        paintWrapped(
            img, c + glm::vec2(-r * 0.35f, -r * 0.2f), r * 0.2f,
            [&](glm::vec2 q) { return sdf::circle(q, r * 0.13f); }, face);
        paintWrapped(
            img, c + glm::vec2(r * 0.35f, -r * 0.2f), r * 0.2f,
            [&](glm::vec2 q) { return sdf::circle(q, r * 0.13f); }, face);
        paintWrapped(
            img, c, r,
            [&](glm::vec2 q) {
                // The maximum of two distances is their intersection: the ring, limited to points
                // more than 0.1 r below the centre, leaves a smile.
                return std::max(sdf::ring(q, r * 0.55f, r * 0.14f), -q.y + r * 0.1f);
            },
            face);
    }
    // Clear outside the foil half's rows (see foilHalf), keeping a rim of a few pixels so that
    // the filtered edge of the picture does not show through at the seam.
    constexpr float kRim = 2;
    for (int y = 0; y < img.height; ++y) {
        // The row is flipped, so row 0 asks foilRowWidth for a value near 1. The result is scaled
        // to half the picture's width.
        float half = foilRowWidth(1 - (y + 0.5f) / kS) * kS / 2 + kRim;
        for (int x = 0; x < img.width; ++x)
            if (std::abs(x + 0.5f - kS / 2) > half) img.at(x, y).a = 0;
    }
    return img;
}

}  // namespace contentgen
