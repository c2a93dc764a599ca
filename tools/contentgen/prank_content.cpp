/*
 * Draws the pictures from signed distance functions, synthesises the sounds, and hands both to
 * OutputFiles under "prank/". Pictures are built in layers: later paint() calls lie over earlier
 * ones, so the ink outline comes first and a slightly smaller coloured shape leaves it showing as
 * a rim. Distances are in pixels, so taking a number off a line's distance thickens it by that
 * much on each side. Sounds add tones or noise to a Voice, level it and return mono. Each random
 * item seeds its own Rng, so one can change without disturbing the others.
 */
#include "prank_content.h"

#include <cmath>
#include <string>
#include <vector>

#include "output_files.h"
#include "rng.h"
#include "shapes.h"
#include "synth.h"

namespace contentgen {
namespace {

using glm::vec2;
constexpr float kTau = 6.2831853f;
const Rgba kInk = hex(0x2B2140);

// The whole picture as the painting box.
vec2 size(const Image& img) {
    return {static_cast<float>(img.width), static_cast<float>(img.height)};
}

// Ink box and fill share a centre; the fill is 7 px smaller on each side, which leaves the rim. At
// 256 by 96 the half sizes are 124 by 44 for the ink and 117 by 37 for the fill.
Image button(const Rgba& fill, int w, int h) {
    Image img(w, h);
    vec2 c = size(img) * 0.5f, half = c - vec2(4);
    paint(
        img, vec2(0), size(img), [&](vec2 p) { return sdf::roundedBox(p - c, half, h * 0.3f); },
        kInk);
    paintWith(
        img, vec2(0), size(img),
        [&](vec2 p) { return sdf::roundedBox(p - c, half - vec2(7), h * 0.26f); },
        [&](vec2 p) { return mix(shade(fill, 1.15f), shade(fill, 0.85f), p.y / h); });
    return img;
}

// A round key with a symbol drawn by `symbol` (distance in pixels around the centre).
template <class Symbol>
Image key(const Rgba& fill, Symbol symbol) {
    Image img(128, 128);
    vec2 c(64);
    paint(
        img, vec2(0), size(img), [&](vec2 p) { return sdf::circle(p - c, 60); }, kInk);
    paint(
        img, vec2(0), size(img), [&](vec2 p) { return sdf::circle(p - c, 53); }, fill);
    // The symbol is not clipped to the disc, so it must fit within 53 px of the centre to stay on
    // the fill; the arrows' farthest corners are 34 px out.
    paint(
        img, vec2(0), size(img), [&](vec2 p) { return symbol(p - c); }, hex(0xFFFFFF));
    return img;
}

Image check() {
    Image img(128, 128);
    // The smaller of two distances unites the strokes, which meet at (54, 94). With 16 px for ink
    // and 10 px for green, a 6 px rim is left.
    auto tick = [](vec2 p) {
        return std::min(sdf::segment(p, {28, 66}, {54, 94}, 0),
                        sdf::segment(p, {54, 94}, {102, 34}, 0));
    };
    paint(
        img, vec2(0), size(img), [&](vec2 p) { return tick(p) - 16; }, kInk);
    paint(
        img, vec2(0), size(img), [&](vec2 p) { return tick(p) - 10; }, hex(0x3DDC84));
    return img;
}

// Seven-segment digits with rounded segments: a b c d e f g.
Image digit(int d) {
    // Indexed by the digit itself, so d must be 0..9.
    static const char* segments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                       "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    Image img(64, 96);
    const vec2 tl(14, 12), tr(50, 12), ml(14, 48), mr(50, 48), bl(14, 84), br(50, 84);
    auto shape = [&](vec2 p) {
        float dist = 1e9f;
        for (const char* s = segments[d]; *s; ++s) {
            vec2 a, b;
            switch (*s) {
                case 'a':
                    a = tl, b = tr;
                    break;
                case 'b':
                    a = tr, b = mr;
                    break;
                case 'c':
                    a = mr, b = br;
                    break;
                case 'd':
                    a = bl, b = br;
                    break;
                case 'e':
                    a = ml, b = bl;
                    break;
                case 'f':
                    a = tl, b = ml;
                    break;
                default:
                    a = ml, b = mr;
                    break;
            }
            dist = std::min(dist, sdf::segment(p, a, b, 0));
        }
        return dist;
    };
    paint(
        img, vec2(0), size(img), [&](vec2 p) { return shape(p) - 9; }, kInk);
    paint(
        img, vec2(0), size(img), [&](vec2 p) { return shape(p) - 5; }, hex(0xFFD43B));
    return img;
}

// A card with a drawing on it, for the item buttons.
template <class Drawing>
Image icon(const Rgba& back, Drawing drawing) {
    Image img(192, 192);
    vec2 c(96);
    paint(
        img, vec2(0), size(img),
        [&](vec2 p) {
            return sdf::roundedBox(p - c, {90, 90}, 26);
        },
        kInk);
    paint(
        img, vec2(0), size(img),
        [&](vec2 p) {
            return sdf::roundedBox(p - c, {83, 83}, 22);
        },
        back);
    // Drawn last and not clipped to the card; it receives the centre and paints in whole-image
    // coordinates, unlike the symbols of key().
    drawing(img, c);
    return img;
}

// All lengths are multiples of s, so one routine serves the 192 px icon and the 256 px frames.
// Legs come first, so that the body covers their inner ends, and the eyes go on top.
void spiderBody(Image& img, vec2 c, float s, float legPhase) {
    for (int side = -1; side <= 1; side += 2)
        for (int leg = 0; leg < 4; ++leg) {
            // Rest angles are -0.675, -0.225, 0.225 and 0.675 radians. The sine swings each by up
            // to 0.18, and neighbours are one radian apart in phase, so they do not move in step.
            float a = (static_cast<float>(leg) - 1.5f) * 0.45f +
                      std::sin(legPhase + static_cast<float>(leg)) * 0.18f;
            vec2 knee = c + vec2(side * 0.55f * s, -0.25f * s) +
                        vec2(side * std::cos(a), std::sin(a)) * 0.25f * s;
            vec2 foot = knee + vec2(side * 0.35f * s,
                                    (0.45f + 0.1f * static_cast<float>(leg)) * s * std::cos(a));
            paint(
                img, vec2(0), size(img),
                [&](vec2 p) { return sdf::segment(p, c, knee, s * 0.05f); }, kInk);
            paint(
                img, vec2(0), size(img),
                [&](vec2 p) { return sdf::segment(p, knee, foot, s * 0.04f); }, kInk);
        }
    paint(
        img, vec2(0), size(img),
        [&](vec2 p) { return sdf::circle(p - c - vec2(0, 0.2f * s), 0.42f * s); }, hex(0x1A1423));
    // Adding the offset moves this disc up, where the one before subtracts it and moves down: at s
    // = 150 the head sits 45 px above c.
    paint(
        img, vec2(0), size(img),
        [&](vec2 p) { return sdf::circle(p - c + vec2(0, 0.3f * s), 0.24f * s); }, hex(0x2B2140));
    for (int e = -1; e <= 1; e += 2) {
        vec2 eye = c + vec2(e * 0.1f * s, -0.38f * s);
        paint(
            img, vec2(0), size(img), [&](vec2 p) { return sdf::circle(p - eye, 0.07f * s); },
            hex(0xFFFFFF));
        paint(
            img, vec2(0), size(img),
            [&](vec2 p) { return sdf::circle(p - eye - vec2(0, 0.02f * s), 0.03f * s); },
            hex(0xE03131));
    }
}

Image spider(int frame) {
    Image img(256, 256);
    // Four frames cover one full turn of the phase in quarter steps, so frame 3 leads back to
    // frame 0.
    spiderBody(img, vec2(128, 140), 150, static_cast<float>(frame) * kTau / 4);
    return img;
}

// Cracks running out from an impact point, over a transparent picture the size of a phone.
Image crackedScreen() {
    Image img(540, 960);
    Rng rng(41);
    const vec2 hit(330, 380);
    for (int ray = 0; ray < 14; ++ray) {
        // Rays are about 0.449 radians apart and shift by at most 0.15 each, so at least 0.148
        // stays between neighbours at the start.
        float a = static_cast<float>(ray) / 14 * kTau + rng.range(-0.15f, 0.15f);
        vec2 p = hit;
        float len = rng.range(260, 700);
        for (float run = 0; run < len;) {
            float step = rng.range(30, 70);
            a += rng.range(-0.3f, 0.3f);
            vec2 q = p + vec2(std::cos(a), std::sin(a)) * step;
            // Tapers from 4.5 at the impact towards 1 at the tip; run < len keeps it above 1.
            float w = 3.5f * (1 - run / len) + 1;
            // Painting just the box around this piece spares testing the whole picture for each
            // one; the 8 px margin is wider than the thickest line's 4.5.
            paint(
                img, glm::min(p, q) - vec2(8), glm::max(p, q) + vec2(8),
                [&](vec2 x) { return sdf::segment(x, p, q, w); }, hex(0xFFFFFF, 0.9f));
            paint(
                img, glm::min(p, q) - vec2(8), glm::max(p, q) + vec2(8),
                [&](vec2 x) { return sdf::segment(x, p, q, w * 0.4f); }, hex(0x495057, 0.9f));
            p = q;
            run += step;
        }
    }
    // Rings of 40, 80 and 120 px radius lie over the cracks, and the disc painted after them
    // covers the point where the rays meet.
    for (int r = 1; r <= 3; ++r)
        paint(
            img, hit - vec2(40.f * r + 8), hit + vec2(40.f * r + 8),
            [&](vec2 x) { return sdf::ring(x - hit, 40.f * r, 2.5f); }, hex(0xFFFFFF, 0.75f));
    paint(
        img, hit - vec2(30), hit + vec2(30), [&](vec2 x) { return sdf::circle(x - hit, 18); },
        hex(0xFFFFFF, 0.85f));
    return img;
}

Image wallpaper() {
    Image img(540, 960);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.at(x, y) = mix(hex(0x74C0FC), hex(0xD0BFFF),
                               static_cast<float>(y) / static_cast<float>(img.height));
    Rng rng(7);
    for (int i = 0; i < 18; ++i) {
        vec2 c(rng.range(0, 540), rng.range(0, 960));
        float r = rng.range(20, 70);
        paint(
            img, c - vec2(r + 2), c + vec2(r + 2), [&](vec2 p) { return sdf::circle(p - c, r); },
            hex(0xFFFFFF, 0.25f));
    }
    // A row of app icons, so the stage looks like a phone's home screen.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            // Column centres run 80, 207, 334, 461, so with a half size of 42 px the grid keeps 38
            // px free on the left and 37 px on the right.
            vec2 c(80.f + 127.f * col, 200.f + 150.f * row);
            Rgba colour = hsv(static_cast<float>(row * 4 + col) / 16.f, 0.55f, 0.95f);
            paint(
                img, c - vec2(50), c + vec2(50),
                [&](vec2 p) {
                    return sdf::roundedBox(p - c, {42, 42}, 14);
                },
                colour);
        }
    return img;
}

// Captures by value, because the returned function outlives these parameters.
auto env(float attack, float seconds, float gain) {
    return [=](float t) { return gain * envelope(t, attack, seconds); };
}

// The pitch climbs from 700 to about 1300 Hz over 1.2 s, with a wobble of 40 Hz nine times a
// second. Levelling comes after the formants, since filtering changes the loudness.
Sound scream() {
    Voice v(1.2f);
    v.tone(
        0, 1.2f, 2, [](float t) { return 700 + 500 * t + 40 * std::sin(kTau * 9 * t); },
        env(0.05f, 1.2f, 0.5f));
    v.formants(900, 2300, 0.7f);
    v.normalise(0.9f);
    return v.mono();
}

// Six bursts start 0.2 s apart and last 0.14 s, leaving gaps of 0.06 s. Each starts 15 Hz lower
// than the one before, from 330 down to 255, and falls as it sounds; the last ends at 1.19 s,
// inside the 1.3 s voice.
Sound laugh() {
    Voice v(1.3f);
    for (int i = 0; i < 6; ++i) {
        float start = 0.05f + 0.2f * i;
        v.tone(
            start, 0.14f, 1, [i](float t) { return 330 - 15 * i - 200 * t; },
            env(0.01f, 0.14f, 0.6f));
    }
    v.formants(700, 1200, 0.6f);
    v.normalise(0.85f);
    return v.mono();
}

// A loud burst, then five weaker ones at random times; the latest can start at 0.53 s and end at
// 0.58 s, before the 0.7 s voice does.
Sound crack() {
    Voice v(0.7f);
    Rng rng(5);
    v.noise(
        0, 0.08f, rng, [](float) { return 6000.f; }, env(0.001f, 0.08f, 0.9f));
    for (int i = 0; i < 5; ++i) {
        float start = 0.08f + rng.range(0, 0.45f);
        v.noise(
            start, 0.05f, rng, [](float) { return 4000.f; }, env(0.001f, 0.05f, 0.4f));
    }
    v.normalise(0.9f);
    return v.mono();
}

Sound buzz() {
    Voice v(0.9f);
    v.tone(
        0, 0.9f, 3, [](float t) { return 120 + 10 * std::sin(kTau * 30 * t); },
        env(0.01f, 0.9f, 0.5f));
    v.normalise(0.8f);
    return v.mono();
}

// Falls from 1400 to 920 Hz in 0.12 s; a longer click would need a gentler slope, as this one
// reaches zero at 0.35 s.
Sound click() {
    Voice v(0.12f);
    v.tone(
        0, 0.12f, 0, [](float t) { return 1400 - 4000 * t; }, env(0.002f, 0.12f, 0.7f));
    v.normalise(0.7f);
    return v.mono();
}

Sound hiss() {
    Voice v(0.8f);
    Rng rng(11);
    v.noise(
        0, 0.8f, rng, [](float t) { return 3000 + 2000 * t; }, env(0.05f, 0.8f, 0.6f));
    v.normalise(0.7f);
    return v.mono();
}

}  // namespace

