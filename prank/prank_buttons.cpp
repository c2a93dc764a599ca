/*
 * Runs the menu's buttons on one shared press cycle. The base class takes the touch messages,
 * swaps materials and marks the pressed button as current; derived classes add their action in
 * pressed and released. Number and page buttons hide themselves at the ends of their range, and a
 * hidden button does not act on release. The page buttons change a shared index, which the item
 * strip follows in fixedUpdate.
 */
#include "prank/prank_buttons.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/renderers.h"
#include "prank/prank_controller.h"
#include "prank/prank_font_numbers.h"

namespace QuorvelPrank {
namespace {

constexpr float kPageWidth = 15;
constexpr float kStateSwitchDelay = 0.3f;
constexpr float kFirstRepeat = 0.5f;
constexpr float kShortestRepeat = 0.01f;

// A touch ended or a mouse button was released this frame.
bool anyRelease() {
    for (int i = 0; i < eng::Input::touchCount(); ++i)
        if (eng::Input::getTouch(i).phase == eng::TouchPhase::Ended) return true;
    return eng::Input::getMouseButtonUp(0) || eng::Input::getMouseButtonUp(1) ||
           eng::Input::getMouseButtonUp(2);
}

}  // namespace

ENG_REGISTER(PrankButton) {
    b.field("buttonIdle", &PrankButton::buttonIdle)
        .field("buttonPressed", &PrankButton::buttonPressed)
        .message("TouchOnDown", &PrankButton::TouchOnDown)
        .message("TouchOnDrag", &PrankButton::TouchOnDrag)
        .message("TouchOnUp", &PrankButton::TouchOnUp);
}

void PrankButton::start() {
    startScale_ = transform().localScale;
}

void PrankButton::restoreScale() {
    transform().localScale = startScale_;
}

void PrankButton::actionStart() {
    gameObject().sendMessage("ButtonActionStart");
}

void PrankButton::showMaterial(const std::shared_ptr<eng::Material>& m) {
    // Materials are optional; a missing one leaves the present look.
    if (!m) return;
    if (auto* r = getComponent<eng::MeshRenderer>()) r->setSharedMaterial(m);
}

bool PrankButton::isShown() const {
    auto* r = getComponent<eng::MeshRenderer>();
    // A button without a mesh renderer counts as shown, so it can still act.
    return !r || r->enabled();
}

void PrankButton::setShown(bool shown) {
    for (eng::MeshRenderer* r : gameObject().getComponents<eng::MeshRenderer>())
        r->setEnabled(shown);
}

void PrankButton::TouchOnDown(glm::vec2) {
    current = this;
    showMaterial(buttonPressed);
    pressed();
}

void PrankButton::TouchOnDrag(glm::vec2) {}

void PrankButton::TouchOnUp(glm::vec2) {
    showMaterial(buttonIdle);
    if (current.get() == this && isShown()) released();
}

void PrankButton::update() {
    // A release elsewhere sends no TouchOnUp here, so every button watches for any release to drop
    // its pressed look.
    if (anyRelease()) showMaterial(buttonIdle);
}

// ---- numbers ----

ENG_REGISTER(PrankButtonNumbers) {
    b.field("type", &PrankButtonNumbers::buttonType)
        .field("fontNumber", &PrankButtonNumbers::fontNumber);
}

void PrankButtonNumbers::pressed() {
    firstStartTime = lastStartTime = eng::Time::time();
    speedTime = kFirstRepeat;
}

void PrankButtonNumbers::released() {
    // A short tap changes the number by one; after a hold, the release adds one more step to the
    // repeats.
    step();
}

void PrankButtonNumbers::step() {
    PrankFontNumbers* display = fontNumber.get();
    if (!display) return;
    actionStart();
    display->number += buttonType == Type::Right ? 1 : -1;
}

void PrankButtonNumbers::update() {
    PrankButton::update();
    if (PrankFontNumbers* display = fontNumber.get())
        setShown(buttonType == Type::Right ? display->number < display->maxNumber
                                           : display->number > 0);
    if (current.get() != this || !isShown()) return;
    const double now = eng::Time::time();
    // Each second of holding halves the interval: 0.5, 0.25, 0.125 and so on to about 0.0078 after
    // six halvings, where the limit of 0.01 ends it.
    if (now - firstStartTime >= 1.0 && speedTime >= kShortestRepeat) {
        speedTime /= 2;
        firstStartTime = now;
    }
    // At most one step is made per frame, so with very short intervals the frame rate sets the
    // pace.
    if (now - lastStartTime >= speedTime) {
        step();
        lastStartTime = now;
    }
}

// ---- pages ----

ENG_REGISTER(PrankButtonPage) {
    b.field("type", &PrankButtonPage::buttonType);
}

void PrankButtonPage::released() {
    actionStart();
    int& index = pageIndex.get();
    // The index stays between 1 and pageMax: Right on the last page and Left on page 1 change
    // nothing.
    index = buttonType == Type::Right ? std::min(index + 1, pageMax.get()) : std::max(index - 1, 1);
}

void PrankButtonPage::update() {
    PrankButton::update();
    setShown(buttonType == Type::Right ? pageIndex.get() < pageMax.get() : pageIndex.get() > 1);
}

ENG_REGISTER(PrankItemsPagePos) {
    b.field("speed", &PrankItemsPagePos::speed);
}

void PrankItemsPagePos::fixedUpdate() {
    // Pages count from 1, so page 3 puts the strip at (3 - 1) * -15 = -30.
    const float target = static_cast<float>(PrankButtonPage::pageIndex.get() - 1) * -kPageWidth;
    float& x = transform().localPosition.x;
    // Moves a share of the remaining distance, so the strip slows as it arrives. The cap at 1
    // keeps a long time step from overshooting.
    x += (target - x) * std::min(1.f, eng::Time::deltaTime() * speed);
}

// ---- state ----

ENG_REGISTER(PrankButtonState) {
    b.field("state", &PrankButtonState::state)
        .field("disableObject", &PrankButtonState::disableObject)
        .field("enableObject", &PrankButtonState::enableObject);
}

void PrankButtonState::released() {
    // Cancels a switch still waiting from an earlier release, so the delay starts afresh and the
    // switch happens once.
    stopAllRoutines();
    startRoutine(switchLater());
    if (state == STATE::PRANK_START)
        if (PrankController* controller = PrankController::instance.get()) controller->Run();
    actionStart();
}

eng::Routine PrankButtonState::switchLater() {
    co_await eng::WaitSeconds{kStateSwitchDelay};
    restoreScale();
    if (enableObject) enableObject->setActive(true);
    // Switching off comes last, so the scale and enableObject are already set even if
    // disableObject contains this button.
    if (disableObject) disableObject->setActive(false);
}

}  // namespace QuorvelPrank
