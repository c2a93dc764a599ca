#pragma once
// The per-frame input state behind the Input facade: applies a frame's raw events and derives
// touch phases, held/down/up sets and the mouse that the first touch drives.
#include <bitset>
#include <string>
#include <vector>

#include "engine/input/input_source.h"

namespace eng {

// Quick taps at one place that count up Touch::tapCount.
constexpr float kMultiTapInterval = 0.3f;  // seconds from one tap's end to the next press
constexpr float kMultiTapDistance = 50;    // pixels
constexpr int kMouseButtons = 3;

class InputState {
public:
    // Applies `events` for the frame starting at `time`; events that must wait for the next
    // frame (a second phase change of one finger, button or key) are left in `events`.
    void beginFrame(std::vector<InputEvent>& events, double time);

    const std::vector<Touch>& touches() const { return touches_; }
    glm::vec2 mousePosition() const { return mouse_; }
    bool mouseHeld(int b) const { return valid(b) && held_[static_cast<size_t>(b)]; }
    bool mouseDown(int b) const { return valid(b) && down_[static_cast<size_t>(b)]; }
    bool mouseUp(int b) const { return valid(b) && up_[static_cast<size_t>(b)]; }
    glm::vec2 wheel() const { return wheel_; }
    bool key(KeyCode k) const { return keyHeld_[index(k)]; }
    bool keyDown(KeyCode k) const { return keyDown_[index(k)]; }
    bool keyUp(KeyCode k) const { return keyUp_[index(k)]; }
    bool anyKey() const { return keyHeld_.any() || held_.any(); }
    bool anyKeyDown() const { return keyDown_.any() || down_.any(); }
    glm::vec3 acceleration() const { return accel_; }
    // Text typed this frame, in order; '\b' is backspace, '\n' enter.
    const std::string& typed() const { return typed_; }
    bool simulateMouseWithTouches = true;

private:
    static bool valid(int b) { return b >= 0 && b < kMouseButtons; }
    static size_t index(KeyCode k) { return static_cast<size_t>(k); }
    Touch* findTouch(int finger);
    void driveMouseFromTouches();

    struct Track {
        int fingerId;
        double began, changed;
        glm::vec2 start;
    };
    std::vector<Touch> touches_;
    std::vector<Track> tracks_;  // parallel to touches_
    glm::vec2 mouse_{0, 0};
    std::bitset<kMouseButtons> held_, down_, up_;
    glm::vec2 wheel_{0, 0};
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::bitset<kKeys> keyHeld_, keyDown_, keyUp_;
    glm::vec3 accel_{0, -1, 0};
    std::string typed_;
    double time_ = 0;
    // Tap counting.
    double lastTapEnd_ = -1;
    glm::vec2 lastTapPos_{0, 0};
    int lastTapCount_ = 0;
    // The touch that drives mouse button 0, if any.
    bool simulating_ = false;
    int simulatedFinger_ = 0;
};

}  // namespace eng
