/*
 * Mixes animation clips by weight into one pose and writes it to the bound objects. bind() turns a
 * clip's curves into indices into one shared binding list, begin() zeroes the sums, add() puts in
 * a clip sampled at a time and weight, and apply() divides the weights out and writes the
 * transforms. A frame needs the last three in that order, and the indices stay good until clear()
 * empties the list.
 */
#include "engine/anim/pose_blender.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

std::vector<int> PoseBlender::bind(GameObject& root, const AnimationClip& clip) {
    std::vector<int> out;
    out.reserve(clip.curves.size());
    for (const TransformCurve& c : clip.curves) {
        int found = -1;
        for (size_t i = 0; i < bindings_.size(); ++i)
            if (bindings_[i].property == c.property && bindings_[i].path == c.path)
                found = static_cast<int>(i);
        // A path that finds no object still gets a binding, with an empty target, so the result
        // lines up with the curves and the warning is not repeated on the next bind.
        if (found < 0) {
            Binding b;
            b.path = c.path;
            b.property = c.property;
            Transform* t = c.path.empty() ? &root.transform() : root.transform().find(c.path);
            if (t)
                b.target = Ref<GameObject>(&t->gameObject());
            else
                log::warning("animation: clip '" + clip.name + "' animates '" + c.path +
                             "', which '" + root.name() + "' does not have");
            found = static_cast<int>(bindings_.size());
            bindings_.push_back(std::move(b));
        }
        out.push_back(found);
    }
    return out;
}

void PoseBlender::begin() {
    for (Binding& b : bindings_) {
        b.weight = 0;
        b.vec = glm::vec3(0);
        b.rot = glm::vec4(0);
    }
}

void PoseBlender::add(const AnimationClip& clip, const std::vector<int>& bindings, float time,
                      float weight) {
    if (weight <= 0) return;
    for (size_t i = 0; i < clip.curves.size() && i < bindings.size(); ++i) {
        const TransformCurve& c = clip.curves[i];
        Binding& b = bindings_[static_cast<size_t>(bindings[i])];
        if (c.property == CurveProperty::Rotation) {
            glm::quat q = c.sampleRotation(time);
            glm::vec4 v(q.x, q.y, q.z, q.w);
            // q and -q are the same rotation, but summed with opposite signs they would cancel and
            // leave apply() no length to normalize.
            if (b.weight > 0 && glm::dot(v, b.rot) < 0) v = -v;  // same hemisphere as the sum
            b.rot += v * weight;
        } else {
            b.vec += c.sampleVec(time) * weight;
        }
        b.weight += weight;
    }
}

void PoseBlender::apply() {
    for (Binding& b : bindings_) {
        if (b.weight <= 0) continue;
        GameObject* o = b.target.get();
        if (!o) continue;
        Transform& t = o->transform();
        float w = b.weight < 1 ? b.weight : 1.f;
        if (b.property == CurveProperty::Rotation) {
            glm::vec4 r = glm::normalize(b.rot);
            glm::quat q(r.w, r.x, r.y, r.z);
            t.localRotation = w < 1 ? glm::slerp(t.localRotation, q, w) : q;
        } else {
            // Values 2 and 4 at weights 0.5 and 0.25 sum to 2; over 0.75 the mean is 2.67, and a
            // current value of 0 moves three quarters of the way there, to 2.
            glm::vec3 v = b.vec / b.weight;
            glm::vec3& dst = b.property == CurveProperty::Position ? t.localPosition : t.localScale;
            dst = w < 1 ? dst + (v - dst) * w : v;
        }
    }
}

}  // namespace eng
