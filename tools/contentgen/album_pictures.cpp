/*
 * Renders a toy's model and composes it into round album images, one in colour and one as a flat
 * shape. albumToy's result feeds both albumPicture and albumSilhouette, which draw it at the left
 * edge of a 512-pixel canvas, so it has to be rendered at that size, and scale down only at the
 * end.
 */
#include "album_pictures.h"

#include "rasteriser.h"
#include "shapes.h"
#include "toys.h"

namespace contentgen {

namespace {
constexpr int kSupersample = 2;
constexpr int kSide = kAlbumPictureSize * kSupersample;
}  // namespace

Image albumToy(int number) {
    Family family = toyFamily(number);
    RenderView view;
    view.size = kSide;
    bool sideways = family == Family::Horse || family == Family::TRex || family == Family::Dinosaur;
    view.yawDegrees = sideways ? -20.f : 18.f;
    view.fill = 0.74f;
    return renderMesh(toyMesh(number), view);
}

Image albumPicture(int number, const Image& toy) {
    const int n = kSide;
    Family family = toyFamily(number);
    Rgba back = familyColour(family);
    Image img(n, n);
    glm::vec2 c(n * 0.5f);
    float r = n * 0.47f;
    paintWith(
        img, c - r, c + r, [&](glm::vec2 p) { return sdf::circle(p - c, r); },
        [&](glm::vec2 p) {
            // The light spot sits up and left of the centre. The family colour is full once d *
            // 1.4 reaches 1, about 1.14 r from the spot, which the lower right rim exceeds.
            float d = glm::length(p - c - glm::vec2(-r * 0.25f, -r * 0.3f)) / (r * 1.6f);
            return mix(Rgba(1, 1, 1, 1), back, std::clamp(d * 1.4f, 0.f, 1.f));
        });
    paint(
        img, c - r, c + r,
        [&](glm::vec2 p) { return sdf::ring(p - c, r - n * 0.012f, n * 0.024f); },
        Rgba(1, 1, 1, 0.95f));
    // Shadow under the feet.
    glm::vec2 sc(c.x, n * 0.86f);
    paint(
        img, sc - glm::vec2(r * 0.6f, r * 0.12f), sc + glm::vec2(r * 0.6f, r * 0.12f),
        [&](glm::vec2 p) {
            // Dividing by the half axes turns the ellipse into a unit circle; multiplying by the
            // short one brings the distance back to roughly pixels.
            glm::vec2 q = (p - sc) / glm::vec2(r * 0.5f, r * 0.08f);
            return (glm::length(q) - 1) * r * 0.08f;
        },
        Rgba(0, 0, 0, 0.12f));
    img.draw(toy, 0, static_cast<int>(n * -0.01f));
    return downsample(img, kSupersample);
}

Image albumSilhouette(const Image& toy) {
    const int n = kSide;
    Image img(n, n);
    glm::vec2 c(n * 0.5f);
    float r = n * 0.47f;
    paint(
        img, c - r, c + r, [&](glm::vec2 p) { return sdf::circle(p - c, r); },
        Rgba(1, 1, 1, 0.55f));
    // The shape alone, in one flat shade: the toy still to be found.
    Image shape = toy;
    for (Rgba& px : shape.px) px = Rgba(0.36f, 0.31f, 0.45f, px.a * 0.8f);
    img.draw(shape, 0, static_cast<int>(n * -0.01f));
    return downsample(img, kSupersample);
}

}  // namespace contentgen
