#pragma once
// Hides its object in every app that is not one of the affiliated label's.
#include "engine/core/game_object.h"

namespace qv {

class lxRemove : public eng::Component {
    ENG_COMPONENT(lxRemove, eng::Component)
public:
    void awake() override;
};

}  // namespace qv
