/*
 * Paints the menu pictures in memory and returns them with their output names; writing them is
 * left to the caller. Each of the three menus starts from the same panel, then gets its buttons,
 * then a white symbol on each button, and this order matters because later shapes cover earlier
 * ones. Button rectangles are given in menu units of two pixels, while the symbol functions take a
 * centre and a size in pixels. The social icon and the rating star are separate square pictures
 * without a panel.
 */
#include "menu_pictures.h"

#include "shapes.h"

namespace contentgen {

namespace {

using glm::vec2;
const Rgba kWhite(1, 1, 1, 1);
// In menu units this is 257 by 128: the right-hand buttons end at 168 + 81 = 249, which leaves the
// same margin of 8 as on the left.
constexpr int kWidth = 514, kHeight = 256;

// A rectangle in picture units (two pixels each), as the menus give their buttons.
struct Units {
    float x, y, w, h;
    // For {8, 68, 80, 56} this gives lo (16, 136), hi (176, 248) and centre (96, 192), with
    // symbol() higher up at y = 136 + 112 * 0.3 = 169.6.
    vec2 lo() const { return vec2(x, y) * 2.f; }
    vec2 hi() const { return vec2(x + w, y + h) * 2.f; }
    vec2 centre() const { return (lo() + hi()) * 0.5f; }
    // The middle of the upper part, where the symbol goes above the caption.
    vec2 symbol() const { return {centre().x, y * 2.f + h * 2.f * 0.3f}; }
};

// Offers the whole picture as the box to paint, so a shape needs no bounds of its own; the price
// is that its distance is worked out for every pixel.
template <class Sdf>
void fill(Image& img, Sdf sdf, const Rgba& c) {
    paint(img, vec2(0), vec2(static_cast<float>(img.width), static_cast<float>(img.height)), sdf,
          c);
}

// The white box stays visible as a rim 8 pixels wide, because the gradient box painted over it is
// that much smaller on each side.
Image panel() {
    Image img(kWidth, kHeight);
    const vec2 c(kWidth / 2.f, kHeight / 2.f), half(kWidth / 2.f - 2, kHeight / 2.f - 2);
    fill(
        img, [&](vec2 p) { return sdf::roundedBox(p - c, half, 28); }, kWhite);
    paintWith(
        img, vec2(0), vec2(kWidth, kHeight),
        [&](vec2 p) { return sdf::roundedBox(p - c, half - 8.f, 22); },
        [&](vec2 p) { return mix(hex(0x7B5CD6), hex(0x5A3FB0), p.y / kHeight); });
    return img;
}

// A raised button filling its touch area less a small gap.
void button(Image& img, const Units& u, const Rgba& colour) {
    // Taking 7 pixels off each side leaves a gap of 14 between neighbours whose touch areas meet,
    // such as quit and more at x = 176.
    const vec2 c = u.centre(), half = (u.hi() - u.lo()) * 0.5f - 7.f;
    // The darker copy sits 4 pixels lower and has to come first, so that the button covers all but
    // its lower edge.
    fill(
        img, [&](vec2 p) { return sdf::roundedBox(p - c - vec2(0, 4), half, 18); },
        shade(colour, 0.65f));
    fill(
        img, [&](vec2 p) { return sdf::roundedBox(p - c, half, 18); }, colour);
}

void play(Image& img, vec2 c, float r) {
    const std::vector<vec2> tri = {c + vec2(-r * 0.6f, -r), c + vec2(r, 0), c + vec2(-r * 0.6f, r)};
    // Subtracting 3 from the distance moves the outline 3 pixels outwards.
    fill(
        img, [&](vec2 p) { return sdf::polygon(p, tri) - 3; }, kWhite);
}

void cross(Image& img, vec2 c, float r) {
    fill(
        img,
        [&](vec2 p) {
            // The smaller of two distances is the union of the shapes, so both strokes are painted
            // in one pass.
            return std::min(sdf::segment(p, c - vec2(r), c + vec2(r), 7),
                            sdf::segment(p, c + vec2(r, -r), c + vec2(-r, r), 7));
        },
        kWhite);
}

// Four squares around c. At r = 22 their centres lie 12.1 pixels out and their half-size is 8.8,
// which leaves 6.6 pixels between them.
void grid(Image& img, vec2 c, float r) {
    for (float dx : {-1.f, 1.f})
        for (float dy : {-1.f, 1.f})
            fill(
                img,
                [&](vec2 p) {
                    return sdf::roundedBox(p - c - vec2(dx, dy) * r * 0.55f, vec2(r * 0.4f), 4);
                },
                kWhite);
}

// An open door with an arrow leaving through it.
void exitDoor(Image& img, vec2 c, float r) {
    fill(
        img,
        [&](vec2 p) { return sdf::roundedBox(p - c - vec2(-r * 0.35f, 0), vec2(r * 0.45f, r), 3); },
        kWhite);
    // The opening is painted in the quit button's own red so that the door looks like a frame; a
    // new button colour has to be repeated here.
    fill(
        img,
        [&](vec2 p) {
            return sdf::roundedBox(p - c - vec2(-r * 0.35f, 0), vec2(r * 0.3f, r * 0.85f), 2);
        },
        hex(0xE63946));
    fill(
        img,
        [&](vec2 p) { return sdf::segment(p, c + vec2(-r * 0.2f, 0), c + vec2(r * 0.8f, 0), 5); },
        kWhite);
    // The head starts at 0.6 r, before the shaft's end at 0.8 r, so the two overlap without a gap.
    const std::vector<vec2> head = {c + vec2(r * 1.15f, 0), c + vec2(r * 0.6f, -r * 0.45f),
                                    c + vec2(r * 0.6f, r * 0.45f)};
    fill(
        img, [&](vec2 p) { return sdf::polygon(p, head); }, kWhite);
}

void letterF(Image& img, vec2 c, float r) {
    fill(
        img,
        [&](vec2 p) {
            // Stem, hook and crossbar as one union. y grows downwards, so the stem runs from its
            // foot at +r up to -0.55 r, where the hook begins.
            return std::min(
                {sdf::segment(p, c + vec2(-r * 0.1f, r), c + vec2(-r * 0.1f, -r * 0.55f), 7),
                 sdf::segment(p, c + vec2(-r * 0.1f, -r * 0.55f), c + vec2(r * 0.5f, -r), 6),
                 sdf::segment(p, c + vec2(-r * 0.55f, -r * 0.05f), c + vec2(r * 0.4f, -r * 0.05f),
                              6)});
        },
        kWhite);
}

void bird(Image& img, vec2 c, float r) {
    fill(
        img, [&](vec2 p) { return sdf::circle(p - c, r * 0.6f); }, kWhite);
    fill(
        img, [&](vec2 p) { return sdf::circle(p - c - vec2(r * 0.45f, -r * 0.45f), r * 0.35f); },
        kWhite);
    // The beak's base at 0.7 r lies inside the head, which reaches 0.8 r, so no gap shows between
    // them.
    const std::vector<vec2> beak = {c + vec2(r * 0.7f, -r * 0.6f), c + vec2(r * 1.1f, -r * 0.45f),
                                    c + vec2(r * 0.7f, -r * 0.3f)};
    fill(
        img, [&](vec2 p) { return sdf::polygon(p, beak); }, hex(0xFFB703));
    const std::vector<vec2> wing = {c + vec2(-r * 0.2f, -r * 0.1f), c + vec2(-r * 1.1f, -r * 0.7f),
                                    c + vec2(-r * 0.6f, r * 0.3f)};
    fill(
        img, [&](vec2 p) { return sdf::polygon(p, wing); }, kWhite);
}

void heart(Image& img, vec2 c, float r, const Rgba& colour) {
    // The heart's tip lies at its origin, its lobes above.
    fill(
        img, [&](vec2 p) { return sdf::heart(p - c - vec2(0, r * 0.5f), r); }, colour);
}

}  // namespace

std::vector<NamedPicture> menuPictures() {
    std::vector<NamedPicture> out;
    {
        Image img = panel();
        // The three areas meet edge to edge, 8 + 80 = 88 and 88 + 80 = 168; the visible gaps come
        // from button().
        const Units quit{8, 68, 80, 56}, more{88, 68, 80, 56}, cancel{168, 68, 81, 56};
        button(img, quit, hex(0xE63946));
        exitDoor(img, quit.symbol(), 22);
        button(img, more, hex(0x3A86FF));
        grid(img, more.symbol(), 22);
        button(img, cancel, hex(0x2A9D3F));
        play(img, cancel.symbol(), 20);
        out.push_back({"ui/quit_menu.png", std::move(img)});
    }
    {
        Image img = panel();
        const Units resume{49, 56, 154, 51};
        button(img, resume, hex(0x2A9D3F));
        // The single wide button has its symbol in the middle rather than in the upper part.
        play(img, resume.centre(), 30);
        out.push_back({"ui/resume_screen.png", std::move(img)});
    }
    {
        Image img = panel();
        const Units facebook{8, 7, 80, 56}, twitter{88, 7, 80, 56}, youtube{8, 68, 80, 56},
            more{88, 68, 80, 56}, cancel{168, 68, 81, 56};
        button(img, facebook, hex(0x1877F2));
        letterF(img, facebook.symbol(), 22);
        button(img, twitter, hex(0x1DA1F2));
        bird(img, twitter.symbol(), 20);
        button(img, youtube, hex(0xE62117));
        play(img, youtube.symbol(), 18);
        button(img, more, hex(0xF77F00));
        grid(img, more.symbol(), 22);
        button(img, cancel, hex(0x6C757D));
        cross(img, cancel.symbol(), 16);
        // The top right place of the grid has no button, so the heart is painted straight onto the
        // panel there.
        heart(img, Units{168, 7, 81, 56}.centre(), 48, hex(0xFF70A6));
        out.push_back({"ui/social_networks.png", std::move(img)});
    }
    {
        Image img(128, 128);
        const vec2 c(64, 64);
        fill(
            img, [&](vec2 p) { return sdf::roundedBox(p - c, vec2(60), 26); }, kWhite);
        fill(
            img, [&](vec2 p) { return sdf::roundedBox(p - c, vec2(54), 22); }, hex(0x7B5CD6));
        heart(img, c + vec2(0, 4), 34, kWhite);
        out.push_back({"ui/social_icon.png", std::move(img)});
    }
    {
        // White, so that the star picker's colours tint it.
        Image img(128, 128);
        const std::vector<vec2> star = sdf::starPoints(5, 60, 26);
        fill(
            img, [&](vec2 p) { return sdf::polygon(p - vec2(64, 68), star) - 2; }, kWhite);
        out.push_back({"ui/rating_star.png", std::move(img)});
    }
    return out;
}

}  // namespace contentgen
