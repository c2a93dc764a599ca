#pragma once
// Input from a script, for the headless player and the tests: every call queues an event that
// is applied at the start of the next frame, in call order. A finger (or button, or key) that
// changes phase twice before a frame keeps the second change for the frame after, so
// `press(p); release(p); frames(2);` reads as a began frame and an ended frame.
#include <string>
#include <vector>

#include "engine/input/input_source.h"

namespace eng {

class ScriptedInput : public InputSource {
public:
    void poll(std::vector<InputEvent>& out) override;

    // Touches (finger ids are the caller's).
    void press(glm::vec2 position, int finger = 0);
    void move(glm::vec2 position, int finger = 0);
    void release(glm::vec2 position, int finger = 0);
    void cancel(int finger = 0);
    // The mouse.
    void mouseDown(glm::vec2 position, int button = 0);
    void mouseMove(glm::vec2 position);
    void mouseUp(glm::vec2 position, int button = 0);
    void wheel(glm::vec2 delta);
    // Keys and the accelerometer (held until changed).
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    void setAcceleration(glm::vec3 g);
    // Typed text, as the keyboard gives it ('\b' backspace, '\n' enter).
    void type(const std::string& text);
    // The window as the player sees it.
    void windowQuit() { windowEvent({WindowEvent::Type::Quit}); }

    size_t pending() const { return queue_.size(); }

private:
    void push(InputEvent e) { queue_.push_back(e); }
    std::vector<InputEvent> queue_;
};

}  // namespace eng
