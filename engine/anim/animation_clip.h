#pragma once
// Animation clips: keyframed transform curves (position, rotation, scale) of an object and of
// children named by path below it, sampled with linear interpolation.
//
// Clip file (JSON), one clip:
// { "name": "Open", "loop": false, "length": 1.0,
//   "curves": [
//     { "path": "", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]] },
//     { "path": "Lid", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, -90, 0, 0]] },
//     { "path": "Lid", "property": "rotation", "keys": [[0, 0, 0, 0, 1], [1, 0.7071, 0, 0, 0.7071]]
//     }, { "path": "", "property": "scale", "keys": [[0, 1, 1, 1], [1, 2, 2, 2]] } ] }
// A key is [time, x, y, z]; rotation keys of three values are Euler angles in degrees
// (interpolated as angles, so a turn of 360 spins once), of four a quaternion x, y, z, w
// (interpolated on the shortest arc). "length" defaults to the last key's time; "path" to the
// object itself.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/reflection.h"

namespace eng {

enum class CurveProperty { Position, Rotation, Scale };

struct TransformCurve {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    bool quaternionKeys = false;  // rotation keys given as quaternions
    std::vector<float> times;
    std::vector<glm::vec4> values;

    // The value at `time` (clamped to the keys): a position or scale in xyz, or a rotation.
    glm::vec4 sampleRaw(float time) const;
    glm::vec3 sampleVec(float time) const { return glm::vec3(sampleRaw(time)); }
    glm::quat sampleRotation(float time) const;
};

class AnimationClip {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<TransformCurve> curves;
    std::string source;  // the file it came from, empty if made in code or inline

    // Parses clip JSON text; null and `error` when it is not a clip.
    static std::shared_ptr<AnimationClip> parse(const std::string& text, std::string& error);
};

// Loads a clip file; loaded files are shared while anyone holds them. Null with a log line.
std::shared_ptr<AnimationClip> loadAnimationClip(const std::string& path);

// A clip field names a clip file under the content folder; null clears it.
template <>
struct FieldCodec<std::shared_ptr<AnimationClip>> {
    static bool read(std::shared_ptr<AnimationClip>& v, const FieldReader& r, std::string& error);
    static std::string print(const std::shared_ptr<AnimationClip>& v);
};

}  // namespace eng
