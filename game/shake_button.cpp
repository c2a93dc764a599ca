/*
 * Switches the shaking of the egg or capsule on or off at a click. isStartShake decides which of
 * the two a button does; both ways set the shaker's flag, switch its body between physics and
 * kinematic, and swap the Shake and StopShake objects.
 */
#include "game/shake_button.h"

#include "engine/core/transform.h"
#include "engine/gui/canvas.h"
#include "engine/physics/rigidbody.h"
#include "game/shake_egg.h"
#include "game/tutorial_gate.h"

namespace qv {

ENG_REGISTER(ShakeButton) {
    b.field("isStartShake", &ShakeButton::isStartShake)
        .field("Shake", &ShakeButton::Shake)
        .field("StopShake", &ShakeButton::StopShake)
        .field("ShakeEgg", &ShakeButton::ShakeEgg)
        .message("OnClick", &ShakeButton::OnClick);
}

void ShakeButton::start() {
    if (auto* button = getComponent<eng::Button>()) {
        // The handler holds a Ref instead of a bare this and tests it, so a click arriving after
        // this component is gone does nothing.
        eng::Ref<ShakeButton> self(this);
        button->onClick([self] {
            if (self) self->OnClick();
        });
    }
}

void ShakeButton::OnClick() {
    if (TutorialGate::panelOpen()) return;
    ShakEgg* shaker = ShakeEgg.get();
    eng::Rigidbody* body = shaker ? shaker->getComponent<eng::Rigidbody>() : nullptr;
    if (isStartShake) {
        if (StopShake) StopShake->setActive(true);
        if (shaker) shaker->isShake = true;
        if (body) body->isKinematic = false;
        if (Shake) Shake->setActive(false);
        // Set once the body is no longer kinematic, so that it starts from rest.
        if (body) body->setVelocity({0, 0, 0});
    } else {
        if (Shake) Shake->setActive(true);
        if (shaker) shaker->isShake = false;
        if (StopShake) StopShake->setActive(false);
        // The body is taken out of physics before it is put back in its resting pose, so that
        // forces don't move it away again.
        if (body) body->isKinematic = true;
        if (shaker) {
            shaker->transform().setPosition({0, 0, 0});
            shaker->transform().setEulerAngles({-90, 160, 0});
        }
    }
}

}  // namespace qv
