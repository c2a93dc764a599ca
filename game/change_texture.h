#pragma once
// A random foil design, shared by both halves.
#include <memory>
#include <vector>

#include "engine/render/renderers.h"

namespace qv {

class ChangeTexture : public eng::Component {
    ENG_COMPONENT(ChangeTexture, eng::Component)
public:
    eng::Ref<eng::MeshRenderer> m1, m2;
    std::vector<std::shared_ptr<eng::Texture>> Textures;

    void start() override;
};

}  // namespace qv
