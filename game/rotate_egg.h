#pragma once
// A rotate button: while held, the egg turns about its own z axis.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace qv {

class RotateEgg : public eng::Component {
    ENG_COMPONENT(RotateEgg, eng::Component)
public:
    bool isLeft = false;
    float rotationSpeed = 10;  // degrees per second
    eng::Ref<eng::GameObject> Egg;
    bool _isPressed = false;
    static inline eng::PerRun<bool> isRotation{false};  // any rotate button held

    // The button's press (true) and release (false); the buttons stop pulsing for good.
    void OnPress(bool isPressed);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void turnOneStep();
};

}  // namespace qv
