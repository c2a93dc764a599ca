#pragma once
// A companion of the start-up speed test. Of its settings only the black texture has an
// effect: a 1 x 1 black picture made and uploaded when it starts.
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace qv {

class CreateObjects : public eng::Component {
    ENG_COMPONENT(CreateObjects, eng::Component)
public:
    bool generateOwnObjects = true;
    float howManyDrawCalls = 30;
    std::vector<eng::Ref<eng::GameObject>> yourObjects;
    bool deactivateForWindows = true;
    std::shared_ptr<eng::Texture> blackTexture;

    void start() override;
};

}  // namespace qv
