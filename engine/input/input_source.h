#pragma once
// Where input comes from: raw events gathered once per frame by a source (the SDL window's
// events, or a script), applied by the input state at the start of the frame.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input.h"

namespace eng {

struct InputEvent {
    enum class Type {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseDown,
        MouseUp,
        MouseMove,
        Wheel,
        KeyDown,
        KeyUp,
        Acceleration,
        Text
    };
    Type type = Type::MouseMove;
    int id = 0;                // finger id, or mouse button
    glm::vec2 position{0, 0};  // screen pixels, bottom-left origin
    glm::vec3 value{0, 0, 0};  // wheel delta (x, y) or acceleration in g
    KeyCode key = KeyCode::None;
    std::string text;  // Text: typed UTF-8; '\b' is backspace, '\n' enter
};

// Events of the window that the player reacts to.
struct WindowEvent {
    enum class Type { Quit, Resized, FocusLost, FocusGained };
    Type type = Type::Quit;
    int width = 0, height = 0;  // Resized: the new window size in pixels
};
using WindowEventHandler = std::function<void(const WindowEvent&)>;

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends this frame's events in the order they happened.
    virtual void poll(std::vector<InputEvent>& out) = 0;
    void setWindowEventHandler(WindowEventHandler handler) { windowHandler_ = std::move(handler); }

protected:
    void windowEvent(const WindowEvent& e) {
        if (windowHandler_) windowHandler_(e);
    }

private:
    WindowEventHandler windowHandler_;
};

}  // namespace eng
