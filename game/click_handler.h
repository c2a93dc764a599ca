#pragma once
// Hides the eggs while its object is enabled.
#include "engine/core/game_object.h"

namespace qv {

class clickHandler : public eng::Component {
    ENG_COMPONENT(clickHandler, eng::Component)
public:
    eng::Ref<eng::GameObject> eggs;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace qv
