/*
 * Stores a material's values in two maps keyed by property name, separate from the shader. Setters
 * accept any name, and getters fall back to white or null for one that is missing. The constructor
 * and setShader only seed defaults, so values survive a change of shader.
 */
#include "engine/render/material.h"

namespace eng {

namespace {
bool hasNoColour(const Shader& s) {
    return s.name() == "Unlit/Texture" || s.name() == "Mobile/Unlit (Supports Lightmap)";
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader) {
    shader_ = shader ? std::move(shader) : Shader::find("Standard");
    // The null entry makes hasProperty("_MainTex") true before any texture is set; getTexture
    // returns null either way.
    textures_["_MainTex"] = nullptr;
    if (!hasNoColour(*shader_)) colors_["_Color"] = Color::white();
}

void Material::setShader(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    shader_ = std::move(shader);
    // The contains check keeps a colour set earlier from being reset to white.
    if (!hasNoColour(*shader_) && !colors_.contains("_Color")) colors_["_Color"] = Color::white();
}

bool Material::hasProperty(std::string_view property) const {
    return colors_.find(property) != colors_.end() || textures_.find(property) != textures_.end();
}

Color Material::getColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it != colors_.end() ? it->second : Color::white();
}

void Material::setColor(std::string_view property, const Color& c) {
    colors_[std::string(property)] = c;
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it != textures_.end() ? it->second : nullptr;
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    textures_[std::string(property)] = std::move(texture);
}

}  // namespace eng
