/*
 * Passes the app-wide volume and pause controls on to AudioSystem; the listener keeps no state, so
 * its instances share one setting.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace eng {

ENG_REGISTER(AudioListener) {}

void AudioListener::setVolume(float volume) {
    AudioSystem::setVolume(volume);
}
float AudioListener::volume() {
    return AudioSystem::volume();
}
void AudioListener::setPause(bool paused) {
    AudioSystem::pauseAll(paused);
}
bool AudioListener::pause() {
    return AudioSystem::allPaused();
}

}  // namespace eng
