#include "app/recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/reflection.h"
#include "engine/gui/gui_labels.h"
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
    // On replay each event takes one frame of its own, so the wait before the next is that much
    // shorter.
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

// The GUI control that a press at `gui` (render pixels, top left) lands on, as a comment that
// names what a script would aim at: the frontmost control taking input, as the GUI picks it.
std::string Recorder::aimedAt(glm::vec2 gui) const {
    const eng::GuiControlLabel* front = nullptr;
    for (const eng::GuiControlLabel& l : eng::GuiLabels::lastFrame())
        if (l.takesInput && l.rect.contains(gui) && (!front || l.depth <= front->depth)) front = &l;
    if (!front) return "";
    std::string label = front->label;
    // One line: a label of several lines would end the comment early.
    std::replace_if(
        label.begin(), label.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    std::string what = label.empty() ? "a control without a label" : "\"" + label + "\"";
    return "  # on " + what + (front->drawer ? " of " + front->drawer->name : "");
}

void Recorder::beforeFrame() {
    renderHeight_ = static_cast<float>(eng::Screen::height());
    renderScale_ = eng::Screen::renderScale();
}

void Recorder::sample(double now) {
    if (!out_) return;
    frameTime_ = previous_ > 0 ? now - previous_ : 0;
    previous_ = now;
    // Scripts count display pixels from the top left, input render pixels from the bottom left.
    glm::vec2 m = eng::Input::mousePosition();
    glm::vec2 gui(m.x, renderHeight_ - m.y);
    glm::vec2 p = glm::round(gui / renderScale_);
    auto at = [&](const char* verb) {
        return std::string(verb) + " " + std::to_string(static_cast<int>(p.x)) + " " +
               std::to_string(static_cast<int>(p.y));
    };
    bool held = eng::Input::getMouseButton(0);
    if (held && !down_)
        line(now, at("press") + aimedAt(gui));
    else if (held && p != at_)
        line(now, at("move"));
    else if (!held && down_)
        line(now, at("release"));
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
