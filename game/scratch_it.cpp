/*
 * Turns touches or the mouse into cleared foil pixels. setUp() waits half a second, then puts a
 * working texture on the material and its pixels into a ScratchSurface; until then tex is null and
 * hitPixel() rejects every press. After that update() picks an input path, a ray gives the texture
 * pixel, scratchAt() clears pixels in memory, and refresh() publishes the cleared fraction and
 * uploads the changed rectangle. Both input paths share one timer, which limits the uploads to
 * refreshRate. The codec at the end reads and prints that rate.
 */
#include "game/scratch_it.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "game/scratch_brush.h"
#include "game/tutorial_gate.h"

namespace qv {

ENG_REGISTER(ScratchIt) {
    b.field("interpolateMovement", &ScratchIt::interpolateMovement)
        .field("brushSize", &ScratchIt::brushSize)
        .field("refreshRate", &ScratchIt::refreshRate)
        .field("maxCycleByInterpolation", &ScratchIt::maxCycleByInterpolation)
        .field("alphaCheckPrecision", &ScratchIt::alphaCheckPrecision)
        .field("scratchCompleted", &ScratchIt::scratchCompleted)
        .field("Effect", &ScratchIt::Effect)
        .field("Mask", &ScratchIt::Mask)
        .field("Clips", &ScratchIt::Clips)
        .field("timer", &ScratchIt::timer)
        .field("oldPosition", &ScratchIt::oldPosition);
}

void ScratchIt::start() {
    startRoutine(setUp());
}

eng::Routine ScratchIt::setUp() {
    co_await eng::WaitSeconds{0.5f};
    oldPosition = {0, 0};
    timer = 0;
    auto* renderer = getComponent<eng::MeshRenderer>();
    auto material = renderer ? renderer->material() : nullptr;
    current = material ? material->getTexture("_MainTex") : nullptr;
    if (!current) {
        eng::log::warning("ScratchIt: '" + gameObject().name() +
                          "' has no foil texture in _MainTex; nothing to scratch");
        co_return;
    }
    if (!current->isReadable) {
        eng::log::warning("ScratchIt: foil texture '" + current->name +
                          "' is not readable; it cannot be scratched");
        co_return;
    }
    data = current->getPixels32();
    tex = std::make_shared<eng::Texture>(current->width(), current->height());
    tex->name = current->name + " (scratched)";
    tex->wrapMode = current->wrapMode;
    tex->filterMode = current->filterMode;
    tex->setPixels32(data);
    material->setTexture("_MainTex", tex);
    tex->apply();
    // The surface gets its own copy of the pixels, so stamps leave data untouched. The fraction is
    // taken at once because pixels that are transparent to begin with already count as cleared.
    surface_ = scratch::ScratchSurface(data, tex->width(), tex->height(), alphaCheckPrecision);
    scratchCompleted = surface_.completion();
}

void ScratchIt::update() {
    // While a panel is open the timer stands still as well.
    if (TutorialGate::panelOpen()) return;
    timer += eng::Time::deltaTime();
    if (eng::Input::touchCount() > 0) {
        touchPath();
    } else if (eng::Input::getMouseButton(0)) {
        mousePath();
    } else {
        // Reached with no finger and no mouse button down. A finger that merely slides off the
        // foil leaves the sparkles and the sound as they are.
        if (Effect && Effect->activeSelf()) Effect->setActive(false);
        if (auto* source = getComponent<eng::AudioSource>(); source && source->isPlaying())
            source->stop();
    }
}

void ScratchIt::onDisable() {
    if (Effect) Effect->setActive(false);
}

void ScratchIt::touchPath() {
    // At _30_FPS the interval is 1/30 s, about 0.033. The timer is reset below after a hit, not
    // after a miss, so a finger that reaches the foil after a pause is served at once.
    if (timer <= refreshInterval()) return;
    bool scratched = false;
    for (int i = 0; i < eng::Input::touchCount(); ++i) {
        const eng::Touch touch = eng::Input::getTouch(i);
        glm::vec2 pixel;
        glm::vec3 point;
        if (!hitPixel(touch.position, pixel, point)) continue;
        showEffect(point);
        scratchAt(pixel, i == 0 && touch.phase == eng::TouchPhase::Began);
        scratched = true;
    }
    if (!scratched) return;
    playScratchSound();
    refresh();
    timer = 0;
}

void ScratchIt::mousePath() {
    glm::vec2 pixel;
    glm::vec3 point;
    if (!hitPixel(eng::Input::mousePosition(), pixel, point)) return;
    showEffect(point);
    const bool began = eng::Input::getMouseButtonDown(0);
    // Without interpolation nothing fills the gap between two samples, so the stamp goes down on
    // every frame with a hit and just the upload waits. With it, the walk covers the way from
    // oldPosition, so stamping can wait for the interval too.
    if (!interpolateMovement) scratchAt(pixel, began);
    if (timer <= refreshInterval()) return;
    if (interpolateMovement) scratchAt(pixel, began);
    refresh();
    timer = 0;
    playScratchSound();
}

bool ScratchIt::hitPixel(glm::vec2 screen, glm::vec2& pixel, glm::vec3& point) const {
    eng::Camera* camera = eng::Camera::main();
    if (!camera || !tex) return false;
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(camera->screenPointToRay(screen), hit, eng::Physics::Infinity, Mask))
        return false;
    // A hit on another object, such as the other half, does not scratch this one.
    if (!hit.collider || &hit.collider->gameObject() != &gameObject()) return false;
    // Texture coordinates run from 0 to 1 across the foil: 0.5 on a texture 512 wide is pixel 256.
    pixel = {hit.textureCoord.x * static_cast<float>(tex->width()),
             hit.textureCoord.y * static_cast<float>(tex->height())};
    point = hit.point;
    return true;
}

