#include "engine/gui/toggle.h"

namespace eng {

ENG_REGISTER(Toggle) {
    b.field("isOn", &Toggle::isOn)
        .field("interactable", &Toggle::interactable)
        .field("graphic", &Toggle::graphic);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    if (graphic) graphic->setEnabled(isOn);
    auto listeners = listeners_;
    Ref<Toggle> self(this);
    for (auto& l : listeners)
        if (self) l(isOn);
}

// Keeps the check mark right also when isOn was set from a scene file or directly.
void Toggle::layout() {
    if (graphic && graphic->enabled() != isOn) graphic->setEnabled(isOn);
}

void Toggle::pointerUp(const PointerEvent&, bool click) {
    if (click && interactable) setIsOn(!isOn);
}

}  // namespace eng