void writePrankContent(OutputFiles& out) {
    out.png("prank/button.png", button(hex(0x4C6EF5), 256, 96));
    out.png("prank/button_start.png", button(hex(0xF03E3E), 320, 96));
    out.png("prank/button_group.png", button(hex(0xAE3EC9), 160, 72));
    auto bar = [](vec2 p) { return sdf::roundedBox(p, {30, 8}, 4); };
    // Swapping x and y turns the bar upright, and the minimum joins both into a plus.
    out.png("prank/key_plus.png", key(hex(0x37B24D), [&](vec2 p) {
                return std::min(bar(p), bar({p.y, p.x}));
            }));
    out.png("prank/key_minus.png", key(hex(0xF76707), bar));
    // Returns a function that holds its own dir, since the argument is gone when key() calls it;
    // -1 mirrors the points, putting the tip at x = -26.
    auto arrow = [](float dir) {
        return [dir](vec2 p) {
            return sdf::polygon(p, {{26 * dir, 0}, {-16 * dir, -30}, {-16 * dir, 30}});
        };
    };
    out.png("prank/key_left.png", key(hex(0x1C7ED6), arrow(-1)));
    out.png("prank/key_right.png", key(hex(0x1C7ED6), arrow(1)));
    out.png("prank/check.png", check());
    for (int d = 0; d < 10; ++d) out.png("prank/digit_" + std::to_string(d) + ".png", digit(d));
    out.png("prank/icon_scream.png", icon(hex(0xFFE066), [](Image& img, vec2 c) {
                paint(
                    img, vec2(0), size(img), [&](vec2 p) { return sdf::circle(p - c, 56); },
                    hex(0xFFFFFF));
                for (int e = -1; e <= 1; e += 2)
                    paint(
                        img, vec2(0), size(img),
                        [&](vec2 p) { return sdf::circle(p - c - vec2(e * 20.f, -16), 9); }, kInk);
                paint(
                    img, vec2(0), size(img),
                    [&](vec2 p) {
                        return sdf::roundedBox(p - c - vec2(0, 26), {12, 20}, 10);
                    },
                    kInk);
            }));
    out.png("prank/icon_laugh.png", icon(hex(0x8CE99A), [](Image& img, vec2 c) {
                paint(
                    img, vec2(0), size(img), [&](vec2 p) { return sdf::circle(p - c, 56); },
                    hex(0xFFFFFF));
                for (int e = -1; e <= 1; e += 2)
                    paint(
                        img, vec2(0), size(img),
                        [&](vec2 p) {
                            return sdf::segment(p, c + vec2(e * 28.f, -22), c + vec2(e * 12.f, -14),
                                                4);
                        },
                        kInk);
                // The maximum keeps what lies in both shapes, a 30 px disc and the half-plane
                // below c.y + 8, which leaves the lower half of the disc as an open mouth.
                paint(
                    img, vec2(0), size(img),
                    [&](vec2 p) {
                        return std::max(sdf::circle(p - c - vec2(0, 8), 30), c.y + 8 - p.y);
                    },
                    kInk);
            }));
    out.png("prank/icon_crack.png", icon(hex(0x495057), [](Image& img, vec2 c) {
                Rng rng(3);
                for (int ray = 0; ray < 7; ++ray) {
                    float a = static_cast<float>(ray) / 7 * kTau;
                    vec2 q = c + vec2(std::cos(a), std::sin(a)) * rng.range(50, 75);
                    paint(
                        img, vec2(0), size(img), [&](vec2 p) { return sdf::segment(p, c, q, 3); },
                        hex(0xFFFFFF));
                }
            }));
    out.png("prank/icon_spider.png",
            icon(hex(0xFFA8A8), [](Image& img, vec2 c) { spiderBody(img, c, 90, 0); }));
    out.png("prank/icon_buzz.png", icon(hex(0x74C0FC), [](Image& img, vec2 c) {
                // Outline points in drawing order; the pairs 8 px below and 10 px above the centre
                // form the notches.
                std::vector<vec2> bolt = {c + vec2(10, -70), c + vec2(-30, 8),  c + vec2(0, 8),
                                          c + vec2(-12, 70), c + vec2(32, -10), c + vec2(2, -10)};
                paint(
                    img, vec2(0), size(img), [&](vec2 p) { return sdf::polygon(p, bolt); },
                    hex(0xFFD43B));
            }));
    for (int f = 0; f < 4; ++f) out.png("prank/spider_" + std::to_string(f) + ".png", spider(f));
    out.png("prank/cracked_screen.png", crackedScreen());
    out.png("prank/stage_wallpaper.png", wallpaper());
    struct {
        const char* name;
        Sound sound;
    } sounds[] = {{"scream", scream()}, {"laugh", laugh()}, {"crack", crack()},
                  {"buzz", buzz()},     {"click", click()}, {"hiss", hiss()}};
    for (auto& s : sounds) out.sound(std::string("prank/") + s.name + ".ogg", s.sound);
}

}  // namespace contentgen
