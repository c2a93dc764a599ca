/*
 * Keeps lists of registered animators and animations and steps them in afterUpdate with the
 * frame's delta time. The lists hold plain pointers they do not own, so a component must call
 * remove before it is destroyed, as Animator does in onDisable. installAnimation puts one such
 * system into the engine, and get finds it again.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"

namespace eng {

AnimationSystem* AnimationSystem::get() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::afterUpdate() {
    step(Engine::current().time().deltaTime);
}

void AnimationSystem::step(float dt) {
    for (Animator* a : animators_) a->step(dt);
    for (Animation* a : animations_) a->step(dt);
}

namespace {
template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    // A second add of the same object changes nothing; otherwise it would be stepped twice a
    // frame.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
}  // namespace

void AnimationSystem::add(Animator& a) {
    addOnce(animators_, a);
}
void AnimationSystem::remove(Animator& a) {
    std::erase(animators_, &a);
}
void AnimationSystem::add(Animation& a) {
    addOnce(animations_, a);
}
void AnimationSystem::remove(Animation& a) {
    std::erase(animations_, &a);
}

AnimationSystem& installAnimation(Engine& engine) {
    if (AnimationSystem* existing = engine.subsystem<AnimationSystem>()) {
        log::warning("animation: the animation module is already installed");
        return *existing;
    }
    return engine.addSubsystem<AnimationSystem>();
}

}  // namespace eng
