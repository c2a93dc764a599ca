#pragma once
// Makes sure the scene has a UI event system: 0.2 s after it starts, switches its own one on
// when the scene has none.
#include "engine/core/game_object.h"

namespace qv {

class eventSystemCheck : public eng::Component {
    ENG_COMPONENT(eventSystemCheck, eng::Component)
public:
    eng::Ref<eng::GameObject> myEventSystem;

    void start() override;

private:
    eng::Routine check();
};

}  // namespace qv
