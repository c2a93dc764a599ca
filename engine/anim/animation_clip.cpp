/*
 * Turns clip JSON into curves of key times and values, and samples those curves at a given time.
 * Text goes through AnimationClip::parse to clipFromJson, which checks each curve and rejects the
 * whole clip on the first error; loadAnimationClip adds file reading and sharing on top. Sampling
 * relies on what parsing enforces: at least one key per curve, times that never go back, and one
 * value per time.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/anim/clip_json.h"
#include "engine/core/content_preload.h"
#include "engine/core/field_codecs.h"
#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/core/transform.h"

namespace eng {

using nlohmann::json;

glm::vec4 TransformCurve::sampleRaw(float time) const {
    if (times.empty()) return {};
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values.back();
    // Here time lies strictly between the first and last key, so upper_bound, which finds the
    // first key later than time, cannot give the first key or the end, and hi - 1 is valid. With
    // times 0, 1, 1, 2 and time 1 it gives hi 3 and lo 2, so of two keys at one time the later
    // value wins.
    size_t hi =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    size_t lo = hi - 1;
    float span = times[hi] - times[lo];
    // With keys at 1 and 3, time 1.5 gives 0.5 / 2 = 0.25.
    float f = span > 0 ? (time - times[lo]) / span : 1.f;
    if (quaternionKeys) {
        // Keys are stored as x, y, z, w, while the glm::quat constructor takes w first.
        glm::quat a(values[lo].w, values[lo].x, values[lo].y, values[lo].z);
        glm::quat b(values[hi].w, values[hi].x, values[hi].y, values[hi].z);
        glm::quat q = glm::slerp(a, b, f);
        return {q.x, q.y, q.z, q.w};
    }
    return values[lo] + (values[hi] - values[lo]) * f;
}

glm::quat TransformCurve::sampleRotation(float time) const {
    glm::vec4 v = sampleRaw(time);
    // At or beyond the end keys sampleRaw returns the key as stored, which need not have unit
    // length, so the quaternion is normalized here.
    if (quaternionKeys) return glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
    return eulerToQuat(glm::vec3(v));
}

std::shared_ptr<AnimationClip> clipFromJson(const json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a clip must be an object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    if (!jsonfield::read(j, "name", clip->name, error) ||
        !jsonfield::read(j, "loop", clip->loop, error))
        return nullptr;
    float lastKey = 0;
    // A const json must not be indexed with a missing key, so contains comes first; a missing list
    // gives a clip with no curves.
    const json& curves = j.contains("curves") ? j["curves"] : json::array();
    if (!curves.is_array()) {
        error = "\"curves\" must be a list";
        return nullptr;
    }
    for (size_t ci = 0; ci < curves.size(); ++ci) {
        const json& c = curves[ci];
        std::string where = "curve " + std::to_string(ci) + ": ";
        if (!c.is_object()) {
            error = where + "not an object";
            return nullptr;
        }
        TransformCurve curve;
        std::string prop;
        if (!jsonfield::read(c, "path", curve.path, error) ||
            !jsonfield::read(c, "property", prop, error)) {
            error = where + error;
            return nullptr;
        }
        if (prop == "position")
            curve.property = CurveProperty::Position;
        else if (prop == "rotation")
            curve.property = CurveProperty::Rotation;
        else if (prop == "scale")
            curve.property = CurveProperty::Scale;
        else {
            error = where + "unknown property '" + prop + "' (position, rotation or scale)";
            return nullptr;
        }
        const json& keys = c.contains("keys") ? c["keys"] : json();
        if (!keys.is_array() || keys.empty()) {
            error = where + "needs a list of keys";
            return nullptr;
        }
        // The first key sets the width for the whole curve: 4 numbers for any property, 5 only for
        // rotation, where the extra one makes it a quaternion. A first key that is not a list
        // counts as 0 and is refused.
        size_t width = keys[0].is_array() ? keys[0].size() : 0;
        bool quat = curve.property == CurveProperty::Rotation && width == 5;
        if (width != 4 && !quat) {
            error = where + "a key is [time, x, y, z]" +
                    (curve.property == CurveProperty::Rotation ? " or [time, x, y, z, w]" : "");
            return nullptr;
        }
        curve.quaternionKeys = quat;
        for (const json& k : keys) {
            float n[5] = {};
            bool numbers = k.is_array() && k.size() == width;
            for (size_t i = 0; numbers && i < width; ++i) numbers = jsonfield::toFloat(k[i], n[i]);
            if (!numbers) {
                error = where + "every key must have the first key's " + std::to_string(width) +
                        " finite numbers";
                return nullptr;
            }
            float t = n[0];
            // Equal times are allowed and make the value jump; only a step back is refused,
            // because sampleRaw searches the times as a sorted list.
            if (!curve.times.empty() && t < curve.times.back()) {
                error = where + "key times must not go back";
                return nullptr;
            }
            glm::vec4 v(n[1], n[2], n[3], quat ? n[4] : 0.f);
            curve.times.push_back(t);
            curve.values.push_back(v);
        }
        lastKey = std::max(lastKey, curve.times.back());
        clip->curves.push_back(std::move(curve));
    }
    // lastKey starts at 0, so this default cannot be negative; a "length" in the file replaces it
    // and is checked below.
    clip->length = lastKey;
    if (!jsonfield::read(j, "length", clip->length, error)) return nullptr;
    if (clip->length < 0) {
        error = "\"length\" must not be negative";
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::parse(const std::string& text, std::string& error) {
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    return clipFromJson(j, error);
}

std::shared_ptr<AnimationClip> loadAnimationClip(const std::string& path) {
    // The weak pointers let a clip die with its last holder; the expired entry stays until the
    // next successful load of that path replaces it.
    static std::unordered_map<std::string, std::weak_ptr<AnimationClip>> cache;
    if (auto it = cache.find(path); it != cache.end())
        if (auto clip = it->second.lock()) return clip;
    // A scene load hands the file over read.
    std::string error;
    std::shared_ptr<const std::string> text = takePreparedAsset<const std::string>(path, error);
    if (!text) {
        std::string bytes, why;
        if (!readFile(path, bytes, kContentFileLimit, &why)) {
            log::error("animation: cannot read " + path + ": " + why);
            return nullptr;
        }
        text = std::make_shared<const std::string>(std::move(bytes));
    }
    auto clip = AnimationClip::parse(*text, error);
    if (!clip) {
        log::error("animation: " + path + ": " + error);
        return nullptr;
    }
    clip->source = path;
    if (clip->name.empty()) clip->name = std::filesystem::path(path).stem().string();
    cache[path] = clip;
    return clip;
}

bool FieldCodec<std::shared_ptr<AnimationClip>>::read(std::shared_ptr<AnimationClip>& v,
                                                      const FieldReader& r, std::string& error) {
    return codec::readAsset(v, r, error, "clip file", loadAnimationClip);
}

std::string FieldCodec<std::shared_ptr<AnimationClip>>::print(
    const std::shared_ptr<AnimationClip>& v) {
    return v ? "\"" + v->name + "\"" : "null";
}

}  // namespace eng
