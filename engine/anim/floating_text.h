#pragma once
// A short message that rises and fades out, such as a cheer after a step of the game. Its
// state (text, alpha, offset) is what its onGUI draws: a big centred label with a dark outline;
// positions are viewport coordinates (0 to 1 from the bottom left), so the message keeps its
// place on any screen.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace eng {

class FloatingText : public Component {
    ENG_COMPONENT(FloatingText, Component)
public:
    std::string text;
    float duration = 1.5f;   // seconds on screen
    float fadeStart = 0.5f;  // fraction of the duration after which it fades
    float rise = 0.1f;       // viewport heights risen over the duration
    glm::vec2 anchor{0.5f, 0.5f};
    Color color = Color::white();
    int fontSize = 48;  // on a 1080 x 1920 screen; scaled with the screen as canvases are
    bool destroyWhenDone = false;

    // Shows `message` from the start (replacing one still showing).
    void show(const std::string& message);
    // A new object "Floating Message" that shows `message` at `anchor` and removes itself.
    static FloatingText* spawn(const std::string& message, glm::vec2 anchor = {0.5f, 0.5f});

    bool isShowing() const { return showing_; }
    float alpha() const;
    // Upward offset from the anchor, in viewport units.
    glm::vec2 offset() const;
    // Where to draw now: anchor + offset.
    glm::vec2 position() const { return anchor + offset(); }
    float elapsed() const { return elapsed_; }

    void update() override;
    void onGUI() override;

private:
    void showMessage(std::string message);
    bool showing_ = false;
    float elapsed_ = 0;
};

}  // namespace eng
