#pragma once
// The input subsystem: at the start of each frame it reads the source, updates the state the
// Input facade reads, hands the pointer to the GUI (top-left origin), makes the tap calls on
// colliders and recognises gestures. All of it happens before the fixed steps and update.
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/collider_taps.h"
#include "engine/input/gesture_hub.h"
#include "engine/input/gesture_recognizer.h"
#include "engine/input/input_source.h"
#include "engine/input/input_state.h"
#include "engine/input/menu_stack.h"

namespace eng {

class InputSystem : public Subsystem {
public:
    explicit InputSystem(std::unique_ptr<InputSource> source);
    ~InputSystem() override;
    // The input of the running engine; null when input is not installed.
    static InputSystem* current();

    void beginFrame() override;

    InputState& state() { return state_; }
    InputSource& source() { return *source_; }
    GestureHub& gestures() { return hub_; }
    MenuStack& menus() { return menus_; }

private:
    void recogniseGestures(double time);
    // While a scene activation waits for its content the old scene takes no new press: a
    // finger, button or key that goes down meanwhile is dropped with all it does until released.
    void dropPresses(bool waiting);

    std::unique_ptr<InputSource> source_;
    std::vector<InputEvent> events_;
    InputState state_;
    ColliderTaps taps_;
    GestureHub hub_;
    MenuStack menus_;
    GestureRecognizer recognizer_;
    std::vector<Touch> fingers_;
    std::vector<int> droppedFingers_, droppedButtons_;
    std::vector<KeyCode> droppedKeys_;
};

}  // namespace eng
