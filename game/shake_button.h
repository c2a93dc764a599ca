#pragma once
// The two shake-mode buttons: start shaking (the body flies free) and stop (back to rest).
#include "engine/core/game_object.h"

namespace qv {

class ShakEgg;

class ShakeButton : public eng::Component {
    ENG_COMPONENT(ShakeButton, eng::Component)
public:
    bool isStartShake = false;
    eng::Ref<eng::GameObject> Shake, StopShake;
    eng::Ref<ShakEgg> ShakeEgg;

    // The button's click; also clicked by the split of the chocolate egg.
    void OnClick();

    void start() override;
};

}  // namespace qv
