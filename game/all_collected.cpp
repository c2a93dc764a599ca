/*
 * Checks the album once on start and, if the set is complete, runs through the effects in a
 * routine.
 */
#include "game/all_collected.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "game/album.h"

namespace qv {

ENG_REGISTER(AllCollected) {
    b.field("Sound", &AllCollected::Sound).field("Effects", &AllCollected::Effects);
}

void AllCollected::start() {
    startRoutine(celebrate());
}

eng::Routine AllCollected::celebrate() {
    if (!album::celebratedSetComplete()) co_return;
    auto* source = getComponent<eng::AudioSource>();
    if (!source) {
        // Created only when the object has no source of its own.
        source = gameObject().addComponent<eng::AudioSource>();
        source->playOnAwake = false;
    }
    for (auto& effect : Effects) {
        if (Sound) source->playOneShot(Sound);
        if (effect) effect->setActive(true);
        // A random pause of up to 1.5 seconds staggers the effects; an empty entry still gets its
        // sound and pause.
        co_await eng::WaitSeconds{eng::Random::range(0.f, 1.5f)};
    }
}

}  // namespace qv
