/*
 * Maps a call state message to pausing or resuming all audio, on a single object kept across
 * scenes.
 */
#include "services/qv_call_state_bridge.h"

#include "engine/audio/audio_system.h"
#include "engine/core/persistent_object.h"

namespace qv {

ENG_REGISTER(QVCallStateBridge) {
    b.message("OnCallStateChange", &QVCallStateBridge::OnCallStateChange);
}

void QVCallStateBridge::awake() {
    eng::keepFirstAcrossScenes(*this);
}

void QVCallStateBridge::OnCallStateChange(std::string state) {
    eng::AudioSystem::pauseAll(state == "1" || state == "2");
}

}  // namespace qv
