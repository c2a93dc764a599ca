/*
 * Plays named clips on an object and blends them by weight. Clips become states on first use;
 * play, crossFade and stop only change those states' time, weight and targets. Once enabled, the
 * component is registered with the animation system, and step then advances the enabled states,
 * collects their samples in the pose blender and applies the result once.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

ENG_REGISTER(Animation) {
    b.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("wrapMode", &Animation::wrapMode);
}

void Animation::onEnable() {
    AnimationSystem* a = AnimationSystem::get();
    if (!a) {
        log::warning("animation: '" + name() +
                     "' has an Animation but no animation module is installed");
        // Returning before the automatic play leaves autoPlayed_ unset, so a later enabling with a
        // module installed can still start the clip.
        return;
    }
    a->add(*this);
    // Automatic play happens once per component; disabling and enabling it again goes on from the
    // states as they were.
    if (playAutomatically && clip && !autoPlayed_) {
        autoPlayed_ = true;
        play();
    }
}

void Animation::onDisable() {
    if (AnimationSystem* a = AnimationSystem::get()) a->remove(*this);
}

void Animation::build() {
    if (built_) return;
    // Set before the clips are added, because addClip calls build itself and would otherwise
    // recurse without end.
    built_ = true;
    if (clip) addClip(clip);
    for (const auto& c : clips)
        if (c) addClip(c);
}

void Animation::addClip(std::shared_ptr<AnimationClip> c) {
    if (!c) return;
    build();
    for (AnimationState& s : states_)
        if (s.name == c->name) {
            // A replacement keeps the state's time, weight and enabled flag, so a playing clip
            // carries on with the new data. The bindings are made anew because they belong to the
            // clip. A default clip also listed in clips ends up as one state this way.
            s.clip = c;
            s.bindings = pose_.bind(gameObject(), *c);
            return;
        }
    AnimationState s;
    s.name = c->name;
    s.bindings = pose_.bind(gameObject(), *c);
    s.clip = std::move(c);
    // Growing the vector can move the states, so a pointer obtained from state() must not be kept
    // across an addClip.
    states_.push_back(std::move(s));
}

AnimationState* Animation::state(std::string_view name) {
    build();
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

int Animation::clipCount() {
    build();
    return static_cast<int>(states_.size());
}

bool Animation::play(std::string_view name) {
    std::string wanted(name.empty() && clip ? std::string_view(clip->name) : name);
    AnimationState* target = state(wanted);
    if (!target) {
        log::warning("animation: '" + this->name() + "' has no clip '" + wanted + "'");
        return false;
    }
    // The target is cleared along with the others and then raised, so the clip restarts even if it
    // was already playing.
    for (AnimationState& s : states_) {
        s.enabled = false;
        s.weight = s.targetWeight = 0;
    }
    target->enabled = true;
    target->time = 0;
    target->weight = target->targetWeight = 1;
    target->fadeRate = 0;
    return true;
}

void Animation::crossFade(std::string_view name, float fadeLength) {
    AnimationState* target = state(name);
    if (!target) {
        log::warning("animation: '" + this->name() + "' has no clip '" + std::string(name) + "'");
        return;
    }
    // Handled apart because the rate below divides by the length. play rewinds to 0, so the time
    // of a clip that was already running is put back.
    if (fadeLength <= 0) {
        bool wasPlaying = target->enabled;
        float time = target->time;
        play(name);
        if (wasPlaying) target->time = time;
        return;
    }
    float rate = 1 / fadeLength;
    for (AnimationState& s : states_) {
        if (&s == target) continue;
        s.targetWeight = 0;
        s.fadeRate = rate;
    }
    // A clip that is still playing keeps its time and current weight, so fading back to one that
    // is half faded out causes no jump.
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0;
        target->weight = 0;
    }
    target->targetWeight = 1;
    target->fadeRate = rate;
}

void Animation::stop() {
    for (AnimationState& s : states_) {
        s.enabled = false;
        s.time = 0;
        s.weight = s.targetWeight = 0;
    }
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) {
        s->enabled = false;
        s->time = 0;
        s->weight = s->targetWeight = 0;
    }
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(),
                       [](const AnimationState& s) { return s.enabled; });
}

bool Animation::isPlaying(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(),
                       [&](const AnimationState& s) { return s.enabled && s.name == name; });
}

WrapMode Animation::wrapOf(const AnimationState& s) const {
    // The state's own mode comes first, then the component's, then the clip's loop flag, so the
    // result is never Default.
    WrapMode w = s.wrapMode != WrapMode::Default ? s.wrapMode : wrapMode;
    if (w == WrapMode::Default) w = s.clip->loop ? WrapMode::Loop : WrapMode::Once;
    return w;
}

void Animation::step(float dt) {
    if (states_.empty()) return;
    pose_.begin();
    bool any = false;
    for (AnimationState& s : states_) {
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        if (s.fadeRate > 0) {
            // With a fade of 0.5 s the rate is 2; a step of 0.1 s moves the weight by 0.2, and
            // from 0.9 it stops at 1 instead of passing it.
            float d = s.fadeRate * dt;
            s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + d)
                                                 : std::max(s.targetWeight, s.weight - d);
        } else {
            s.weight = s.targetWeight;
        }
        float len = s.clip->length;
        WrapMode w = wrapOf(s);
        float t = s.time;
        bool ends = false;
        // A clip without length is sampled at 0, which also keeps fmod from dividing by zero;
        // under Once it ends after this single step.
        if (len <= 0) {
            t = 0;
            ends = w == WrapMode::Once;
        } else if (w == WrapMode::Loop) {
            t = std::fmod(std::max(t, 0.f), len);
        } else if (w == WrapMode::PingPong) {
            // With length 2 and time 3, m is 3 and the sample is taken at 4 - 3 = 1, on the way
            // back. Negative times count as 0.
            float m = std::fmod(std::max(t, 0.f), 2 * len);
            t = m > len ? 2 * len - m : m;
        } else {
            ends = w == WrapMode::Once && t >= len;
            t = std::clamp(t, 0.f, len);
        }
        pose_.add(*s.clip, s.bindings, t, s.weight);
        any = true;
        // Checked after the sample is added, so a Once clip that runs past its end still
        // contributes its last pose before it is disabled. A clip faded down to 0 is switched off
        // here too.
        if (ends || (s.targetWeight == 0 && s.weight <= 0)) {
            s.enabled = false;
            s.weight = 0;
        }
    }
    // With nothing enabled no pose is written, so the object stays in the last one applied, also
    // after stop.
    if (any) pose_.apply();
}

}  // namespace eng
