#pragma once
// Writes sampled clips into the transforms of an object and its children. Each (path,
// property) pair is one binding; the clips sampled in a frame add into it with their weights,
// and apply() writes the weighted mean, blended with the current value where the weights sum
// below one. Targets are held as references, so a removed child is simply skipped.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"

namespace eng {

class GameObject;

class PoseBlender {
public:
    // The binding of each curve of `clip` below `root` (created on first use).
    std::vector<int> bind(GameObject& root, const AnimationClip& clip);
    void begin();
    void add(const AnimationClip& clip, const std::vector<int>& bindings, float time, float weight);
    void apply();
    void clear() { bindings_.clear(); }

private:
    struct Binding {
        std::string path;
        CurveProperty property;
        Ref<GameObject> target;
        glm::vec3 vec{0};
        glm::vec4 rot{0};
        float weight = 0;
    };
    std::vector<Binding> bindings_;
};

}  // namespace eng
