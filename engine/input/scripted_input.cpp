/*
 * Queues events built from script calls and hands the whole queue over at the next poll. It does
 * no checking or merging; splitting a press and release over two frames is left to InputState.
 */
#include "engine/input/scripted_input.h"

namespace eng {

void ScriptedInput::poll(std::vector<InputEvent>& out) {
    // Appending keeps events that were deferred from the last frame ahead of the new ones.
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

void ScriptedInput::press(glm::vec2 p, int finger) {
    push({InputEvent::Type::TouchDown, finger, p});
}
void ScriptedInput::move(glm::vec2 p, int finger) {
    push({InputEvent::Type::TouchMove, finger, p});
}
void ScriptedInput::release(glm::vec2 p, int finger) {
    push({InputEvent::Type::TouchUp, finger, p});
}
void ScriptedInput::cancel(int finger) {
    // A cancel carries no position, and InputState leaves the touch where it last was.
    push({InputEvent::Type::TouchCancel, finger});
}
void ScriptedInput::mouseDown(glm::vec2 p, int button) {
    push({InputEvent::Type::MouseDown, button, p});
}
void ScriptedInput::mouseMove(glm::vec2 p) {
    push({InputEvent::Type::MouseMove, 0, p});
}
void ScriptedInput::mouseUp(glm::vec2 p, int button) {
    push({InputEvent::Type::MouseUp, button, p});
}
void ScriptedInput::wheel(glm::vec2 d) {
    push({InputEvent::Type::Wheel, 0, {}, {d.x, d.y, 0}});
}
void ScriptedInput::keyDown(KeyCode key) {
    push({InputEvent::Type::KeyDown, 0, {}, {}, key});
}
void ScriptedInput::keyUp(KeyCode key) {
    push({InputEvent::Type::KeyUp, 0, {}, {}, key});
}
void ScriptedInput::type(const std::string& text) {
    InputEvent e{InputEvent::Type::Text};
    e.text = text;
    push(e);
}
void ScriptedInput::setAcceleration(glm::vec3 g) {
    // One event is enough, as InputState keeps the last acceleration until another arrives.
    push({InputEvent::Type::Acceleration, 0, {}, g});
}

}  // namespace eng
