/*
 * Adapts a fixed design size to the real screen in two independent ways, both worked out again
 * every frame so that a rotation or resize is followed. One component narrows its camera's
 * viewport to keep the design aspect. The other stretches its object by separate width and height
 * factors, and the instance that started first also scales the camera's view by the height factor.
 */
#include "prank/prank_screen_fit.h"

#include "engine/render/screen.h"

namespace QuorvelPrank {

ENG_REGISTER(PrankCameraRatio) {
    b.field("heightKoefficient", &PrankCameraRatio::heightKoefficient)
        .field("WIDTH", &PrankCameraRatio::WIDTH)
        .field("HEIGHT", &PrankCameraRatio::HEIGHT)
        .field("cam", &PrankCameraRatio::cam);
}

// `s` is the screen's aspect divided by the design's. On 1080 x 2400 with a 640 x 960 design it is
// 0.45 / 0.667 = 0.675, so the view takes 0.675 of the height and `heightKoefficient` shares out
// the other 0.325: 0.5 centres the view, 1 puts all the spare height on one side. On 1920 x 1080
// it is 2.667, which gives a width of 0.375 starting at 0.3125. Any size that is not positive
// yields the full screen, which avoids dividing by zero.
eng::Rect PrankCameraRatio::fittedViewport(float screenWidth, float screenHeight, float width,
                                           float height, float heightKoefficient) {
    if (screenWidth <= 0 || screenHeight <= 0 || width <= 0 || height <= 0) return {0, 0, 1, 1};
    const float s = (screenWidth / screenHeight) / (width / height);
    if (s < 1) return {0, (1 - s) * heightKoefficient, 1, s};
    return {(1 - 1 / s) / 2, 0, 1 / s, 1};
}

void PrankCameraRatio::awake() {
    if (!instance) instance = this;
}

void PrankCameraRatio::start() {
    if (cam) return;
    eng::Camera* own = getComponent<eng::Camera>();
    cam = own ? own : eng::Camera::main();
}

void PrankCameraRatio::update() {
    if (eng::Camera* c = cam.get())
        c->rect = fittedViewport(static_cast<float>(eng::Screen::width()),
                                 static_cast<float>(eng::Screen::height()), WIDTH, HEIGHT,
                                 heightKoefficient);
}

ENG_REGISTER(PrankStretchToFillScreen) {
    b.field("width", &PrankStretchToFillScreen::width)
        .field("height", &PrankStretchToFillScreen::height)
        .field("cam", &PrankStretchToFillScreen::cam);
}

void PrankStretchToFillScreen::InitCamera() {
    if (!cam) {
        eng::Transform* parent = transform().parent();
        eng::Camera* own = getComponent<eng::Camera>();
        eng::Camera* parents = parent ? parent->gameObject().getComponent<eng::Camera>() : nullptr;
        cam = !own && parents ? parents : own ? own : eng::Camera::main();
    }
    // The value update() multiplies; calling this again after update() has run would take an
    // already scaled size as the base.
    if (eng::Camera* c = cam.get())
        startCamSize = c->orthographic ? c->orthographicSize : c->fieldOfView;
}

void PrankStretchToFillScreen::start() {
    if (!instance) instance = this;
    InitCamera();
    startScale_ = transform().localScale;
}

void PrankStretchToFillScreen::update() {
    const float f1 = width > 0 ? static_cast<float>(eng::Screen::width()) / width : 1.f;
    const float f2 = height > 0 ? static_cast<float>(eng::Screen::height()) / height : 1.f;
    // Both results are computed from the values remembered at start, not from the last frame's, so
    // the factors do not pile up.
    if (instance.get() == this)
        if (eng::Camera* c = cam.get())
            (c->orthographic ? c->orthographicSize : c->fieldOfView) = startCamSize * f2;
    transform().localScale = {startScale_.x * f1, startScale_.y * f2, startScale_.z};
}

}  // namespace QuorvelPrank
