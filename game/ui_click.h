#pragma once
// Binds the UI button on a component's object to one of the component's operations; the call
// is dropped once the component is gone.
#include "engine/gui/canvas.h"

namespace qv {

template <class T>
void onButtonClick(T& component, void (T::*operation)()) {
    auto* button = component.template getComponent<eng::Button>();
    if (!button) return;
    eng::Ref<T> self(&component);
    button->onClick([self, operation] {
        if (T* c = self.get()) (c->*operation)();
    });
}

}  // namespace qv
