#include "prank/prank_item_helpers.h"

#include "engine/anim/handheld.h"
#include "engine/core/engine.h"

namespace QuorvelPrank {

ENG_REGISTER(PrankVibrate) {}

void PrankVibrate::start() {
    eng::Handheld::vibrate();
}

ENG_REGISTER(PrankDestroyOnReturn) {
    b.field("keyCodesForDestroy", &PrankDestroyOnReturn::keyCodesForDestroy);
}

void PrankDestroyOnReturn::update() {
    for (eng::KeyCode key : keyCodesForDestroy)
        if (eng::Input::getKeyUp(key)) {
            // Gone from the scene at once (inactive, not found by name); deleted at the end of the
            // frame.
            eng::destroy(&gameObject());
            return;
        }
}

}  // namespace QuorvelPrank
