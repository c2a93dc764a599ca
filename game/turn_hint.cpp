/*
 * Watches the progress bar each frame and moves through three states: timing a stall, hinting, and
 * turning the egg. update() drives the first two through stalled_ and hinted_; turnAQuarter()
 * takes over while turning_ is set, then clears the state so that the timing starts again.
 */
#include "game/turn_hint.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/gui/canvas.h"
#include "engine/input/input.h"
#include "game/rotate_egg.h"
#include "game/scratch_progress.h"
#include "game/tutorial_gate.h"

namespace qv {

ENG_REGISTER(TurnHint) {
    b.field("stallSeconds", &TurnHint::stallSeconds)
        .field("turnAfterSeconds", &TurnHint::turnAfterSeconds)
        .field("quarterTurnSeconds", &TurnHint::quarterTurnSeconds)
        .field("barStep", &TurnHint::barStep)
        .field("Egg", &TurnHint::Egg)
        .field("Hand", &TurnHint::Hand);
}

namespace {
bool fingerDown() {
    return eng::Input::touchCount() > 0 || eng::Input::getMouseButton(0);
}
}  // namespace

void TurnHint::start() {
    if (Hand) Hand->setActive(false);
}

// Clearing hinted_ gives each hint the full turnAfterSeconds before the egg turns itself.
void TurnHint::showHint(bool on) {
    hinting_ = on;
    hinted_ = 0;
    if (Hand) Hand->setActive(on);
    ScretchProgress* progress = ScretchProgress::Instance.get();
    if (!progress) return;
    for (auto* button : {progress->ObjectPulseButtonL.get(), progress->ObjectPulseButtonR.get()})
        if (button)
            if (auto* animator = button->getComponent<eng::Animator>()) animator->setBool("P2", on);
}

void TurnHint::update() {
    ScretchProgress* progress = ScretchProgress::Instance.get();
    if (!progress || !progress->UB || progress->isStopUpdateing) {
        if (hinting_) showHint(false);
        return;
    }
    const float bar = progress->UB->value();
    // lastBar_ advances only on a full step, so slow gains add up: from 0.50 with a step of 0.01,
    // 0.506 is no move but 0.511 is.
    const bool moved = bar >= lastBar_ + barStep;
    if (moved) lastBar_ = bar;
    // Keeps a second turn from starting while one runs; the bar is still tracked above.
    if (turning_) return;
    if (hinting_) {
        // A press on a rotate button or a bar that moves again ends the hint.
        if (RotateEgg::isRotation || moved) {
            showHint(false);
            stalled_ = 0;
            return;
        }
        hinted_ += eng::Time::deltaTime();
        if (Hand) {
            // The hand sways along the turn.
            const float sway = 15.f * std::sin(eng::Time::time() * 4.f);
            Hand->transform().setLocalEulerAngles({0, 0, sway});
        }
        if (hinted_ >= turnAfterSeconds) startRoutine(turnAQuarter());
        return;
    }
    if (moved || RotateEgg::isRotation || TutorialGate::panelOpen()) {
        stalled_ = 0;
        return;
    }
    // Lifting the finger pauses the count without clearing it, so 2 s of rubbing, a break and 1 s
    // more reach a limit of 3 s.
    if (fingerDown()) stalled_ += eng::Time::deltaTime();
    if (stalled_ >= stallSeconds) {
        eng::log::info("turn hint: the bar stood still for " + std::to_string(stallSeconds) +
                       " s of rubbing");
        showHint(true);
    }
}

eng::Routine TurnHint::turnAQuarter() {
    turning_ = true;
    ++turns_;
    float turned = 0;
    while (turned < 90 && Egg) {
        // At 1.5 s a quarter, a 0.02 s frame turns 1.2 degrees. The last step is cut to what
        // remains, and the 0.01 floor prevents a division by zero.
        const float step = std::min(
            90 - turned, 90 * eng::Time::deltaTime() / std::max(quarterTurnSeconds, 0.01f));
        Egg->transform().rotate({0, 0, step});
        turned += step;
        co_await eng::NextFrame{};
    }
    turning_ = false;
    stalled_ = 0;
    showHint(false);
}

}  // namespace qv
