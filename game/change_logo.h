#pragma once
// Shows the first logo for a while, then the second.
#include "engine/core/game_object.h"

namespace qv {

class ChangeLogo : public eng::Component {
    ENG_COMPONENT(ChangeLogo, eng::Component)
public:
    float ShowtimePreLogo = 2;  // seconds
    eng::Ref<eng::GameObject> PreLogo, PostLogo;

    void update() override;
};

}  // namespace qv
