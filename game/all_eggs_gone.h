#pragma once
// Starts a fresh collection cycle once every egg of the home screen has been opened.
#include "engine/core/game_object.h"

namespace qv {

class CheckAllScriptGone : public eng::Component {
    ENG_COMPONENT(CheckAllScriptGone, eng::Component)
public:
    // Bound to a control or an animation event of the home scene. With no slot left: clears
    // every opened flag (the slots keep their skins) and restarts at the start-up scene.
    void CheckAllEggsGone();
};

}  // namespace qv
