/*
 * Arms a prank, waits for it to fall due and creates its items. PrankItemAction::Run() fills in
 * the templates beforehand, and PrankController::Run() records the start time, the trigger type
 * and the displayed numbers. From then on update() tests the time and the touch count, calls
 * create() once and disarms. One controller is shared through instance and outlives its scene, so
 * the item buttons reach it there rather than by a scene reference.
 */
#include "prank/prank_controller.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "prank/prank_font_numbers.h"
#include "prank/prank_screen_fit.h"
#include "prank/prank_settings.h"

namespace QuorvelPrank {

ENG_REGISTER(PrankTemplateSettings) {
    b.field("mustBePlaced", &PrankTemplateSettings::mustBePlaced)
        .field("worldTouchPos", &PrankTemplateSettings::worldTouchPos)
        .field("screenTouchPos", &PrankTemplateSettings::screenTouchPos);
}

ENG_REGISTER(PrankController) {
    b.field("secondsFontNumber", &PrankController::secondsFontNumber)
        .field("touchesFontNumber", &PrankController::touchesFontNumber)
        .field("seconds", &PrankController::seconds)
        .field("touches", &PrankController::touches)
        .field("type", &PrankController::triggerType)
        .field("soundTemplate", &PrankController::soundTemplate)
        .field("otherTemplate", &PrankController::otherTemplate)
        .field("soundAnchor", &PrankController::soundAnchor)
        .field("otherAnchor", &PrankController::otherAnchor);
}

void PrankController::awake() {
    if (PrankController* first = instance.get(); first && first != this) {
        // A menu entered again brings its own displays: the controller that stays reads those.
        if (secondsFontNumber) first->secondsFontNumber = secondsFontNumber;
        // A display missing from the new menu leaves the earlier reference in place.
        if (touchesFontNumber) first->touchesFontNumber = touchesFontNumber;
        eng::destroy(&gameObject());
        return;
    }
    // Reached only by the first controller, or by one whose predecessor is gone; a duplicate has
    // returned before it can replace instance.
    instance = this;
    eng::Engine::current().scenes().dontDestroyOnLoad(&gameObject());
}

void PrankController::Run() {
    wasPrankEnabled = true;
    firstArmedFrame_ = true;
    _timeStarted = eng::Time::time();
    // Any text other than the two names leaves triggerType as it was.
    const std::string trigger = eng::Settings::getString(kSecondsOrTouchesKey, "");
    if (trigger == "Seconds")
        triggerType = TYPE::Seconds;
    else if (trigger == "Touches")
        triggerType = TYPE::Touches;
    // The numbers are copied, so changing a display afterwards does not alter a prank already
    // armed.
    if (PrankFontNumbers* d = secondsFontNumber.get()) seconds = d->number;
    if (PrankFontNumbers* d = touchesFontNumber.get()) touches = d->number;
}

void PrankController::Init() {
    wasPrankEnabled = false;
}

// Counts releases, not presses. Two fingers lifted in the same frame add 2, and the later one in
// the list sets the position. The mouse is looked at only when there are no touches, so a touch
// also reported as a mouse button is not counted twice.
void PrankController::countTouches() {
    if (eng::Input::touchCount() > 0) {
        for (int i = 0; i < eng::Input::touchCount(); ++i) {
            eng::Touch t = eng::Input::getTouch(i);
            if (t.phase != eng::TouchPhase::Ended) continue;
            ++_touchCount;
            _lastTouchPos = glm::vec3(t.position, 0);
        }
        return;
    }
    for (int button = 0; button < 3; ++button)
        if (eng::Input::getMouseButtonUp(button)) {
            ++_touchCount;
            _lastTouchPos = glm::vec3(eng::Input::mousePosition(), 0);
        }
}

void PrankController::update() {
    // Counted while not armed as well, so that the last touch is known when the prank fires.
    countTouches();
    if (!wasPrankEnabled) return;
    // countTouches() has already run this frame, so clearing the count here drops the release that
    // pressed the start button instead of taking it as the first touch.
    if (firstArmedFrame_) {
        firstArmedFrame_ = false;
        _touchCount = 0;
    }
    const double elapsed = eng::Time::time() - _timeStarted;
    // The time limit holds in both modes. With 10 seconds and 3 touches, Touches mode fires at the
    // third release or after 10 seconds, whichever is earlier; Seconds mode ignores the count. A
    // limit of 0 seconds is due on the first armed update.
    const bool due = elapsed >= seconds || (triggerType == TYPE::Touches && _touchCount >= touches);
    if (!due) return;
    create();
    Init();
}

eng::GameObject* PrankController::createItem(const std::string& path, eng::GameObject* anchor) {
    eng::GameObject* item =
        eng::Engine::current().instantiateTemplate(path, anchor ? &anchor->transform() : nullptr);
    if (!item) {
        eng::log::warning("PrankController: the item template '" + path +
                          "' could not be made; no prank from it");
        return nullptr;
    }
    auto* settings = item->getComponent<PrankTemplateSettings>();
    // An item that does not ask for placement stays where its template and anchor put it.
    if (!settings || !settings->mustBePlaced) return item;
    eng::Camera* cam = nullptr;
    if (auto* stretch = item->getComponent<PrankStretchToFillScreen>()) {
        // InitCamera() has to run before cam is read; if cam is still null, the main camera is
        // used.
        stretch->InitCamera();
        cam = stretch->cam.get();
    }
    if (!cam) cam = eng::Camera::main();
    // Stored before the camera check, because PrankFrameAnimation::drawRect() works from screen
    // coordinates and needs no camera.
    settings->screenTouchPos = _lastTouchPos;
    if (!cam) return item;
    // The item keeps its depth: convert the touch at the item's distance from the camera.
    glm::vec3 position = item->transform().position();
    // Distance along the viewing direction, not in a straight line: a camera at z = -10 facing +z
    // and an item at z = 0 give 10, however far the item is to the side.
    const float depth =
        glm::dot(position - cam->transform().position(), cam->transform().forward());
    const glm::vec3 world =
        cam->screenToWorldPoint(glm::vec3(_lastTouchPos.x, _lastTouchPos.y, depth));
    settings->worldTouchPos = world;
    // Only x and y are replaced, which keeps the item's own z.
    position.x = world.x;
    position.y = world.y;
    item->transform().setPosition(position);
    return item;
}

// The two slots are independent: an empty path skips its slot, and a failure in the first does not
// stop the second.
void PrankController::create() {
    if (!soundTemplate.empty()) createItem(soundTemplate, soundAnchor.get());
    if (!otherTemplate.empty()) createItem(otherTemplate, otherAnchor.get());
}

ENG_REGISTER(PrankItemAction) {
    b.field("type", &PrankItemAction::itemType)
        .field("template", &PrankItemAction::template_)
        .field("anchor", &PrankItemAction::anchor)
        .message("Run", &PrankItemAction::Run);
}

// Sound has a slot of its own, while Anim, Image and Effect share the other one, so choosing an
// image after an animation replaces the animation. Without a controller the choice is dropped.
void PrankItemAction::Run() {
    PrankController* controller = PrankController::instance.get();
    if (!controller) return;
    if (itemType == TYPE::Sound) {
        controller->soundTemplate = template_;
        controller->soundAnchor = anchor;
    } else {
        controller->otherTemplate = template_;
        controller->otherAnchor = anchor;
    }
}

}  // namespace QuorvelPrank
