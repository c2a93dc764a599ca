#pragma once
// Keeps its object free of any parent, in the world pose it had.
#include "engine/core/game_object.h"

namespace qv {

class UnPlugParent : public eng::Component {
    ENG_COMPONENT(UnPlugParent, eng::Component)
public:
    void update() override;
};

}  // namespace qv
