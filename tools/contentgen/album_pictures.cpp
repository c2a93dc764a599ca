#include "album_pictures.h"

#include "rasteriser.h"
#include "shapes.h"
#include "toys.h"

namespace contentgen {

Image albumPicture(int number) {
    const int ss = 2, n = kAlbumPictureSize * ss;
    Family family = toyFamily(number);
    Rgba back = familyColour(family);
    Image img(n, n);
    glm::vec2 c(n * 0.5f);
    float r = n * 0.47f;
    paintWith(img, c - r, c + r, [&](glm::vec2 p) { return sdf::circle(p - c, r); }, [&](glm::vec2 p) {
        float d = glm::length(p - c - glm::vec2(-r * 0.25f, -r * 0.3f)) / (r * 1.6f);
        return mix(Rgba(1, 1, 1, 1), back, std::clamp(d * 1.4f, 0.f, 1.f));
    });
    paint(img, c - r, c + r, [&](glm::vec2 p) { return sdf::ring(p - c, r - n * 0.012f, n * 0.024f); }, Rgba(1, 1, 1, 0.95f));
    // Shadow under the feet.
    glm::vec2 sc(c.x, n * 0.86f);
    paint(img, sc - glm::vec2(r * 0.6f, r * 0.12f), sc + glm::vec2(r * 0.6f, r * 0.12f),
          [&](glm::vec2 p) { glm::vec2 q = (p - sc) / glm::vec2(r * 0.5f, r * 0.08f); return (glm::length(q) - 1) * r * 0.08f; },
          Rgba(0, 0, 0, 0.12f));
    RenderView view;
    view.size = n;
    bool sideways = family == Family::Horse || family == Family::TRex || family == Family::Dinosaur;
    view.yawDegrees = sideways ? -20.f : 18.f;
    view.fill = 0.74f;
    Image toy = renderMesh(toyMesh(number), view);
    img.draw(toy, 0, static_cast<int>(n * -0.01f));
    return downsample(img, ss);
}

Image albumSilhouette(int number) {
    const int ss = 2, n = kAlbumPictureSize * ss;
    Family family = toyFamily(number);
    Image img(n, n);
    glm::vec2 c(n * 0.5f);
    float r = n * 0.47f;
    paint(img, c - r, c + r, [&](glm::vec2 p) { return sdf::circle(p - c, r); }, Rgba(1, 1, 1, 0.55f));
    RenderView view;
    view.size = n;
    bool sideways = family == Family::Horse || family == Family::TRex || family == Family::Dinosaur;
    view.yawDegrees = sideways ? -20.f : 18.f;
    view.fill = 0.74f;
    Image toy = renderMesh(toyMesh(number), view);
    // The shape alone, in one flat shade: the toy still to be found.
    for (int y = 0; y < toy.height; ++y)
        for (int x = 0; x < toy.width; ++x) {
            Rgba& px = toy.at(x, y);
            px = Rgba(0.36f, 0.31f, 0.45f, px.a * 0.8f);
        }
    img.draw(toy, 0, static_cast<int>(n * -0.01f));
    return downsample(img, ss);
}

}  // namespace contentgen
