/*
 * Works out where a menu's picture, buttons and captions go, and holds the game still behind them.
 * The layout half is plain arithmetic: the diagonal picks the reduction, and the reduced scale
 * goes into menuLayout(). MenuHold carries the state: freezeStep() and makePlate() record what
 * they change and release() undoes it from those records, so the same object has to do both.
 */
#include "promo/menu_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/gui/canvas.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"

namespace qv {

float screenDiagonalMm(int width, int height, float dpi) {
    if (dpi <= 0) dpi = 300;
    const float w = static_cast<float>(width) * 25.4f / dpi,
                h = static_cast<float>(height) * 25.4f / dpi;
    return std::sqrt(w * w + h * h);
}

// The first match from the top decides, and a diagonal exactly on a step takes the next smaller
// one. At 246 mm a scale of 1 becomes 0.67 for the quit menu and stays 1 for the social screen.
float reducedMenuScale(float s, float d, MenuReduction steps) {
    if (d > 800) return s / 2.5f;
    if (d > 600) return s / 2.2f;
    if (d > 500) return s * 0.5f;
    if (d > 400) return s / 1.9f;
    if (d > 300) return s / 1.8f;
    if (d > 250) return s / 1.7f;
    if (d > 200 && steps == MenuReduction::QuitMenu) return s / 1.5f;
    return s;
}

MenuLayout menuLayout(int width, int height, int pictureWidth, int pictureHeight, float s,
                      const MenuAnchors& anchors, const MenuMargins& m) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // A missing picture lays out as a square of 256 pixels, so that the buttons still have a place.
    const float tw = pictureWidth > 0 ? static_cast<float>(pictureWidth) : 256,
                th = pictureHeight > 0 ? static_cast<float>(pictureHeight) : 256;
    MenuLayout out;
    out.s = s;
    out.p = std::min(H / th, W / tw);
    // At scale 1 the picture takes half its fitted size: 256 pixels square on a 640 x 960 screen
    // gives p = 2.5 and a side of 320. Positions passed to unit() therefore run to half the
    // texture's size, here 128.
    const float p = out.p, X = s * tw / 2, Y = s * th / 2;
    const float mO = static_cast<float>(m.overall), mL = static_cast<float>(m.left),
                mR = static_cast<float>(m.right), mT = static_cast<float>(m.top),
                mB = static_cast<float>(m.bottom);
    const float columns[3] = {p * (mO + mL), W / 2 - p * X / 2, W - p * (X + mO + mR)};
    const float rows[3] = {p * (mO + mT), H / 2 - p * Y / 2, H - p * (Y + mO + mB)};
    float x = columns[0], y = rows[0];
    for (size_t i = 0; i < anchors.size(); ++i)
        if (anchors[i]) x = columns[i % 3], y = rows[i / 3];
    out.picture = {x, y, p * X, p * Y};
    return out;
}

eng::Rect fingerSpaced(const eng::Rect& button, float dpi) {
    if (dpi <= 0) dpi = 300;
    // A little over half the gap at each side, never more than a quarter of the width.
    const float strip = std::min(1.1f / 25.4f * dpi, button.width / 4);
    return {button.x + strip, button.y, button.width - 2 * strip, button.height};
}

eng::GUIStyle menuCaptionStyle() {
    eng::GUIStyle style;
    style.alignment = eng::TextAnchor::MiddleCenter;
    style.wordWrap = false;
    style.normal.textColor = eng::Color::white();
    return style;
}

int captionFontSize(const eng::Rect& box, std::string_view text, float heightShare) {
    // Capitals of the interface font are about 0.65 of the font size wide.
    const float byHeight = box.height * heightShare,
                byWidth = box.width * 0.9f /
                          (0.65f * static_cast<float>(std::max<size_t>(text.size(), 1)));
    return std::max(8, static_cast<int>(std::min(byHeight, byWidth)));
}

void MenuHold::freezeStep(bool freeze) {
    // A scale of 0 is not recorded, so repeated calls during the freeze keep the running value.
    if (eng::Time::timeScale() > 0) savedTimeScale_ = eng::Time::timeScale();
    if (freeze) eng::Time::setTimeScale(0);
}

void MenuHold::release(bool rayban) {
    if (savedTimeScale_ > 0) eng::Time::setTimeScale(savedTimeScale_);
    if (!rayban) return;
    if (eng::GameObject* plate = plate_.get()) eng::destroy(plate);
    plate_.reset();
    for (const auto& caster : raycasters_)
        if (caster) caster->setEnabled(true);
    raycasters_.clear();
}

void MenuHold::makePlate(float raybanDistance) {
    // When a plate of this name exists, the ray casters are left alone too, so only the hold that
    // switched them off gives them back.
    if (plate_ || eng::find(plateName_)) return;
    eng::Engine& engine = eng::Engine::current();
    eng::Camera* camera = eng::Camera::main();
    if (!camera) camera = engine.findComponent<eng::Camera>();
    eng::GameObject* plate = engine.createObject(plateName_);
    plate->transform().localScale = {1000, 1000, 0.1f};
    plate->addComponent<eng::BoxCollider>();
    if (camera)
        plate->transform().setPosition(camera->transform().position() +
                                       glm::vec3(0, 0, 1) *
                                           (camera->nearClipPlane + raybanDistance));
    plate_ = eng::Ref<eng::GameObject>(plate);
    facePlate();
    for (eng::GraphicRaycaster* caster : engine.findComponents<eng::GraphicRaycaster>())
        if (caster->enabled()) {
            caster->setEnabled(false);
            raycasters_.emplace_back(caster);
        }
}

void MenuHold::facePlate() {
    eng::GameObject* plate = plate_.get();
    if (!plate) return;
    eng::Camera* camera = eng::Camera::main();
    if (!camera) camera = eng::Engine::current().findComponent<eng::Camera>();
    if (!camera) return;
    const glm::quat turn = camera->transform().rotation();
    eng::Transform& t = plate->transform();
    // Turns the plate parallel to the camera's view plane, wherever the plate stands.
    t.lookAt(t.position() + turn * glm::vec3(0, 0, -1), turn * glm::vec3(0, 1, 0));
}

}  // namespace qv
