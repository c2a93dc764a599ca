#pragma once
// Writes a session's input as a script that replays it: presses, moves and releases of the
// primary pointer, the back key and the accelerometer, with the waits between them. A press on
// a GUI control names the control in a comment.
#include <fstream>
#include <string>

#include <glm/glm.hpp>

namespace player {

class Recorder {
public:
    // False when the file cannot be written.
    bool open(const std::string& path);
    // Call before each frame: input positions are in that moment's render resolution, which
    // the frame itself may change.
    void beforeFrame();
    // Samples the input of the frame that just ran; `now` is the player's clock.
    void sample(double now);

private:
    void line(double now, const std::string& text);
    std::string aimedAt(glm::vec2 gui) const;
    std::ofstream out_;
    double last_ = 0;      // clock time of the last written event
    double previous_ = 0;  // clock time of the previous sample
    double frameTime_ = 0;
    bool down_ = false;
    glm::vec2 at_{0, 0};
    glm::vec3 accel_{0, -1, 0};
    float renderHeight_ = 1, renderScale_ = 1;  // the screen as the frame began
};

}  // namespace player
