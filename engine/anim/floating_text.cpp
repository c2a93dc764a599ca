/*
 * Runs one message on a single clock and draws it as GUI text. Showing a message restarts the
 * clock, updates advance it until the duration is reached, and the fade, the rise and the drawing
 * are computed from it on demand. The registered fields and the "Show" message let content set the
 * text up and start it by name.
 */
#include "engine/anim/floating_text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/gui/screen_scale.h"
#include "engine/render/screen.h"

namespace eng {

ENG_REGISTER(FloatingText) {
    b.field("text", &FloatingText::text)
        .field("duration", &FloatingText::duration)
        .field("fadeStart", &FloatingText::fadeStart)
        .field("rise", &FloatingText::rise)
        .field("anchor", &FloatingText::anchor)
        .field("color", &FloatingText::color)
        .field("fontSize", &FloatingText::fontSize)
        .field("destroyWhenDone", &FloatingText::destroyWhenDone)
        .message("Show", &FloatingText::showMessage);
}

void FloatingText::showMessage(std::string message) {
    show(message);
}

void FloatingText::show(const std::string& message) {
    text = message;
    elapsed_ = 0;
    showing_ = true;
}

// The new object destroys itself when the message ends, so the returned pointer must not be kept
// past that.
FloatingText* FloatingText::spawn(const std::string& message, glm::vec2 at) {
    GameObject* o = Engine::current().createObject("Floating Message");
    auto* f = o->addComponent<FloatingText>();
    f->anchor = at;
    f->destroyWhenDone = true;
    f->show(message);
    return f;
}

// Full until fadeStart, then linear to nothing: with duration 1.5 and fadeStart 0.5, at 1.125 s f
// is 0.75 and the factor is 1 - 0.25 / 0.5 = 0.5.
float FloatingText::alpha() const {
    if (!showing_ || duration <= 0) return 0;
    float f = elapsed_ / duration;
    float start = std::clamp(fadeStart, 0.f, 1.f);
    if (f <= start) return color.a;
    return color.a * std::clamp(1 - (f - start) / (1 - start), 0.f, 1.f);
}

glm::vec2 FloatingText::offset() const {
    if (!showing_ || duration <= 0) return {0, 0};
    return {0, rise * std::clamp(elapsed_ / duration, 0.f, 1.f)};
}

void FloatingText::onGUI() {
    const float a = alpha();
    if (!showing_ || a <= 0 || text.empty()) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Viewport y runs up, so the box below flips it: at y 0.6 on a height of 1920 with size 48,
    // the box spans 720 to 816, centred on 768.
    const glm::vec2 at = position();
    // fontSize is for a 1080 x 1920 screen, scaled as the game's canvases are.
    const float size =
        std::max(1.f, std::round(static_cast<float>(fontSize) * expandScale({w, h}, {1080, 1920})));
    // A screen-wide line centred on the point (GUI pixels run down from the top left).
    const Rect box{at.x * w - w / 2, (1 - at.y) * h - size, w, size * 2};
    GUIStyle style = GUI::skin().label;
    style.fontSize = static_cast<int>(size);
    style.alignment = TextAnchor::MiddleCenter;
    style.wordWrap = false;
    style.richText = false;  // messages are shown as written
    style.padding = 0;
    GUI::setDepth(-100);  // over the game's own GUI
    // A thick dark outline (two rings of copies) so that a light message reads on a light egg or
    // background.
    const float o = std::max(1.f, size / 10);
    // The outline takes the message's alpha, so both fade together.
    style.normal.textColor = {0.1f, 0.04f, 0.18f, a};
    for (float ring : {o, o / 2})
        for (int k = 0; k < 12; ++k) {
            // Twelve copies stand 30 degrees apart on each ring; the inner ring fills the gap
            // between the outer one and the letters.
            const float angle = static_cast<float>(k) * 3.14159265f / 6;
            GUI::label({box.x + ring * std::cos(angle), box.y + ring * std::sin(angle), box.width,
                        box.height},
                       text, style);
        }
    // Drawn last, to lie over the outline copies.
    style.normal.textColor = {color.r, color.g, color.b, a};
    GUI::label(box, text, style);
}

void FloatingText::update() {
    if (!showing_) return;
    elapsed_ += Time::deltaTime();
    // A duration of zero or less ends the message at its first update; alpha() is 0 until then, so
    // it is not seen.
    if (elapsed_ < duration) return;
    showing_ = false;
    if (destroyWhenDone) Engine::current().destroy(&gameObject());
}

}  // namespace eng
