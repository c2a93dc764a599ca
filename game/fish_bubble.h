#pragma once
// Bubbles: shown for a while when the toy appears and again on each new press above the
// bottom quarter of the screen.
#include "engine/core/game_object.h"

namespace qv {

class FishBobule : public eng::Component {
    ENG_COMPONENT(FishBobule, eng::Component)
public:
    eng::Ref<eng::GameObject> partical;  // the bubble effect
    bool isMouseDown = false;

    void start() override;
    void update() override;

private:
    eng::Routine burst(float seconds);
};

}  // namespace qv
