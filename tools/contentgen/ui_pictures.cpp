/*
 * Draws the user interface and particle pictures in code, by evaluating signed distance functions
 * at points of an image and painting the places inside the shape. Small helpers for a hand, an
 * egg, a teddy, arrows, a card and a round button base are layered back to front by the functions
 * that build each group of pictures. Those functions return lists of named images, which
 * uiPictures joins with the menu pictures and writeUiPictures passes to the output one by one.
 * Coordinates are pixels with y pointing down, so a shape's top has the smaller y. Nothing is
 * blended between pictures; each starts from its own Image.
 */
#include "ui_pictures.h"

#include <cmath>

#include "generate.h"
#include "menu_pictures.h"
#include "rng.h"
#include "shapes.h"
#include "toys.h"

namespace contentgen {

namespace {

constexpr float kPi = 3.14159265f;
using glm::vec2;
const Rgba kInk = hex(0x2B2140);
const Rgba kWhite(1, 1, 1, 1);
const Rgba kSkin = hex(0xFFD7B5);

// Fills a shape with a dark outline around it.
template <class Sdf>
void outlined(Image& img, Sdf sdf, const Rgba& fill, float line = 6.f) {
    // The painted area is the whole picture, so callers need not work out bounds for the shape or
    // its outline.
    vec2 lo(0), hi(static_cast<float>(img.width), static_cast<float>(img.height));
    // Subtracting `line` from the distance grows the shape by that many pixels. The grown shape
    // goes down first in ink and the real one covers its middle, so just the rim stays dark;
    // swapping the two calls would hide the fill. The sdf must return distances in pixels, or the
    // rim comes out at another width.
    paint(
        img, lo, hi, [&](vec2 p) { return sdf(p) - line; }, kInk);
    paint(img, lo, hi, sdf, fill);
}

// With y pointing down, a positive angle turns clockwise on screen. The shapes here turn the
// sample point by the negative angle instead, which turns the drawn shape by the positive one.
vec2 rotate(vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// A pointing hand: fist with the index finger out along -y, turned by `angle`.
void hand(Image& img, vec2 tip, float size, float angle) {
    // The hand is described in units of `size` with the fingertip at the origin, then scaled back
    // to pixels at the end so the outline keeps its intended width. At angle 0 the finger points
    // up the screen and the rest hangs below `tip`; a positive angle leans the finger to the right
    // and moves the palm to the lower left.
    auto shape = [=](vec2 p) {
        vec2 q = rotate(p - tip, -angle) / size;
        float finger = sdf::segment(q, {0, 0.12f}, {0, 0.9f}, 0.26f);
        float palm = sdf::roundedBox(q - vec2(0.12f, 1.25f), {0.42f, 0.42f}, 0.2f);
        float knuckles = std::min({sdf::circle(q - vec2(0.3f, 0.82f), 0.17f),
                                   sdf::circle(q - vec2(0.5f, 0.92f), 0.16f),
                                   sdf::circle(q - vec2(0.2f, 0.8f), 0.16f)});
        float thumb = sdf::segment(q, {-0.3f, 1.2f}, {-0.42f, 0.9f}, 0.22f);
        float cuff = sdf::roundedBox(q - vec2(0.12f, 1.8f), {0.36f, 0.2f}, 0.06f);
        return std::min({finger, palm, knuckles, thumb, cuff}) * size;
    };
    // The outline grows with the hand: size 150 gives 7.5 pixels and size 95 gives 4.75.
    outlined(img, shape, kSkin, size * 0.05f);
    // This is the same box as the cuff inside `shape`, painted again in blue over the skin colour.
    // Change both together, or the sleeve will no longer fit its outline.
    auto cuff = [=](vec2 p) {
        vec2 q = rotate(p - tip, -angle) / size;
        return sdf::roundedBox(q - vec2(0.12f, 1.8f), {0.36f, 0.2f}, 0.06f) * size;
    };
    // The width serves for both axes here, so this covers the whole picture as long as it is not
    // taller than wide. The pictures that use a hand are square.
    paint(img, vec2(0), vec2(static_cast<float>(img.width)), cuff, hex(0x5C7CFA));
    auto nail = [=](vec2 p) {
        vec2 q = rotate(p - tip, -angle) / size;
        return sdf::roundedBox(q - vec2(0, 0.2f), {0.07f, 0.09f}, 0.05f) * size;
    };
    paint(img, vec2(0), vec2(static_cast<float>(img.width)), nail, hex(0xFFB3B3));
}

void arrow(Image& img, vec2 from, vec2 to, float width, const Rgba& colour) {
    // `from` and `to` must differ, since normalizing a zero vector gives no usable direction. `n`
    // is `d` turned by a quarter, for the two back corners of the head.
    vec2 d = glm::normalize(to - from), n(-d.y, d.x);
    std::vector<vec2> head = {to, to - d * width * 2.2f + n * width * 1.5f,
                              to - d * width * 2.2f - n * width * 1.5f};
    // The shaft stops 1.5 widths short of the tip while the head reaches back 2.2 widths, so the
    // two overlap without the shaft showing past the point. For width 16 and a tip at y = 290
    // pointing down, the head starts at 254.8, is 48 pixels wide there, and the shaft's end point
    // is at 266.
    auto shape = [&](vec2 p) {
        return std::min(sdf::segment(p, from, to - d * width * 1.5f, width), sdf::polygon(p, head));
    };
    outlined(img, shape, colour, 5);
}

Image card(int size, const Rgba& border) {
    Image img(size, size);
    vec2 c(size * 0.5f);
    // The half side of 0.46 leaves a margin of 4 percent on each side: a 512 pixel card reaches
    // about 235.5 pixels from its centre, leaving some 20 pixels free.
    float h = size * 0.46f;
    paint(
        img, vec2(0), vec2(static_cast<float>(size)),
        [&](vec2 p) {
            return sdf::roundedBox(p - c, {h, h}, size * 0.08f);
        },
        border);
    // The face is inset by 14 pixels, which is the visible width of the border along the straight
    // sides. It must follow the border box, which is painted solid and not as a frame.
    paintWith(
        img, vec2(0), vec2(static_cast<float>(size)),
        [&](vec2 p) {
            return sdf::roundedBox(p - c, {h - 14, h - 14}, size * 0.07f);
        },
        [&](vec2 p) { return mix(hex(0xFFFFFF, 0.96f), hex(0xFFF4D6, 0.96f), p.y / size); });
    return img;
}

void egg(Image& img, vec2 c, float r, const Rgba& colour) {
    outlined(
        img,
        [&](vec2 p) {
            vec2 q = p - c;
            // The half above the centre is stretched more than the one below, which gives the
            // pointed top. With r = 120 the egg reaches 156 pixels up and 126 down. The halves
            // meet without a step because q.y / k is 0 on the dividing line for either k.
            float k = q.y < 0 ? 1.3f : 1.05f;
            // The factor 0.9 leaves the edge where it is, as zero stays zero, but widens the
            // outline a little: 6 pixels become about 6.7 at the sides and more at the stretched
            // top.
            return (glm::length(vec2(q.x, q.y / k)) - r) * 0.9f;
        },
        colour, 6);
    paint(
        img, c - r, c + r,
        [&](vec2 p) {
            // Dividing x by 0.6 narrows the circle into an upright oval, up and to the left of the
            // centre. For r = 120 it is about 26 pixels wide and 43 tall.
            return sdf::circle((p - c - vec2(-r * 0.35f, -r * 0.5f)) / vec2(0.6f, 1.f), r * 0.18f);
        },
        Rgba(1, 1, 1, 0.6f));
}

// A teddy bear standing for the toy that came out of the egg.
void teddy(Image& img, vec2 c, float r, const Rgba& fur) {
    const Rgba light = mix(fur, kWhite, 0.45f);
    // All parts are placed in multiples of `r` around `c`, so the bear scales as one. It is taller
    // than 2r: the ears reach 1.18r above `c` and the feet 1.17r below, so r = 120 needs about 282
    // pixels plus the outline.
    auto body = [=](vec2 p) {
        float head = sdf::circle(p - c - vec2(0, -r * 0.55f), r * 0.5f);
        float ears = std::min(sdf::circle(p - c - vec2(-r * 0.42f, -r * 0.98f), r * 0.2f),
                              sdf::circle(p - c - vec2(r * 0.42f, -r * 0.98f), r * 0.2f));
        float trunk =
            sdf::circle((p - c - vec2(0, r * 0.45f)) / vec2(0.85f, 1.f), r * 0.52f) * 0.85f;
        float arms = std::min(sdf::segment(p, c + vec2(-r * 0.4f, r * 0.15f),
                                           c + vec2(-r * 0.8f, r * 0.5f), r * 0.16f),
                              sdf::segment(p, c + vec2(r * 0.4f, r * 0.15f),
                                           c + vec2(r * 0.8f, r * 0.5f), r * 0.16f));
        float legs = std::min(sdf::circle(p - c - vec2(-r * 0.32f, r * 0.95f), r * 0.22f),
                              sdf::circle(p - c - vec2(r * 0.32f, r * 0.95f), r * 0.22f));
        // The parts are joined before outlining, so one dark line runs round the whole bear and
        // none shows where head, arms and trunk overlap.
        return std::min({head, ears, trunk, arms, legs});
    };
    outlined(img, body, fur, 6);
    paint(
        img, vec2(0), vec2(static_cast<float>(img.width)),
        [=](vec2 p) {
            return sdf::circle((p - c - vec2(0, r * 0.5f)) / vec2(0.8f, 1.f), r * 0.3f) * 0.8f;
        },
        light);
    // The muzzle goes on before the eyes and nose, because the nose lies on top of it.
    paint(
        img, vec2(0), vec2(static_cast<float>(img.width)),
        [=](vec2 p) {
            return sdf::circle((p - c - vec2(0, -r * 0.4f)) / vec2(1.2f, 1.f), r * 0.17f);
        },
        light);
    for (float side : {-1.f, 1.f})
        paint(
            img, vec2(0), vec2(static_cast<float>(img.width)),
            [=](vec2 p) {
                return sdf::circle(p - c - vec2(side * r * 0.2f, -r * 0.66f), r * 0.07f);
            },
            kInk);
    paint(
        img, vec2(0), vec2(static_cast<float>(img.width)),
        [=](vec2 p) { return sdf::circle(p - c - vec2(0, -r * 0.45f), r * 0.07f); }, kInk);
}

// Each block paints back to front on a fresh card, so later shapes cover earlier ones, and then
// moves the image into the list. `img` must not be drawn on after that move.
std::vector<NamedPicture> tutorials() {
    const int s = 512;
    std::vector<NamedPicture> out;
    {  // 1: rub the foil
        Image img = card(s, hex(0xFFB703));
        egg(img, {256, 250}, 120, hex(0xD4A017));
        // `prev` carries the end of each stroke to the next, so six strokes form one unbroken
        // zigzag. It starts at (170, 190); odd steps go down to y = 320 and even ones back up to
        // 190. The last ends at (350, 190), where the fingertip is then placed.
        vec2 prev(170, 190);
        for (int i = 1; i <= 6; ++i) {
            vec2 p(170 + i * 30.f, i % 2 ? 320.f : 190.f);
            paint(
                img, vec2(0), vec2(s), [&](vec2 q) { return sdf::segment(q, prev, p, 12); },
                hex(0x6B3A1F));
            prev = p;
        }
        hand(img, prev, 150, -0.3f);
        out.push_back({"ui/tutorial_1_scratch.png", std::move(img)});
    }
    {  // 2: swipe down to cut
        Image img = card(s, hex(0xFB5607));
        egg(img, {230, 250}, 120, hex(0x8B4A2B));
        // Seven dashes, each 20 pixels long and 42 apart, mark the cut from y = 110 to 382. That
        // spans the egg, whose body runs from y = 94 to 376.
        for (int i = 0; i < 7; ++i)
            paint(
                img, vec2(0), vec2(s),
                [&](vec2 q) {
                    return sdf::segment(q, {230, 110.f + i * 42}, {230, 130.f + i * 42}, 8);
                },
                kWhite);
        arrow(img, {370, 90}, {370, 290}, 16, hex(0xFFBE0B));
        hand(img, {370, 310}, 95, 0.f);
        out.push_back({"ui/tutorial_2_swipe_cut.png", std::move(img)});
    }
    {  // 3: tap the toy
        Image img = card(s, hex(0x3A86FF));
        teddy(img, {256, 230}, 120, hex(0xC68B59));
        // Ripples of radius 30, 56 and 82 spread from the point the finger touches, fading from
        // 0.9 through 0.65 to 0.4. Their centre and the fingertip below must stay the same point.
        for (int i = 0; i < 3; ++i)
            paint(
                img, vec2(0), vec2(s),
                [&](vec2 q) { return sdf::ring(q - vec2(256, 280), 30.f + i * 26, 7); },
                Rgba(1, 1, 1, 0.9f - i * 0.25f));
        hand(img, {256, 280}, 110, 0.f);
        out.push_back({"ui/tutorial_3_tap.png", std::move(img)});
    }
    {  // 4: pinch the capsule
        Image img = card(s, hex(0x8338EC));
        outlined(
            img,
            [&](vec2 p) {
                return sdf::roundedBox(p - vec2(256, 230), {80, 115}, 78);
            },
            hex(0xFFD23F), 6);
        outlined(
            img,
            [&](vec2 p) {
                // The term added below y = 230 lifts the lower edge of the cap: the box alone
                // would end at 235, but there the sum is already positive, and it reaches zero at
                // 232.5. This part is painted over the full capsule, so its own outline draws the
                // seam.
                return sdf::roundedBox(p - vec2(256, 175), {80, 60}, 60) + std::max(0.f, p.y - 230);
            },
            hex(0xFF8A1F), 6);
        // Two fingers on the capsule, and arrows from their tips outwards, clear of the hands.
        hand(img, {206, 250}, 95, 0.45f);
        // The opposite angle mirrors the first hand about x = 256, so the two palms hang to the
        // lower left and lower right and leave the middle of the capsule visible.
        hand(img, {306, 250}, 95, -0.45f);
        arrow(img, {190, 215}, {80, 150}, 16, hex(0x06D6A0));
        arrow(img, {322, 215}, {432, 150}, 16, hex(0x06D6A0));
        out.push_back({"ui/tutorial_4_pinch.png", std::move(img)});
    }
    {  // 5: swipe the toy up into the album
        Image img = card(s, hex(0x06D6A0));
        outlined(
            img,
            [&](vec2 p) {
                return sdf::roundedBox(p - vec2(150, 110), {70, 55}, 10);
            },
            hex(0x3A86FF), 6);
        paint(
            img, vec2(0), vec2(s),
            [&](vec2 p) {
                return sdf::segment(p, {150, 60}, {150, 160}, 4);
            },
            kInk);
        teddy(img, {170, 330}, 90, hex(0xC68B59));
        // The hand stays inside the card: its cuff ends 2 sizes below the fingertip.
        arrow(img, {340, 290}, {340, 60}, 16, hex(0xFF006E));
        hand(img, {340, 300}, 95, 0.f);
        out.push_back({"ui/tutorial_5_swipe_up.png", std::move(img)});
    }
    {  // 6: a toy already in the album; the home button brings a new egg
        Image img = card(s, hex(0xFFBE0B));
        teddy(img, {170, 230}, 105, hex(0xC68B59));
        outlined(
            img, [&](vec2 p) { return sdf::circle(p - vec2(270, 130), 46); }, hex(0x06D6A0), 6);
        paint(
            img, vec2(0), vec2(s),
            [&](vec2 p) {
                // Both strokes share the point (264, 150), which joins them into one tick.
                return std::min(sdf::segment(p, {248, 132}, {264, 150}, 8),
                                sdf::segment(p, {264, 150}, {294, 112}, 8));
            },
            kWhite);
        outlined(
            img, [&](vec2 p) { return sdf::circle(p - vec2(370, 340), 70); }, hex(0x38B000), 6);
        // A small version of the house on the home button. The walls start at y = 336, two pixels
        // above the roof's base at 338, so no gap shows between them.
        std::vector<vec2> roof = {{370, 288}, {318, 338}, {422, 338}};
        paint(
            img, vec2(0), vec2(s), [&](vec2 p) { return sdf::polygon(p, roof); }, kWhite);
        paint(
            img, vec2(0), vec2(s),
            [&](vec2 p) {
                return sdf::roundedBox(p - vec2(370, 362), {36, 26}, 3);
            },
            kWhite);
        hand(img, {390, 330}, 80, -0.3f);
        out.push_back({"ui/tutorial_6_known_toy.png", std::move(img)});
    }
    return out;
}

// Layers from the back: a soft shadow 6 pixels lower, a dark disc, the coloured disc 8 pixels
// smaller so that a dark rim stays, a light ring inside the edge, and a gloss. The shadow is the
// lowest part and ends at y = 252, inside the 256 pixels. Callers paint their symbol on the
// returned image, so it lies above the gloss.
Image buttonBase(const Rgba& colour) {
    const int s = 256;
    Image img(s, s);
    vec2 c(128, 128);
    paint(
        img, vec2(0), vec2(s), [&](vec2 p) { return sdf::circle(p - c - vec2(0, 6), 118); },
        Rgba(0, 0, 0, 0.25f));
    paint(
        img, vec2(0), vec2(s), [&](vec2 p) { return sdf::circle(p - c, 118); }, kInk);
    paintWith(
        img, vec2(0), vec2(s), [&](vec2 p) { return sdf::circle(p - c, 110); },
        [&](vec2 p) { return mix(shade(colour, 1.25f), shade(colour, 0.8f), p.y / s); });
    paint(
        img, vec2(0), vec2(s), [&](vec2 p) { return sdf::ring(p - c, 104, 6); },
        Rgba(1, 1, 1, 0.5f));
    // The gloss is a circle of radius 70 squashed to 0.45 of its height, so it covers y from 38.5
    // to 101.5. The factor after the circle brings the distances back to pixel scale in the
    // squashed direction.
    paint(
        img, vec2(0), vec2(s),
        [&](vec2 p) { return sdf::circle((p - vec2(128, 70)) / vec2(1.f, 0.45f), 70) * 0.45f; },
        Rgba(1, 1, 1, 0.3f));
    return img;
}

// Curved arrow around the centre from angle a0 to a1 (radians, clockwise on screen when a1 > a0).
void curvedArrow(Image& img, vec2 c, float r, float a0, float a1, const Rgba& colour) {
    float lo = std::min(a0, a1), hi = std::max(a0, a1);
    auto arc = [=](vec2 p) {
        vec2 q = p - c;
        float a = std::atan2(q.y, q.x);
        float mid = (lo + hi) / 2, half = (hi - lo) / 2;
        // The angle is measured from the middle of the arc and wrapped to between -pi and pi, so
        // an arc may cross the jump of atan2. For an arc from 2.8 to 3.6, a point at -2.9 is -6.1
        // from the middle at 3.2, which wraps to about 0.18 and lies within the half span of 0.4.
        float da = std::remainder(a - mid, 2 * kPi);
        float ringD = sdf::ring(q, r, 22);
        if (std::fabs(da) <= half) return ringD;
        vec2 e0 = c + vec2(std::cos(lo), std::sin(lo)) * r,
             e1 = c + vec2(std::cos(hi), std::sin(hi)) * r;
        // Outside the span the distance is to the nearer end of the arc. The 11 is half the ring's
        // 22, which gives round ends as thick as the band; the two numbers must change together.
        return std::min(glm::length(p - e0), glm::length(p - e1)) - 11.f;
    };
    vec2 tipBase = c + vec2(std::cos(a1), std::sin(a1)) * r;
    // This is the direction of growing angle at the end of the arc, turned round when the arrow
    // runs the other way. From -0.3 to -2.9 the arrow passes over the top and its head points down
    // on the left.
    vec2 tangent = vec2(-std::sin(a1), std::cos(a1)) * (a1 > a0 ? 1.f : -1.f);
    vec2 normal(std::cos(a1), std::sin(a1));
    // The head starts at the end of the arc, reaches 40 pixels ahead and 34 to each side, so it
    // takes the arrow beyond angle a1. Leave room for it when choosing the angles.
    std::vector<vec2> head = {tipBase + tangent * 40.f, tipBase + normal * 34.f,
                              tipBase - normal * 34.f};
    outlined(
        img, [&](vec2 p) { return std::min(arc(p), sdf::polygon(p, head)); }, colour, 5);
}

std::vector<NamedPicture> buttons() {
    std::vector<NamedPicture> out;
    {
        Image img = buttonBase(hex(0x38B000));
        std::vector<vec2> roof = {{128, 50}, {205, 120}, {51, 120}};
        outlined(
            img,
            [&](vec2 p) {
                return std::min(sdf::polygon(p, roof),
                                sdf::roundedBox(p - vec2(128, 150), {52, 45}, 6));
            },
            kWhite, 5);
        // The door is painted in the button's own green, so it looks like an opening in the white
        // house.
        paint(
            img, vec2(0), vec2(256),
            [&](vec2 p) {
                return sdf::roundedBox(p - vec2(128, 168), {16, 28}, 6);
            },
            hex(0x38B000));
        out.push_back({"ui/button_home.png", std::move(img)});
    }
    {
        Image img = buttonBase(hex(0x3A86FF));
        outlined(
            img,
            [&](vec2 p) {
                return std::min(sdf::roundedBox(p - vec2(90, 128), {40, 58}, 8),
                                sdf::roundedBox(p - vec2(166, 128), {40, 58}, 8));
            },
            kWhite, 5);
        // The two pages overlap between x = 126 and 130; the dark spine lies over that join.
        paint(
            img, vec2(0), vec2(256),
            [&](vec2 p) {
                return sdf::segment(p, {128, 72}, {128, 184}, 8);
            },
            kInk);
        for (int i = 0; i < 2; ++i)
            paint(
                img, vec2(0), vec2(256),
                [&](vec2 p) { return sdf::circle(p - vec2(90.f + i * 76, 118), 16); },
                hex(0xFF70A6));
        out.push_back({"ui/button_album.png", std::move(img)});
    }
    {
        Image img = buttonBase(hex(0xFB8500));
        curvedArrow(img, {128, 128}, 60, -2.6f, 2.0f, kWhite);
        out.push_back({"ui/button_reset.png", std::move(img)});
    }
    {
        Image img = buttonBase(hex(0x8338EC));
        // The arc covers the upper half of its circle, so the centre sits at y = 140 instead of
        // 128 to bring the arrow nearer the middle of the button.
        curvedArrow(img, {128, 140}, 58, -0.3f, -2.9f, kWhite);
        out.push_back({"ui/button_rotate_left.png", std::move(img)});
    }
    {
        Image img = buttonBase(hex(0x8338EC));
        // These angles mirror those of the left button to within about 0.01: a mirrored angle is
        // -pi minus the original, so -0.3 becomes about -2.84.
        curvedArrow(img, {128, 140}, 58, -2.85f, -0.25f, kWhite);
        out.push_back({"ui/button_rotate_right.png", std::move(img)});
    }
    {  // the turn hint: the left rotate button's arrow round an egg, with a hand on its head
        Image img(512, 512);
        paint(
            img, vec2(0), vec2(512), [](vec2 p) { return sdf::circle(p - vec2(256, 256), 250); },
            Rgba(1, 1, 1, 0.85f));
        egg(img, {256, 250}, 95, hex(0x8B4A2B));
        // The left rotate button's way round, which is the way the egg turns itself.
        curvedArrow(img, {256, 256}, 185, -0.5f, -2.6f, hex(0x8338EC));
        hand(img, {130, 150}, 95, 0.45f);
        out.push_back({"ui/hint_turn.png", std::move(img)});
    }
    // One loop draws both states, so they differ just in the base colour, the red bar and the file
    // name.
    for (int on = 1; on >= 0; --on) {
        Image img = buttonBase(on ? hex(0xFF006E) : hex(0x8D99AE));
        egg(img, {128, 132}, 52, kWhite);
        for (int s = -1; s <= 1; s += 2)
            for (int k = 0; k < 2; ++k)
                paint(
                    img, vec2(0), vec2(256),
                    [&](vec2 p) {
                        vec2 q = p - vec2(128, 132);
                        // Flipping x lets one formula draw the waves on either side of the egg.
                        q.x *= static_cast<float>(s);
                        // Taking the largest value keeps what lies in all three shapes: the ring,
                        // the area more than 50 pixels to the side, and the band within 36 pixels
                        // of the centre line. What remains are short arcs of radius 70 and 86.
                        return std::max(
                            {sdf::ring(q, 70.f + k * 16, 6), -q.x + 50.f, std::fabs(q.y) - 36.f});
                    },
                    kWhite);
        // The bar is painted last so that it crosses the egg and the waves.
        if (!on)
            outlined(
                img,
                [&](vec2 p) {
                    return sdf::segment(p, {60, 60}, {196, 196}, 16);
                },
                hex(0xE63946), 4);
        out.push_back({on ? "ui/button_shake_on.png" : "ui/button_shake_off.png", std::move(img)});
    }
    {
        Image img = buttonBase(hex(0xE63946));
        arrow(img, {185, 128}, {65, 128}, 22, kWhite);
        out.push_back({"ui/button_back.png", std::move(img)});
    }
    {
        // The home shelf's next page: an egg and an arrow onwards.
        Image img = buttonBase(hex(0x2A9D8F));
        egg(img, {88, 128}, 40, kWhite);
        arrow(img, {128, 128}, {212, 128}, 20, kWhite);
        out.push_back({"ui/button_more_eggs.png", std::move(img)});
    }
    {
        // The pre-ad's close button: a cross on red.
        Image img = buttonBase(hex(0xE63946));
        // Both strokes go into one shape, so the outline runs round the cross as a whole. Outlined
        // one at a time, the second would draw a dark line across the first.
        outlined(
            img,
            [&](vec2 p) {
                return std::min(sdf::segment(p, {84, 84}, {172, 172}, 14),
                                sdf::segment(p, {172, 84}, {84, 172}, 14));
            },
            kWhite, 5);
        out.push_back({"ui/button_close.png", std::move(img)});
    }
    return out;
}

std::vector<NamedPicture> bars() {
    std::vector<NamedPicture> out;
    {
        Image frame(512, 64);
        vec2 c(256, 32);
        paint(
            frame, vec2(0), vec2(512, 64),
            [&](vec2 p) {
                // The absolute value turns the filled box into a band 5 pixels to each side of its
                // edge, leaving the inside transparent. The band's outer edge is 31 pixels from
                // the centre line, which just fits the height of 64.
                return std::fabs(sdf::roundedBox(p - c, {250, 26}, 26)) - 5;
            },
            kInk);
        paint(
            frame, vec2(0), vec2(512, 64),
            [&](vec2 p) {
                return std::fabs(sdf::roundedBox(p - c, {245, 21}, 21)) - 2.5f;
            },
            kWhite);
        out.push_back({"ui/progress_frame.png", std::move(frame)});
    }
    {
        Image fill(512, 64);
        vec2 c(256, 32);
        paintWith(
            fill, vec2(0), vec2(512, 64),
            [&](vec2 p) {
                // The fill reaches 19 pixels from the centre line and the frame's white line
                // begins at 18.5. Laid over each other at the same size, the two overlap by half a
                // pixel and leave no gap.
                return sdf::roundedBox(p - c, {243, 19}, 19);
            },
            [&](vec2 p) {
                // Colour depends on x + y, which gives diagonal stripes: 20 pixels of one pink,
                // then 20 of the other. Above y = 22 both are lightened as a gloss.
                bool stripe = std::fmod(p.x + p.y + 512, 40.f) < 20;
                Rgba col = stripe ? hex(0xFF5E7E) : hex(0xFF9EB5);
                return mix(col, kWhite, p.y < 22 ? 0.35f : 0.f);
            });
        out.push_back({"ui/progress_fill.png", std::move(fill)});
    }
    return out;
}

std::vector<NamedPicture> albumParts() {
    std::vector<NamedPicture> out;
    vec2 c(128);
    {
        Image img(256, 256);
        // Both rings have radius 118; the dark one is 16 wide and the gold one 10, so 3 pixels of
        // ink stay visible on each side. The dark ring's inner edge is at 110, a little inside the
        // 112 radius of the empty slot's disc.
        paint(
            img, vec2(0), vec2(256), [&](vec2 p) { return sdf::ring(p - c, 118, 16); }, kInk);
        paintWith(
            img, vec2(0), vec2(256), [&](vec2 p) { return sdf::ring(p - c, 118, 10); },
            [&](vec2 p) { return mix(hex(0xFFE066), hex(0xF4A300), p.y / 256); });
        out.push_back({"ui/album_slot_frame.png", std::move(img)});
    }
    {
        Image img(256, 256);
        paint(
            img, vec2(0), vec2(256), [&](vec2 p) { return sdf::circle(p - c, 112); },
            hex(0xDDE6F5, 0.9f));
        auto question = [&](vec2 p) {
            vec2 q = p - vec2(128, 100);
            // Cuts the lower left quarter out of the ring: a point is dropped when it is more than
            // 6 below the ring's centre and left of it. The hook that remains ends at the bottom
            // of the ring, y = 100 + 34 = 134, where the stem starts.
            float arc = std::max(sdf::ring(q, 34, 18), std::min(q.y - 6.f, -q.x));
            arc = std::min(arc, sdf::segment(p, {128, 134}, {128, 152}, 18));
            return std::min(arc, sdf::circle(p - vec2(128, 186), 12));
        };
        paint(img, vec2(0), vec2(256), question, hex(0x9AA8C7));
        out.push_back({"ui/album_slot_empty.png", std::move(img)});
    }
    {
        Image img(256, 256);
        paintWith(
            img, vec2(0), vec2(256), [&](vec2 p) { return sdf::circle(p - c, 126); },
            [&](vec2 p) {
                float d = glm::length(p - c) / 126;
                // The glow fades to nothing at the rim; halfway out the opacity is 0.5 to the
                // power 1.5 times 0.9, about 0.32. The lower limit of 0 matters because pow of a
                // negative number with this exponent is not a number.
                return Rgba(1.f, 0.92f, 0.3f, std::pow(std::max(0.f, 1 - d), 1.5f) * 0.9f);
            });
        auto star = sdf::starPoints(8, 120, 70);
        paint(
            img, vec2(0), vec2(256),
            [&](vec2 p) { return std::fabs(sdf::polygon(p - c, star)) - 5; }, hex(0xFFFFFF, 0.95f));
        out.push_back({"ui/blink_marker.png", std::move(img)});
    }
    return out;
}

// Scattered motifs over a gradient, for full-screen backgrounds.
template <class Motif>
Image background(Rgba top, Rgba bottom, uint64_t seed, int count, Motif motif) {
    // The motif is called with the image, a centre, a radius from 18 to 42 and a turn within one
    // full circle. It paints directly on the gradient, so later motifs may cover earlier ones.
    Image img(1024, 576);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.at(x, y) = mix(top, bottom, static_cast<float>(y) / img.height);
    Rng rng(seed);
    for (int i = 0; i < count; ++i)
        motif(img, vec2(rng.range(0, 1024), rng.range(0, 576)), rng.range(18, 42),
              rng.range(0, 2 * kPi));
    return img;
}

void paw(Image& img, vec2 c, float r, float turn, const Rgba& col) {
    auto shape = [&](vec2 p) {
        vec2 q = rotate(p - c, -turn);
        float d = sdf::circle(q / vec2(1.2f, 1.f) - vec2(0, r * 0.3f), r * 0.5f);
        // Four toes sit at -0.63r, -0.21r, 0.21r and 0.63r. The comparison counts as 1 for the
        // middle two, which lifts them from 0.35r to 0.5r above the centre.
        for (int k = 0; k < 4; ++k)
            d = std::min(d, sdf::circle(q - vec2((k - 1.5f) * r * 0.42f,
                                                 -r * (0.35f + 0.15f * (k == 1 || k == 2))),
                                        r * 0.2f));
        return d;
    };
    // The paw stays within about r of its centre at any turn, so a box of 1.5r does not clip it.
    paint(img, c - r * 1.5f, c + r * 1.5f, shape, col);
}

std::vector<NamedPicture> backgrounds() {
    std::vector<NamedPicture> out;
    struct Page {
        const char* file;
        Family family;
        int motif;  // 0 paws, 1 stars, 2 horseshoes, 3 footprints, 4 hearts
    };
    // Nine pages of six toys each cover numbers 1 to 54. A page holds one family for its colour,
    // so the shared cat and dog page uses the dog's.
    const Page pages[] = {{"ui/album_page_cat_1_6.png", Family::Cat, 0},
                          {"ui/album_page_human_7_12.png", Family::Human, 1},
                          {"ui/album_page_human_13_18.png", Family::Human, 4},
                          {"ui/album_page_human_19_24.png", Family::Human, 1},
                          {"ui/album_page_human_25_30.png", Family::Human, 4},
                          {"ui/album_page_horse_31_36.png", Family::Horse, 2},
                          {"ui/album_page_trex_37_42.png", Family::TRex, 3},
                          {"ui/album_page_dino_43_48.png", Family::Dinosaur, 3},
                          {"ui/album_page_cat_dog_49_54.png", Family::Dog, 0}};
    uint64_t seed = 70;
    for (const Page& pg : pages) {
        Rgba base = familyColour(pg.family);
        // The motifs are a slightly darker tone of the page's own colour, with the opacity set to
        // 1 whatever the base colour carries.
        Rgba ink = Rgba(glm::vec3(shade(base, 0.85f)), 1.f);
        int motif = pg.motif;
        // The seed rises with each page, from 70 to 78, so pages with the same motif get different
        // layouts. The two backgrounds below use 90 and 91; keep new seeds apart from these.
        out.push_back(
            {pg.file,
             background(
                 mix(base, kWhite, 0.4f), base, seed++, 40,
                 [&](Image& img, vec2 c, float r, float turn) {
                     if (motif == 0) {
                         paw(img, c, r, turn, ink);
                     } else if (motif == 1) {
                         auto pts = sdf::starPoints(5, r, r * 0.45f, turn);
                         paint(
                             img, c - r, c + r, [&](vec2 p) { return sdf::polygon(p - c, pts); },
                             ink);
                     } else if (motif == 2) {
                         paint(
                             img, c - r, c + r,
                             [&](vec2 p) {
                                 vec2 q = rotate(p - c, -turn);
                                 // Keeps the part of the ring above q.y = 0.2r, which leaves a
                                 // horseshoe open at the bottom before it is turned.
                                 return std::max(sdf::ring(q, r * 0.7f, r * 0.3f), q.y - r * 0.2f);
                             },
                             ink);
                     } else if (motif == 3) {
                         for (int k = -1; k <= 1; ++k) {
                             // The three toes start at the shared heel `c`, and their end points
                             // are turned here instead of the sample points.
                             vec2 toe = c + rotate(vec2(k * r * 0.45f, -r * 0.6f), turn);
                             paint(
                                 img, c - r * 1.5f, c + r * 1.5f,
                                 [&](vec2 p) { return sdf::segment(p, c, toe, r * 0.3f); }, ink);
                         }
                     } else {
                         paint(
                             img, c - r, c + r,
                             [&](vec2 p) {
                                 // A fifth of the turn limits the tilt to about 72 degrees, so no
                                 // heart ends upside down.
                                 return sdf::heart(rotate(p - c, -turn * 0.2f), r * 1.4f);
                             },
                             ink);
                     }
                 })});
    }
    out.push_back({"ui/album_overview_bg.png",
                   background(hex(0xFFD6E8), hex(0xCFEFFF), 90, 50,
                              [](Image& img, vec2 c, float r, float turn) {
                                  auto pts = sdf::starPoints(5, r * 0.8f, r * 0.36f, turn);
                                  paint(
                                      img, c - r, c + r,
                                      [&](vec2 p) { return sdf::polygon(p - c, pts); },
                                      hsv(turn / 6.3f, 0.35f, 1.f, 0.8f));
                              })});
    out.push_back({"ui/loading_background.png",
                   background(hex(0x5A189A), hex(0x3A86FF), 91, 70,
                              [](Image& img, vec2 c, float r, float turn) {
                                  auto pts = sdf::starPoints(4, r * 0.5f, r * 0.12f, turn);
                                  paint(
                                      img, c - r, c + r,
                                      [&](vec2 p) { return sdf::polygon(p - c, pts); },
                                      Rgba(1, 1, 1, 0.7f));
                              })});
    {
        // The wall behind the shelf; the boards are pictures of their own, laid out under the
        // rows of eggs on every screen.
        Image wall(1024, 576);
        for (int y = 0; y < 576; ++y)
            for (int x = 0; x < 1024; ++x) {
                // Stripes are 32 pixels wide, and 32 of them fill the width. The row starts with
                // one colour and ends with the other.
                bool stripe = (x / 32) % 2 == 0;
                wall.at(x, y) = stripe ? hex(0xFFF1D6) : hex(0xFFE3B8);
            }
        out.push_back({"ui/home_shelf_bg.png", std::move(wall)});
        // One board seen from the front: its lit top edge, the plank and a shadow below it.
        Image board(1024, 64);
        paint(
            board, vec2(0, 0), vec2(1024, 64),
            [](vec2 p) {
                return sdf::roundedBox(p - vec2(512, 30), {512, 22}, 4);
            },
            hex(0x8B5A2B));
        paint(
            board, vec2(0, 0), vec2(1024, 64),
            [](vec2 p) {
                return sdf::roundedBox(p - vec2(512, 12), {512, 5}, 3);
            },
            hex(0xC68B59));
        // The shadow starts at y = 52, exactly where the plank ends, and is 4 pixels shorter at
        // each end.
        paint(
            board, vec2(0, 0), vec2(1024, 64),
            [](vec2 p) {
                return sdf::roundedBox(p - vec2(512, 57), {508, 5}, 3);
            },
            Rgba(0, 0, 0, 0.15f));
        out.push_back({"ui/home_shelf_board.png", std::move(board)});
    }
    return out;
}

std::vector<NamedPicture> loadingAndParticles() {
    std::vector<NamedPicture> out;
    {
        Image img(256, 256);
        // Twelve dots run clockwise from the top, growing from radius 8 to 21.2 and from opacity
        // 0.25 to 1. The opacity divides by 11 so that the last dot is fully opaque; the hue
        // divides by 12 because hue 1 would repeat the first dot's red.
        for (int i = 0; i < 12; ++i) {
            float a = 2 * kPi * i / 12 - kPi / 2;
            vec2 c = vec2(128) + vec2(std::cos(a), std::sin(a)) * 95.f;
            float r = 8 + i * 1.2f;
            paint(
                img, c - r, c + r, [&](vec2 p) { return sdf::circle(p - c, r); },
                hsv(i / 12.f, 0.6f, 1.f, 0.25f + 0.75f * i / 11));
        }
        out.push_back({"ui/loading_spinner.png", std::move(img)});
    }
    const int s = 64;
    vec2 c(32);
    {
        Image img(s, s);
        auto pts = sdf::starPoints(5, 30, 13);
        paint(
            img, vec2(0), vec2(s), [&](vec2 p) { return sdf::polygon(p - c, pts); }, hex(0xFFD23F));
        out.push_back({"effects/particle_star.png", std::move(img)});
    }
    {
        Image img(s, s);
        paintWith(
            img, vec2(0), vec2(s), [&](vec2 p) { return sdf::circle(p - c, 31); },
            [&](vec2 p) {
                vec2 q = glm::abs(p - c);
                // Two crossed beams fade quickly across and slowly along their length, and a round
                // glow fills the middle. Ten pixels out along an axis the opacity is about 0.55,
                // but on the diagonal just the glow is left, at about 0.22.
                float a = std::max(std::exp(-q.x * 0.45f) * std::exp(-q.y * 0.06f),
                                   std::exp(-q.y * 0.45f) * std::exp(-q.x * 0.06f));
                a = std::max(a, std::exp(-glm::length(p - c) * 0.15f));
                return Rgba(1, 1, 1, std::min(1.f, a));
            });
        out.push_back({"effects/particle_sparkle.png", std::move(img)});
    }
    {
        Image img(s, s);
        paint(
            img, vec2(0), vec2(s),
            [&](vec2 p) {
                return sdf::roundedBox(rotate(p - c, 0.5f), {24, 12}, 4);
            },
            kWhite);
        out.push_back({"effects/particle_confetti.png", std::move(img)});
    }
    {
        Image img(s, s);
        paint(
            img, vec2(0), vec2(s), [&](vec2 p) { return sdf::circle(p - c, 28); },
            hex(0xBDE0FE, 0.25f));
        paint(
            img, vec2(0), vec2(s), [&](vec2 p) { return sdf::ring(p - c, 27, 3); },
            hex(0xFFFFFF, 0.9f));
        paint(
            img, vec2(0), vec2(s), [&](vec2 p) { return sdf::circle(p - vec2(22, 22), 5); },
            hex(0xFFFFFF, 0.9f));
        out.push_back({"effects/particle_bubble.png", std::move(img)});
    }
    {
        Image img(s, s);
        std::vector<vec2> flake = {{8, 14}, {40, 6}, {58, 28}, {46, 56}, {14, 50}};
        paintWith(
            img, vec2(0), vec2(s), [&](vec2 p) { return sdf::polygon(p, flake); },
            [&](vec2 p) {
                // The sine is moved into the range 0 to 1, giving diagonal bands between grey and
                // white that repeat about every 31 units of x - y.
                return mix(hex(0xD9D9D9), hex(0xFFFFFF),
                           0.5f + 0.5f * std::sin((p.x - p.y) * 0.2f));
            });
        out.push_back({"effects/particle_foil_flake.png", std::move(img)});
    }
    {
        Image img(s, s);
        std::vector<vec2> crumb = {{14, 20}, {36, 10}, {54, 30}, {40, 52}, {16, 44}};
        // Subtracting 3 grows the crumb by 3 pixels and rounds its corners. The points stay at
        // least 10 pixels from the border to leave room for that.
        paint(
            img, vec2(0), vec2(s), [&](vec2 p) { return sdf::polygon(p, crumb) - 3; },
            hex(0x6B3A1F));
        out.push_back({"effects/particle_chocolate.png", std::move(img)});
    }
    return out;
}

// Drawn stretched over the whole screen behind a network ad, so any size will do.
std::vector<NamedPicture> adBackground() {
    std::vector<NamedPicture> out;
    out.push_back({"ui/ad_background_black.png", Image(4, 4, Rgba(0, 0, 0, 1))});
    return out;
}

}  // namespace

std::vector<NamedPicture> uiPictures() {
    std::vector<NamedPicture> out;
    // The loop needs functions of one type: no arguments, returning a list of pictures. A new
    // group must be added here to reach the output, and its place sets the order. The temporary
    // list lives until its inner loop ends, so its pictures can be moved out without copying the
    // pixels.
    for (auto* part : {tutorials, buttons, bars, albumParts, backgrounds, loadingAndParticles,
                       adBackground, menuPictures})
        for (auto& p : part()) out.push_back(std::move(p));
    return out;
}

void writeUiPictures(OutputFiles& out) {
    // The whole list is built in memory before the first picture is written.
    for (const NamedPicture& p : uiPictures()) out.png(p.path, p.image);
}

}  // namespace contentgen
