#pragma once
// Two object references that animation content points at; no behaviour of its own.
#include "engine/core/game_object.h"

namespace qv {

class AnimationDeleteObject : public eng::Component {
    ENG_COMPONENT(AnimationDeleteObject, eng::Component)
public:
    eng::Ref<eng::GameObject> Obj1, Obj2;
};

}  // namespace qv
