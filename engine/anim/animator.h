#pragma once
// The state-machine animator: plays the states of a controller, moves between them on
// triggers, bools, numbers and exit times, and writes the blended pose into its object and
// the children its clips name. It steps in the afterUpdate hook by scaled game time; a
// disabled animator stands still, keeping its pose and its states' times.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/pose_blender.h"
#include "engine/core/component.h"

namespace eng {

struct AnimatorStateInfo {
    int nameHash = 0;          // the full path hash, as older callers compare it
    int fullPathHash = 0;      // hash of "<layer>.<state>", e.g. "Base.Idle"
    int shortNameHash = 0;     // hash of the state's own name
    float normalizedTime = 0;  // 1 per pass through the clip; grows past 1
    float length = 0;          // seconds
    float speed = 1;
    bool loop = false;
    // True for the state's name or its full path.
    bool isName(std::string_view name) const;
};

class Animator : public Component {
    ENG_COMPONENT(Animator, Component)
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    static int stringToHash(std::string_view name) { return animatorHash(name); }

    void onEnable() override;
    void onDisable() override;

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;

    int layerCount() const;
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    // The state being faded to; empty when not in a transition.
    AnimatorStateInfo getNextAnimatorStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    // Jumps to a state ("Idle" or "Base.Idle"); layer -1 searches every layer.
    void play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    // Binds the clips' paths again (after children were added or renamed).
    void rebind();

    // Advances by `dt` seconds of game time and writes the pose. Called by the animation module.
    void step(float dt);

private:
    struct LayerRun {
        int state = 0;
        float time = 0;  // seconds into the state's clip
        int next = -1;
        float nextTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
    };
    // Mutable so that reads before the first frame see the controller's defaults.
    bool ready() const;
    int parameter(std::string_view name, AnimatorParameterType type) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void fire(LayerRun& run, const AnimatorTransition& t);
    AnimatorStateInfo info(int layer, int state, float time) const;
    void stepLayer(size_t layer, float dt);

    mutable const AnimatorController* bound_ = nullptr;
    mutable std::shared_ptr<AnimatorController> held_;
    mutable std::vector<LayerRun> layers_;
    mutable std::vector<float> values_;
    mutable std::vector<std::vector<std::vector<int>>>
        bindings_;  // [layer][state] -> binding per curve
    mutable PoseBlender pose_;
};

}  // namespace eng
