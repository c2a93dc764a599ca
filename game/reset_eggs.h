#pragma once
// A new egg cycle with the same album: the reset button, and the home screen reshuffling
// itself once every egg has been opened.
#include "engine/core/game_object.h"

namespace qv {

class ResetEggs : public eng::Component {
    ENG_COMPONENT(ResetEggs, eng::Component)
public:
    // Reshuffles the eggs and loads the home screen.
    void OnClick();
    void start() override;

private:
    eng::Routine resetWhenNoEggIsLeft();
};

}  // namespace qv
