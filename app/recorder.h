#pragma once
// Writes a session's input as a script that replays it: presses, moves and releases of the
// primary pointer, the back key and the accelerometer, with the waits between them.
#include <fstream>
#include <string>

#include <glm/glm.hpp>

namespace player {

class Recorder {
public:
    // False when the file cannot be written.
    bool open(const std::string& path);
    // Samples the input of the frame that just began; `now` is the player's clock.
    void sample(double now);

private:
    void line(double now, const std::string& text);
    std::ofstream out_;
    double last_ = 0;       // clock time of the last written event
    double previous_ = 0;   // clock time of the previous sample
    double frameTime_ = 0;
    bool down_ = false;
    glm::vec2 at_{0, 0};
    glm::vec3 accel_{0, -1, 0};
};

}  // namespace player
