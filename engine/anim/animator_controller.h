#pragma once
// Animator controllers: parameters and layers of states joined by transitions, read from JSON
// files under the content folder (content/animators/*.json).
//
// { "parameters": [ { "name": "isPopUp", "type": "trigger" },
//                   { "name": "P2", "type": "bool", "default": false },
//                   { "name": "level", "type": "int", "default": 0 },
//                   { "name": "speed", "type": "float", "default": 1 } ],
//   "clips": { "Idle": { ...clip, as in a clip file... }, "Open": "animators/clips/open.json" },
//   "layers": [
//     { "name": "Base", "default": "Idle", "weight": 1,
//       "states": [ { "name": "Idle", "clip": "Idle", "speed": 1 },
//                   { "name": "Open", "clip": "Open" }, { "name": "Done" } ],
//       "transitions": [
//         { "from": "Idle", "to": "Open", "conditions": [ { "trigger": "isPopUp" } ], "duration":
//         0.1 }, { "from": "Open", "to": "Done", "exitTime": 1 }, { "from": "*", "to": "Idle",
//         "conditions": [ { "bool": "P2", "is": false },
//                                                      { "int": "level", "greater": 2 } ] } ] } ] }
//
// A state's "clip" names an entry of "clips", else a clip file under the content folder; it may
// also be a clip written in place. A state without a clip stands still for one second.
// Transitions are checked in file order, those from any state ("*") first; a transition fires
// when all its conditions hold and, with "exitTime", once the state's normalized time has
// reached it (for a looping state, within each loop when below 1). "duration" is the cross-fade
// in seconds. Conditions: { "trigger": p }, { "bool": p, "is": true|false }, { "int": p,
// "greater"|"less"|"equals"|"notEqual": n }, { "float": p, "greater"|"less": x }. A transition
// without conditions or exit time gets exit time 1.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/hash.h"
#include "engine/core/reflection.h"

namespace eng {

// The hash of state and parameter names (Animator::stringToHash).
inline int animatorHash(std::string_view name) {
    return static_cast<int>(hashName(name));
}

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
};

struct AnimatorState {
    std::string name;
    int shortNameHash = 0;
    int fullPathHash = 0;  // of "<layer>.<state>"
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
    float length() const { return clip && clip->length > 0 ? clip->length : 1.f; }
    bool loop() const { return clip && clip->loop; }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    int findState(int hash) const;  // by short name or full path hash; -1 if none
};

class AnimatorController {
public:
    std::string source;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int findParameter(int hash) const;
    // Turns a content path ("animators/clips/open.json") into a file path.
    using Resolver = std::function<std::string(const std::string&)>;
    // Parses controller JSON; clip files are found through `resolve`. Null and `error` on failure.
    static std::shared_ptr<AnimatorController> parse(const std::string& text,
                                                     const Resolver& resolve, std::string& error);

private:
    std::unordered_map<int, int> parameterIndex_;
};

// Loads (and shares) a controller file. Null with a log line on failure.
std::shared_ptr<AnimatorController> loadAnimatorController(
    const std::string& path, const AnimatorController::Resolver& resolve);

// A controller field names its file under the content folder ("animators/egg.json").
template <>
struct FieldCodec<std::shared_ptr<AnimatorController>> {
    static bool read(std::shared_ptr<AnimatorController>& v, const FieldReader& r,
                     std::string& error);
    static std::string print(const std::shared_ptr<AnimatorController>& v);
};

}  // namespace eng
