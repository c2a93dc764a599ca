#pragma once
// The animation module: steps every enabled Animator and Animation in the afterUpdate hook
// (after update, before lateUpdate) by scaled game time.
#include <vector>

#include "engine/core/engine.h"

namespace eng {

class Animator;
class Animation;

class AnimationSystem : public Subsystem {
public:
    // The running engine's animation module, null when none is installed.
    static AnimationSystem* get();

    void afterUpdate() override;
    // Steps everything by `dt` seconds.
    void step(float dt);

    void add(Animator& a);
    void remove(Animator& a);
    void add(Animation& a);
    void remove(Animation& a);

private:
    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
};

AnimationSystem& installAnimation(Engine& engine);

}  // namespace eng
