/*
 * Draws one texture at random on start and sets it on the materials of both renderers.
 */
#include "game/change_texture.h"

#include "engine/core/random.h"

namespace qv {

ENG_REGISTER(ChangeTexture) {
    b.field("m1", &ChangeTexture::m1)
        .field("m2", &ChangeTexture::m2)
        .field("Textures", &ChangeTexture::Textures);
}

void ChangeTexture::start() {
    if (Textures.empty()) return;
    // Drawn once before the loop, so the halves match; an empty list has already returned.
    const auto& design = Textures[eng::Random::range(0, static_cast<int>(Textures.size()))];
    for (auto* renderer : {m1.get(), m2.get()})
        if (renderer)
            if (auto material = renderer->material()) material->setTexture("_MainTex", design);
}

}  // namespace qv
