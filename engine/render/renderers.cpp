/*
 * Registers the fields of the drawing components with reflection, and hands out per-object
 * materials for mesh renderers. A request for an own material swaps the shared entry in materials
 * for a copy and remembers that copy in instances_, so a later request finds it there and returns
 * it as it is.
 */
#include "engine/render/renderers.h"

#include <algorithm>

namespace eng {

ENG_REGISTER(MeshFilter) {
    b.field("mesh", &MeshFilter::mesh);
}

ENG_REGISTER(MeshRenderer) {
    b.field("materials", &MeshRenderer::materials)
        .field("receiveShadows", &MeshRenderer::receiveShadows)
        .field("castShadows", &MeshRenderer::castShadows);
}

ENG_REGISTER(SpriteRenderer) {
    b.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
}

ENG_REGISTER(Light) {
    b.field("lightType", &Light::lightType)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
}

std::shared_ptr<Material> MeshRenderer::instanced(size_t index) {
    // A reference into the list, so the assignment below replaces the shared entry itself. The
    // index must be below materials.size(), which both callers ensure.
    std::shared_ptr<Material>& slot = materials[index];
    if (!slot) return nullptr;
    // A copied renderer (instantiate) shares the list; it gets copies of its own too.
    if (std::find(instances_.begin(), instances_.end(), slot) != instances_.end()) return slot;
    // Slots are copied one by one: a list holding the same material twice ends up with two
    // separate copies.
    auto copy = std::make_shared<Material>(*slot);
    copy->name = slot->name + " (Instance)";
    slot = copy;
    instances_.push_back(copy);
    return copy;
}

std::shared_ptr<Material> MeshRenderer::material() {
    return materials.empty() ? nullptr : instanced(0);
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::instanceMaterials() {
    for (size_t i = 0; i < materials.size(); ++i) instanced(i);
    return materials;
}

}  // namespace eng
