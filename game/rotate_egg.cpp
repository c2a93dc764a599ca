/*
 * Turns the egg while a rotate button is held, with two inputs leading to turnOneStep(). The
 * button's callbacks go through OnPress() and set _isPressed, which update() acts on frame by
 * frame; a touch landing on this object adds one step of its own. An open tutorial panel holds
 * both back.
 */
#include "game/rotate_egg.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/gui/canvas.h"
#include "engine/input/gestures.h"
#include "game/scratch_progress.h"
#include "game/tutorial_gate.h"

namespace qv {

ENG_REGISTER(RotateEgg) {
    b.field("isLeft", &RotateEgg::isLeft)
        .field("rotationSpeed", &RotateEgg::rotationSpeed)
        .field("Egg", &RotateEgg::Egg)
        .field("_isPressed", &RotateEgg::_isPressed)
        .message("OnPress", &RotateEgg::OnPress);
}

void RotateEgg::start() {
    if (auto* button = getComponent<eng::Button>()) {
        // The Ref is tested in both callbacks, so a button that outlives this component calls
        // nothing.
        eng::Ref<RotateEgg> self(this);
        button->onPress([self] {
            if (self) self->OnPress(true);
        });
        button->onRelease([self] {
            if (self) self->OnPress(false);
        });
    }
}

void RotateEgg::onEnable() {
    eng::Gestures::onTouchDown(*this, [this](const eng::GestureEvent& e) {
        // Stricter than the panel test: any closer in the scene, open or not, blocks it.
        if (e.pickedObject.get() != &gameObject() || TutorialGate::closerExists()) return;
        turnOneStep();
    });
}

void RotateEgg::onDisable() {
    eng::Gestures::unsubscribeAll(*this);
}

void RotateEgg::update() {
    if (_isPressed && !TutorialGate::panelOpen()) turnOneStep();
}

void RotateEgg::turnOneStep() {
    if (!Egg) return;
    // At 10 degrees per second a frame of 0.02 s turns 0.2 degrees, so the speed does not depend
    // on the frame rate.
    const float step = rotationSpeed * eng::Time::deltaTime();
    Egg->transform().rotate({0, 0, isLeft ? step : -step});
}

void RotateEgg::OnPress(bool isPressed) {
    _isPressed = isPressed;
    // Shared by the rotate buttons: the latest press or release on one of them decides it.
    isRotation = isPressed;
    if (ScretchProgress* progress = ScretchProgress::Instance.get())
        for (auto* button :
             {progress->ObjectPulseButtonL.get(), progress->ObjectPulseButtonR.get()})
            if (button)
                if (auto* animator = button->getComponent<eng::Animator>())
                    animator->setBool("P2", false);
}

}  // namespace qv
