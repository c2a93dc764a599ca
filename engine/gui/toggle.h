#pragma once
// An on/off control on the canvas: a click flips it, `graphic` (the check mark) shows while it
// is on, and the value-changed listeners hear every change, from a click or from setIsOn.
#include <functional>
#include <vector>

#include "engine/gui/canvas.h"

namespace eng {

class Toggle : public Component, public CanvasHandler {
    ENG_COMPONENT(Toggle, Component)
public:
    bool isOn = true;
    bool interactable = true;
    Ref<Graphic> graphic;
    void setIsOn(bool on);
    void onValueChanged(std::function<void(bool)> listener) {
        listeners_.push_back(std::move(listener));
    }

    void layout() override;
    bool takesPress() const override { return true; }
    void pointerUp(const PointerEvent&, bool click) override;

private:
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace eng
