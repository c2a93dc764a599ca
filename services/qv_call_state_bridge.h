#pragma once
// Silences the app while the phone rings or a call is in progress. The device's side sends
// "OnCallStateChange" with Android's call state as decimal text to the object carrying this.
#include <string>

#include "engine/core/game_object.h"

namespace qv {

class QVCallStateBridge : public eng::Component {
    ENG_COMPONENT(QVCallStateBridge, eng::Component)
public:
    // Kept across scenes, so that a call pauses the audio in every scene; a later copy goes.
    void awake() override;
    // "1" ringing and "2" in a call pause all audio; "0" and anything else resume it.
    void OnCallStateChange(std::string state);
};

}  // namespace qv
