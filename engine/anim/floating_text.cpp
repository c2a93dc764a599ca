#include "engine/anim/floating_text.h"

#include <algorithm>

#include "engine/core/engine.h"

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

void FloatingText::showMessage(std::string message) { show(message); }

void FloatingText::show(const std::string& message) {
    text = message;
    elapsed_ = 0;
    showing_ = true;
}

FloatingText* FloatingText::spawn(const std::string& message, glm::vec2 at) {
    GameObject* o = Engine::current().createObject("Floating Message");
    auto* f = o->addComponent<FloatingText>();
    f->anchor = at;
    f->destroyWhenDone = true;
    f->show(message);
    return f;
}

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

void FloatingText::update() {
    if (!showing_) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ < duration) return;
    showing_ = false;
    if (destroyWhenDone) Engine::current().destroy(&gameObject());
}

}  // namespace eng
