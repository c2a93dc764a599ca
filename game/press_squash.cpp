/*
 * Scales the object while it is pressed and restores the saved scale on release or disable.
 */
#include "game/press_squash.h"

#include "engine/core/game_object.h"

namespace qv {

ENG_REGISTER(PressSquash) {
    b.field("squash", &PressSquash::squash);
}

void PressSquash::onMouseDown() {
    // A repeated press must not save the squashed scale as the normal one.
    if (pressed_) return;
    pressed_ = true;
    unpressed_ = transform().localScale;
    transform().localScale = unpressed_ * squash;
}

void PressSquash::onMouseUp() {
    release();
}

void PressSquash::onDisable() {
    release();
}

void PressSquash::release() {
    if (!pressed_) return;
    pressed_ = false;
    transform().localScale = unpressed_;
}

}  // namespace qv
