/*
 * Runs one state machine per controller layer and blends the clips of the active states into a
 * pose. Setters write parameter values, and step then advances each layer in list order, tests its
 * transitions against those values and applies the pose. The data tied to a controller (values,
 * layer runs, clip bindings) is built by ready() on first use and again after the controller is
 * swapped, so parameter access, state queries, play and step go through it first.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

ENG_REGISTER(Animator) {
    b.field("controller", &Animator::controller).field("speed", &Animator::speed);
}

bool AnimatorStateInfo::isName(std::string_view name) const {
    int h = animatorHash(name);
    return h == fullPathHash || h == shortNameHash;
}

void Animator::onEnable() {
    if (AnimationSystem* a = AnimationSystem::get())
        a->add(*this);
    else
        log::warning("animation: '" + name() +
                     "' has an Animator but no animation module is installed");
}

void Animator::onDisable() {
    if (AnimationSystem* a = AnimationSystem::get()) a->remove(*this);
}

// Makes the run data fit the current controller and returns false without one. A swapped
// controller resets the parameters to their defaults and every layer to its default state.
bool Animator::ready() const {
    if (!controller) return false;
    if (bound_ == controller.get()) return true;
    // Holding the controller keeps its address from being reused by a new one, which the pointer
    // comparison above would take for the bound one.
    held_ = controller;
    bound_ = controller.get();
    values_.clear();
    for (const AnimatorParameter& p : controller->parameters) values_.push_back(p.defaultValue);
    layers_.assign(controller->layers.size(), LayerRun{});
    for (size_t l = 0; l < layers_.size(); ++l)
        layers_[l].state = controller->layers[l].defaultState;
    const_cast<Animator*>(this)->rebind();
    return true;
}

// Parameters and state times are kept; only the bindings are rebuilt. A state without a clip gets
// an empty entry, so that bindings_[l] stays indexed like the layer's states.
void Animator::rebind() {
    if (!controller) return;
    pose_.clear();
    bindings_.assign(controller->layers.size(), {});
    for (size_t l = 0; l < controller->layers.size(); ++l)
        for (const AnimatorState& s : controller->layers[l].states)
            bindings_[l].push_back(s.clip ? pose_.bind(gameObject(), *s.clip) : std::vector<int>{});
}

// Gives the index into values_, or -1 after logging a warning when there is no controller, no such
// parameter or another type. On -1 the setters change nothing and the getters return false or 0.
int Animator::parameter(std::string_view name, AnimatorParameterType type) const {
    if (!ready()) {
        log::warning("animator: '" + this->name() + "' has no controller (parameter '" +
                     std::string(name) + "')");
        return -1;
    }
    int i = controller->findParameter(animatorHash(name));
    if (i < 0) {
        log::warning("animator: parameter '" + std::string(name) + "' does not exist on '" +
                     this->name() + "'");
        return -1;
    }
    if (controller->parameters[static_cast<size_t>(i)].type != type) {
        log::warning("animator: parameter '" + std::string(name) + "' on '" + this->name() +
                     "' has another type");
        return -1;
    }
    return i;
}

void Animator::setTrigger(std::string_view name) {
    int i = parameter(name, AnimatorParameterType::Trigger);
    // The value waits for a transition that tests it to fire, or for resetTrigger, so a trigger
    // set during a fade is still there afterwards.
    if (i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::resetTrigger(std::string_view name) {
    int i = parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[static_cast<size_t>(i)] = 0;
}

void Animator::setBool(std::string_view name, bool value) {
    int i = parameter(name, AnimatorParameterType::Bool);
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1.f : 0.f;
}

bool Animator::getBool(std::string_view name) const {
    int i = parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::setInteger(std::string_view name, int value) {
    int i = parameter(name, AnimatorParameterType::Int);
    if (i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(value);
}

int Animator::getInteger(std::string_view name) const {
    int i = parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}

void Animator::setFloat(std::string_view name, float value) {
    int i = parameter(name, AnimatorParameterType::Float);
    if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

float Animator::getFloat(std::string_view name) const {
    int i = parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.f;
}

int Animator::layerCount() const {
    return ready() ? static_cast<int>(layers_.size()) : 0;
}

// Callers must have called ready() and checked both indices. A time of 3 s in a state of length 2
// gives a normalizedTime of 1.5.
AnimatorStateInfo Animator::info(int layer, int state, float time) const {
    const AnimatorState& s =
        controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    AnimatorStateInfo out;
    out.fullPathHash = out.nameHash = s.fullPathHash;
    out.shortNameHash = s.shortNameHash;
    out.length = s.length();
    out.normalizedTime = time / out.length;
    out.speed = s.speed;
    out.loop = s.loop();
    return out;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    if (!ready() || layer < 0 || layer >= static_cast<int>(layers_.size())) {
        log::warning("animator: '" + name() + "' has no layer " + std::to_string(layer));
        return {};
    }
    // During a fade this is still the state being left; the target takes over once the fade ends.
    const LayerRun& r = layers_[static_cast<size_t>(layer)];
    return info(layer, r.state, r.time);
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) const {
    if (!ready() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const LayerRun& r = layers_[static_cast<size_t>(layer)];
    return r.next < 0 ? AnimatorStateInfo{} : info(layer, r.next, r.nextTime);
}

bool Animator::isInTransition(int layer) const {
    return ready() && layer >= 0 && layer < static_cast<int>(layers_.size()) &&
           layers_[static_cast<size_t>(layer)].next >= 0;
}

void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    if (!ready()) {
        log::warning("animator: '" + name() + "' has no controller to play '" +
                     std::string(stateName) + "'");
        return;
    }
    int h = animatorHash(stateName);
    // A negative layer searches all layers, and the first one that has the state wins.
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
        const AnimatorLayer& L = controller->layers[l];
        int s = L.findState(h);
        if (s < 0) continue;
        // A new LayerRun also drops any fade in progress. A normalizedTime of 0.5 in a state of
        // length 2 starts at 1 s.
        layers_[l] = LayerRun{s, normalizedTime * L.states[static_cast<size_t>(s)].length()};
        return;
    }
    log::warning("animator: '" + name() + "' has no state '" + std::string(stateName) + "'");
}

// All conditions must hold; an empty list holds, which leaves the decision to the exit time.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        float v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::fire(LayerRun& run, const AnimatorTransition& t) {
    // A trigger is used up by the transition it fires.
    for (const AnimatorCondition& c : t.conditions)
        if (controller->parameters[static_cast<size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(c.parameter)] = 0;
    // Without a duration the target starts at time 0 at once; otherwise the old state keeps
    // playing and stepLayer mixes the two.
    if (t.duration <= 0) {
        run = LayerRun{t.to, 0};
    } else {
        run.next = t.to;
        run.nextTime = 0;
        run.fadeElapsed = 0;
        run.fadeDuration = t.duration;
    }
}

namespace {

// before and now count passes through the state. In a loop with exitTime 0.75, a step from 0.7 to
// 1.1 lands at fraction 0.1, already past the exit point, and the change of whole pass catches it.
// With an exitTime of 1 or more, or in a state that does not loop, the total is compared, so 2
// waits for two passes.
bool exitReached(const AnimatorTransition& t, float before, float now, bool loop) {
    if (!t.hasExitTime) return true;
    if (!loop || t.exitTime >= 1) return now >= t.exitTime;
    return now - std::floor(now) >= t.exitTime || std::floor(now) > std::floor(before);
}

// For a clip 2 s long, time 5 gives 1 when it loops and 2 when it does not. Negative times are
// raised to 0 before fmod, which would keep their sign.
float clipTime(const AnimatorState& s, float time) {
    if (!s.clip || s.clip->length <= 0) return 0;
    if (s.clip->loop) return std::fmod(std::max(time, 0.f), s.clip->length);
    return std::clamp(time, 0.f, s.clip->length);
}

}  // namespace

void Animator::stepLayer(size_t l, float dt) {
    const AnimatorLayer& layer = controller->layers[l];
    LayerRun& run = layers_[l];
    const AnimatorState& cur = layer.states[static_cast<size_t>(run.state)];
    if (run.next < 0) {
        float before = run.time / cur.length();
        run.time += dt * cur.speed;
        float now = run.time / cur.length();
        const AnimatorTransition* chosen = nullptr;
        // Any-state transitions go first, and the first match in list order wins. One that leads
        // to the current state is skipped, or a bool that stays true could restart it on every
        // step.
        for (const AnimatorTransition& t : layer.anyState)
            if (t.to != run.state && conditionsHold(t) && exitReached(t, before, now, cur.loop())) {
                chosen = &t;
                break;
            }
        if (!chosen)
            for (const AnimatorTransition& t : cur.transitions)
                if (conditionsHold(t) && exitReached(t, before, now, cur.loop())) {
                    chosen = &t;
                    break;
                }
        if (chosen) fire(run, *chosen);
    } else {
        // No transition is tested during a fade. Both states advance at their own speeds, and the
        // target keeps its nextTime when it takes over, so its motion does not jump.
        run.time += dt * cur.speed;
        run.nextTime += dt * layer.states[static_cast<size_t>(run.next)].speed;
        run.fadeElapsed += dt;
        if (run.fadeElapsed >= run.fadeDuration) run = LayerRun{run.next, run.nextTime};
    }

    const float weight = l == 0 ? 1.f : layer.weight;
    // Looked up again because run may have moved to another state above; cur is still the state
    // the step began with.
    const AnimatorState& s = layer.states[static_cast<size_t>(run.state)];
    pose_.begin();
    if (run.next < 0) {
        if (s.clip)
            pose_.add(*s.clip, bindings_[l][static_cast<size_t>(run.state)], clipTime(s, run.time),
                      weight);
    } else {
        // fire() starts a fade only with a positive duration, so the divisor is not 0. At 0.1 s of
        // 0.25 s f is 0.4: the old state weighs 0.6 and the new one 0.4, each times the layer
        // weight.
        float f = run.fadeElapsed / run.fadeDuration;
        const AnimatorState& n = layer.states[static_cast<size_t>(run.next)];
        if (s.clip)
            pose_.add(*s.clip, bindings_[l][static_cast<size_t>(run.state)], clipTime(s, run.time),
                      weight * (1 - f));
        if (n.clip)
            pose_.add(*n.clip, bindings_[l][static_cast<size_t>(run.next)],
                      clipTime(n, run.nextTime), weight * f);
    }
    pose_.apply();
}

void Animator::step(float dt) {
    if (!ready()) return;
    // The animator's speed scales the fades as well as the states.
    dt *= speed;
    for (size_t l = 0; l < layers_.size(); ++l) stepLayer(l, dt);
}

}  // namespace eng
