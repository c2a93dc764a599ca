#pragma once
// Materials: a shader and named properties, textures ("_MainTex") and colours ("_Color").
// A material made for a shader starts with the properties that shader reads: every built-in
// shader has "_MainTex" and "_Color" except "Unlit/Texture" and "Mobile/Unlit (Supports
// Lightmap)", which have no colour. Material files are JSON:
//   {"shader": "Mobile/Diffuse", "color": [1, 0, 0, 1], "textures": {"_MainTex": "pics/a.png"}}
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/reflection.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace eng {

class Material {
public:
    // A null shader falls back to "Standard".
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string name;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    // Keeps the properties already set (a null shader is ignored).
    void setShader(std::shared_ptr<Shader> shader);

    bool hasProperty(std::string_view property) const;
    // Unknown properties read as white / null.
    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, const Color& c);
    std::shared_ptr<Texture> getTexture(std::string_view property) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture);

    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const {
        return textures_;
    }

private:
    std::shared_ptr<Shader> shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

// A material field names a material file (JSON above) under the content folder; null clears
// it. Loaded materials are shared per path while in use.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static bool read(std::shared_ptr<Material>& v, const FieldReader& r, std::string& error);
    static std::string print(const std::shared_ptr<Material>& v);
};

}  // namespace eng
