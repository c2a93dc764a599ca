#pragma once
// What draws in the 3D scene: a mesh filter with a mesh renderer, sprites, and the one
// directional light.
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_file.h"
#include "engine/render/texture.h"

namespace eng {

class MeshFilter : public Component {
    ENG_COMPONENT(MeshFilter, Component)
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Component {
    ENG_COMPONENT(MeshRenderer, Component)
public:
    // One material per sub-mesh; the last one also draws any further sub-meshes.
    std::vector<std::shared_ptr<Material>> materials;
    bool receiveShadows = true;
    bool castShadows = true;

    // The first material as it is, possibly shared with other renderers.
    std::shared_ptr<Material> sharedMaterial() const {
        return materials.empty() ? nullptr : materials[0];
    }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of the first material, made on first use (and replacing the
    // shared one here), so that changing it changes this object only. Null with no material.
    std::shared_ptr<Material> material();
    // Own copies of every material, made as material() does.
    const std::vector<std::shared_ptr<Material>>& instanceMaterials();

private:
    std::shared_ptr<Material> instanced(size_t index);
    std::vector<std::shared_ptr<Material>>
        instances_;  // copies this renderer made (held, so never reused)
};

// A textured quad one world unit per `pixelsPerUnit` texture pixels, centred on the object,
// facing -z (towards a camera that looks down +z), drawn unlit and alpha-blended.
class SpriteRenderer : public Component {
    ENG_COMPONENT(SpriteRenderer, Component)
public:
    std::shared_ptr<Texture> sprite;
    Color color = Color::white();
    float pixelsPerUnit = 100;
    bool flipX = false;
    bool flipY = false;
};

enum class LightType { Directional };
template <>
struct EnumNames<LightType> {
    static constexpr std::array<std::string_view, 1> names{"Directional"};
};

// The scene's light shines along its object's forward axis; the first enabled one is used.
class Light : public Component {
    ENG_COMPONENT(Light, Component)
public:
    LightType lightType = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
};

}  // namespace eng
