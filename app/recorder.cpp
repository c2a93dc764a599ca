#include "app/recorder.h"

#include <cmath>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/render/screen.h"

namespace player {

bool Recorder::open(const std::string& path) {
    out_.open(path);
    if (!out_) return false;
    out_ << "# recorded input; replay with --script\n";
    return true;
}

void Recorder::line(double now, const std::string& text) {
    // On replay each event takes one frame of its own, so the wait before the next is that much shorter.
    double wait = now - last_ - frameTime_;
    if (wait > 1e-4) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "wait %.3f\n", wait);
        out_ << buf;
    }
    last_ = now;
    out_ << text << '\n';
    out_.flush();
}

void Recorder::sample(double now) {
    if (!out_) return;
    frameTime_ = previous_ > 0 ? now - previous_ : 0;
    previous_ = now;
    // Scripts count from the top left.
    glm::vec2 m = eng::Input::mousePosition();
    glm::vec2 p(std::round(m.x), std::round(static_cast<float>(eng::Screen::height()) - m.y));
    auto at = [&](const char* verb) {
        return std::string(verb) + " " + std::to_string(static_cast<int>(p.x)) + " " +
               std::to_string(static_cast<int>(p.y));
    };
    bool held = eng::Input::getMouseButton(0);
    if (held && !down_) line(now, at("press"));
    else if (held && p != at_) line(now, at("move"));
    else if (!held && down_) line(now, at("release"));
    down_ = held;
    at_ = p;
    if (eng::Input::getKeyDown(eng::KeyCode::Escape)) line(now, "key back down");
    if (eng::Input::getKeyUp(eng::KeyCode::Escape)) line(now, "key back up");
    glm::vec3 a = eng::Input::acceleration();
    if (glm::length(a - accel_) > 0.05f) {
        char text[96];
        std::snprintf(text, sizeof text, "accel %.2f %.2f %.2f", a.x, a.y, a.z);
        line(now, text);
        accel_ = a;
    }
}

}  // namespace player