// With a brush of 30 and 100 cycles a step is at most 15 pixels. A move of 500 pixels is walked in
// steps of 5 with 100 stamps; a move beyond 1500 is taken as a jump, which stamps nothing and
// continues from the new point. Without interpolation there is one stamp and oldPosition is left
// alone.
void ScratchIt::scratchAt(glm::vec2 pixel, bool strokeBegan) {
    if (!interpolateMovement) {
        surface_.stamp(pixel, brushSize);
        return;
    }
    // Half a brush per step at most, so a fast finger's stamps still overlap.
    scratch::walkStroke(oldPosition, pixel, strokeBegan, maxCycleByInterpolation,
                        std::max(1, brushSize / 2),
                        [this](glm::vec2 at) { surface_.stamp(at, brushSize); });
}

void ScratchIt::refresh() {
    scratchCompleted = surface_.completion();
    const eng::PixelRect r = surface_.takeDirty();
    if (r.empty() || !tex) return;
    // The upload takes a tightly packed block, while the surface's rows are a full texture width
    // apart. With a width of 512 and a rectangle 30 wide at (10, 20), row 3 is read from 23 x 512
    // + 10 = 11786 and written at 90.
    std::vector<eng::Color32> block(static_cast<size_t>(r.w) * r.h);
    const auto pixels = surface_.pixels();
    for (int row = 0; row < r.h; ++row) {
        const auto first =
            pixels.begin() + static_cast<ptrdiff_t>(r.y + row) * surface_.width() + r.x;
        std::copy(first, first + r.w, block.begin() + static_cast<ptrdiff_t>(row) * r.w);
    }
    tex->setPixels32(r.x, r.y, r.w, r.h, block);
    tex->apply();
}

void ScratchIt::showEffect(const glm::vec3& point) {
    if (!Effect) return;
    Effect->setActive(true);
    Effect->transform().setPosition(point);
}

void ScratchIt::playScratchSound() {
    if (Clips.empty()) return;
    auto* source = getComponent<eng::AudioSource>();
    // A clip still playing is left to finish, so steady rubbing does not restart the sound at
    // every refresh.
    if (!source || source->isPlaying()) return;
    source->clip = Clips[eng::Random::range(0, static_cast<int>(Clips.size()))];
    source->play();
}

}  // namespace qv

namespace eng {

namespace {
constexpr std::array<std::pair<std::string_view, qv::RefreshRate>, 6> kRates{
    {{"_10_FPS", qv::RefreshRate::_10_FPS},
     {"_20_FPS", qv::RefreshRate::_20_FPS},
     {"_30_FPS", qv::RefreshRate::_30_FPS},
     {"_40_FPS", qv::RefreshRate::_40_FPS},
     {"_50_FPS", qv::RefreshRate::_50_FPS},
     {"_60_FPS", qv::RefreshRate::_60_FPS}}};
}  // namespace

bool FieldCodec<qv::RefreshRate>::read(qv::RefreshRate& v, const FieldReader& r,
                                       std::string& error) {
    std::string name;
    double rate = 0;
    // The name is tried first, then a number, which must equal a listed rate exactly: 30 is
    // accepted, 30.5 is an error. On failure v keeps its value.
    const bool byName = r.getString(name);
    if (!byName && !r.getNumber(rate)) {
        error = "expected a refresh rate name or rate";
        return false;
    }
    for (const auto& [n, value] : kRates)
        if (byName ? n == name : static_cast<double>(static_cast<int>(value)) == rate) {
            v = value;
            return true;
        }
    error = byName ? "unknown refresh rate '" + name + "'"
                   : "unknown refresh rate " + std::to_string(rate);
    return false;
}

std::string FieldCodec<qv::RefreshRate>::print(qv::RefreshRate v) {
    for (const auto& [n, value] : kRates)
        if (value == v) return std::string(n);
    // A value without a name prints as its number, 25 for instance.
    return std::to_string(static_cast<int>(v));
}

}  // namespace eng
