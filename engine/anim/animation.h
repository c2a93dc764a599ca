#pragma once
// Clip animations: a set of named clips on an object, played or cross-faded by name. Steps in
// the afterUpdate hook by scaled game time; a disabled component stands still.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/pose_blender.h"
#include "engine/core/component.h"

namespace eng {

// Default: the clip's own loop flag (Loop or Once). Once: stops at the end, holding the last
// pose. Loop: starts over. PingPong: runs back and forth. ClampForever: holds the last pose and
// keeps playing.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
template <>
struct EnumNames<WrapMode> {
    static constexpr std::array<std::string_view, 5> names{"Default", "Once", "Loop", "PingPong",
                                                           "ClampForever"};
};

struct AnimationState {
    std::shared_ptr<AnimationClip> clip;
    std::string name;
    float time = 0;  // seconds
    float speed = 1;
    float weight = 0;
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false;  // playing
    float length() const { return clip->length; }
    float normalizedTime() const { return clip->length > 0 ? time / clip->length : 0; }

private:
    friend class Animation;
    float targetWeight = 0;
    float fadeRate = 0;  // weight per second towards the target; 0: at once
    std::vector<int> bindings;
};

class Animation : public Component {
    ENG_COMPONENT(Animation, Component)
public:
    std::shared_ptr<AnimationClip> clip;  // the default clip
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    void onEnable() override;
    void onDisable() override;

    // Plays a clip by name (empty: the default clip) from its start, stopping the others.
    // False when there is no such clip.
    bool play(std::string_view name = {});
    // Fades `name` in over `fadeLength` seconds and every other clip out; a clip that already
    // plays goes on from where it is.
    void crossFade(std::string_view name, float fadeLength = 0.3f);
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // Adds a clip under its name (replacing one of the same name).
    void addClip(std::shared_ptr<AnimationClip> c);
    AnimationState* state(std::string_view name);
    int clipCount();

    // Advances by `dt` seconds of game time and writes the pose. Called by the animation module.
    void step(float dt);

private:
    void build();
    WrapMode wrapOf(const AnimationState& s) const;
    std::vector<AnimationState> states_;
    PoseBlender pose_;
    bool built_ = false;
    bool autoPlayed_ = false;
};

}  // namespace eng
