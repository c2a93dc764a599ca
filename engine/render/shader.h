#pragma once
// Shaders are found by name. The built-in set (every backend draws each one with one of
// two programs: lit or unlit, opaque or alpha-blended by the colour's alpha):
//
//   lit, opaque:        "Standard", "Diffuse", "Specular", "Bumped Diffuse", "VertexLit",
//                       "Legacy Shaders/Diffuse", "Legacy Shaders/Specular",
//                       "Legacy Shaders/VertexLit", "Mobile/Diffuse", "Mobile/Bumped Diffuse",
//                       "Mobile/VertexLit"
//   unlit, opaque:      "Unlit/Texture", "Unlit/Color", "Mobile/Unlit (Supports Lightmap)"
//   lit, transparent:   "Transparent/Diffuse", "Transparent/Specular",
//                       "Transparent/Bumped Diffuse", "Transparent/VertexLit",
//                       "Transparent/Standard", "Transparent/Legacy Shaders/Diffuse",
//                       "Transparent/Legacy Shaders/Specular", "Transparent/Legacy
//                       Shaders/VertexLit"
//   unlit, transparent: "Unlit/Transparent", "Sprites/Default", "UI/Default",
//                       "Transparent/Unlit/Texture", "Transparent/Unlit/Color",
//                       "Transparent/Unlit (Supports Lightmap)"
//
// So dropping "Mobile/" and prefixing "Transparent/" finds a transparent twin for every
// opaque "Mobile/..." and plain shader.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace eng {

class Shader {
public:
    Shader(std::string name, bool lit, bool transparent)
        : name_(std::move(name)), lit_(lit), transparent_(transparent) {}
    const std::string& name() const { return name_; }
    bool lit() const { return lit_; }
    bool transparent() const { return transparent_; }
    // Draw order: opaque geometry first, then transparent back to front.
    int renderQueue() const { return transparent_ ? 3000 : 2000; }

    // The built-in shader of that exact name; null for an unknown name. The same name
    // always answers the same object.
    static std::shared_ptr<Shader> find(std::string_view name);
    static std::vector<std::string> names();
    // The alpha-blended variant of `shader` by the naming rule above: a transparent shader
    // answers itself; one without a twin gets "Transparent/Diffuse" when lit, else
    // "Unlit/Transparent".
    static std::shared_ptr<Shader> transparentVariant(const Shader& shader);

private:
    std::string name_;
    bool lit_;
    bool transparent_;
};

}  // namespace eng
