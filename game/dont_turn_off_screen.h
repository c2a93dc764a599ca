#pragma once
// Keeps the screen from going to sleep.
#include "engine/core/game_object.h"

namespace qv {

class DontTurnOffScreen : public eng::Component {
    ENG_COMPONENT(DontTurnOffScreen, eng::Component)
public:
    void start() override;
};

}  // namespace qv
