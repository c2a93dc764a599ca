#pragma once
// Input as system code reads it: touches with phases, the mouse, keys, the accelerometer.
// Positions are screen pixels with the origin at the bottom left and y upwards. The state
// changes once per frame, at the start of the frame, from the installed input source.
// Touches also drive mouse button 0 (the first touch), as they do on a phone, so code that
// reads only the mouse still works on a touch screen.
#include <array>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

namespace eng {

class Engine;
class InputSource;
class ScriptedInput;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0, 0};
    glm::vec2 deltaPosition{0, 0};  // since the previous frame
    float deltaTime = 0;            // seconds since the touch last changed
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;  // quick taps at one place counted, set when it begins
};

// Escape is also the device's back key.
enum class KeyCode : uint16_t {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Menu,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Key names for scene files, in value order.
template <class E>
struct EnumNames;
template <>
struct EnumNames<KeyCode> {
    static constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> names{
        "None",       "Backspace",   "Tab",
        "Return",     "Escape",      "Space",
        "Delete",     "Alpha0",      "Alpha1",
        "Alpha2",     "Alpha3",      "Alpha4",
        "Alpha5",     "Alpha6",      "Alpha7",
        "Alpha8",     "Alpha9",      "A",
        "B",          "C",           "D",
        "E",          "F",           "G",
        "H",          "I",           "J",
        "K",          "L",           "M",
        "N",          "O",           "P",
        "Q",          "R",           "S",
        "T",          "U",           "V",
        "W",          "X",           "Y",
        "Z",          "UpArrow",     "DownArrow",
        "RightArrow", "LeftArrow",   "LeftShift",
        "RightShift", "LeftControl", "RightControl",
        "LeftAlt",    "RightAlt",    "Menu",
        "F1",         "F2",          "F3",
        "F4",         "F5",          "F6",
        "F7",         "F8",          "F9",
        "F10",        "F11",         "F12"};
};

class Input {
public:
    static int touchCount();
    // A copy of touch i (0 <= i < touchCount()); a default touch otherwise.
    static Touch getTouch(int index);
    static glm::vec2 mousePosition();
    // Buttons 0 (left/primary), 1 (right), 2 (middle).
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static glm::vec2 mouseScrollDelta();
    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);
    static bool anyKey();      // a key or a mouse button is held
    static bool anyKeyDown();  // one went down this frame
    // In g, device axes; a phone lying still upright reads (0, -1, 0).
    static glm::vec3 acceleration();
};

enum class InputSourceKind { Scripted, SDL };

// Adds the input subsystem with the chosen source and returns the source.
InputSource& installInput(Engine& engine, InputSourceKind kind);
// The scripted source of the running engine; null when it reads another source.
ScriptedInput* scriptedInput();

}  // namespace eng
