/*
 * Enabling hides the graphics and switches off the active children; a routine then waits, switches
 * them back on and raises the alpha. Disabling restores the authored alpha and raycast flags.
 */
#include "game/hint_fade_in.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/gui/canvas.h"

namespace qv {

ENG_REGISTER(HintFadeIn) {
    b.field("Delay", &HintFadeIn::Delay).field("Duration", &HintFadeIn::Duration);
}

void HintFadeIn::onEnable() {
    // Captured once, before the first fade overwrites the authored values that later fades scale
    // from.
    if (shown_.empty())
        for (eng::Graphic* g : gameObject().getComponentsInChildren<eng::Graphic>(true))
            shown_.push_back({g, g->color.a, g->raycastTarget});
    contents_.clear();
    // Only active children are recorded, so one that was already off stays off after the pause.
    for (eng::Transform* child : transform().children())
        if (child->gameObject().activeSelf()) {
            contents_.emplace_back(&child->gameObject());
            child->gameObject().setActive(false);
        }
    setFade(0);
    for (Shown& s : shown_) s.graphic->raycastTarget = false;
    startRoutine(show());
}

void HintFadeIn::onDisable() {
    for (Shown& s : shown_) s.graphic->raycastTarget = s.raycastTarget;
    setFade(1);
}

eng::Routine HintFadeIn::show() {
    co_await eng::WaitSeconds{Delay};
    for (Shown& s : shown_) s.graphic->raycastTarget = s.raycastTarget;
    for (auto& content : contents_)
        if (content) content->setActive(true);
    for (float t = 0; t < Duration; t += eng::Time::deltaTime()) {
        setFade(t / Duration);
        co_await eng::NextFrame{};
    }
    // The loop ends before drawing a full fade, and a zero Duration skips it, so full alpha is set
    // here.
    setFade(1);
}

void HintFadeIn::setFade(float f) {
    for (Shown& s : shown_) s.graphic->color.a = s.alpha * std::clamp(f, 0.f, 1.f);
}

}  // namespace qv
