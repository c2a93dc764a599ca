#pragma once
// A developer panel of three stacked buttons: take the foil off, clear the album, fill it.
#include "engine/core/game_object.h"

namespace qv {

class PealAll : public eng::Component {
    ENG_COMPONENT(PealAll, eng::Component)
public:
    void onGUI() override;
};

}  // namespace qv
