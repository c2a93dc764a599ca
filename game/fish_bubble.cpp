/*
 * Starts the same timed burst from two places, once at start and once per press, with isMouseDown
 * as the latch that keeps a held button from starting it every frame.
 */
#include "game/fish_bubble.h"

#include "engine/input/input.h"
#include "engine/render/screen.h"

namespace qv {

namespace {
constexpr float kBurstSeconds = 5;
}

ENG_REGISTER(FishBobule) {
    b.field("partical", &FishBobule::partical).field("isMouseDown", &FishBobule::isMouseDown);
}

void FishBobule::start() {
    startRoutine(burst(kBurstSeconds));
}

void FishBobule::update() {
    if (!eng::Input::getMouseButton(0)) {
        isMouseDown = false;
        return;
    }
    // Integer division: at a height of 1920 a press counts from above y 480.
    if (isMouseDown ||
        eng::Input::mousePosition().y <= static_cast<float>(eng::Screen::height() / 4))
        return;
    isMouseDown = true;
    startRoutine(burst(kBurstSeconds));
}

eng::Routine FishBobule::burst(float seconds) {
    if (partical) partical->setActive(true);
    co_await eng::WaitSeconds{seconds};
    if (partical) partical->setActive(false);
}

}  // namespace qv
