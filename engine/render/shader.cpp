/*
 * Holds the fixed table of built-in shaders and answers lookups by name from it. The table is
 * built on first use and shared from then on, so equal names give the same object.
 * transparentVariant() works on names and goes through find() for each candidate.
 */
#include "engine/render/shader.h"

namespace eng {

namespace {
const std::vector<std::shared_ptr<Shader>>& builtIns() {
    static const std::vector<std::shared_ptr<Shader>> list = [] {
        struct Entry {
            const char* name;
            bool lit, transparent;
        };
        // Each opaque name here has a partner, formed by dropping "Mobile/" and adding
        // "Transparent/". An opaque entry added without one gets a general shader from
        // transparentVariant() instead.
        const Entry entries[] = {
            {"Standard", true, false},
            {"Diffuse", true, false},
            {"Specular", true, false},
            {"Bumped Diffuse", true, false},
            {"VertexLit", true, false},
            {"Legacy Shaders/Diffuse", true, false},
            {"Legacy Shaders/Specular", true, false},
            {"Legacy Shaders/VertexLit", true, false},
            {"Mobile/Diffuse", true, false},
            {"Mobile/Bumped Diffuse", true, false},
            {"Mobile/VertexLit", true, false},
            {"Unlit/Texture", false, false},
            {"Unlit/Color", false, false},
            {"Mobile/Unlit (Supports Lightmap)", false, false},
            {"Transparent/Diffuse", true, true},
            {"Transparent/Specular", true, true},
            {"Transparent/Bumped Diffuse", true, true},
            {"Transparent/VertexLit", true, true},
            {"Transparent/Standard", true, true},
            {"Transparent/Legacy Shaders/Diffuse", true, true},
            {"Transparent/Legacy Shaders/Specular", true, true},
            {"Transparent/Legacy Shaders/VertexLit", true, true},
            {"Unlit/Transparent", false, true},
            {"Sprites/Default", false, true},
            {"UI/Default", false, true},
            {"Transparent/Unlit/Texture", false, true},
            {"Transparent/Unlit/Color", false, true},
            {"Transparent/Unlit (Supports Lightmap)", false, true},
        };
        std::vector<std::shared_ptr<Shader>> out;
        for (const Entry& e : entries)
            out.push_back(std::make_shared<Shader>(e.name, e.lit, e.transparent));
        return out;
    }();
    return list;
}
}  // namespace

std::shared_ptr<Shader> Shader::find(std::string_view name) {
    for (const auto& s : builtIns())
        if (s->name() == name) return s;
    return nullptr;
}

std::vector<std::string> Shader::names() {
    std::vector<std::string> out;
    for (const auto& s : builtIns()) out.push_back(s->name());
    return out;
}

std::shared_ptr<Shader> Shader::transparentVariant(const Shader& shader) {
    std::string_view base = shader.name();
    // Looking the name up turns the reference into the shared pointer; a transparent shader whose
    // name is not in the table gives null.
    if (shader.transparent()) return find(base);
    // Seven is the length of "Mobile/". "Mobile/Bumped Diffuse" becomes "Bumped Diffuse" and then
    // finds "Transparent/Bumped Diffuse".
    if (base.starts_with("Mobile/")) base.remove_prefix(7);
    if (auto twin = find("Transparent/" + std::string(base))) return twin;
    // Reached only for opaque shaders made outside the table, since each opaque entry has a
    // partner.
    return find(shader.lit() ? "Transparent/Diffuse" : "Unlit/Transparent");
}

}  // namespace eng
