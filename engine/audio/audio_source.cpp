/*
 * Turns play, stop and seek calls on a component into timed playbacks that AudioSystem advances
 * and publishes. begin() claims a mixer slot and a generation for a playback and end() gives the
 * slot back; the main clip and the one-shots both go through this pair. Positions are kept in
 * seconds and moved by advance(), so the main thread decides when a clip has ended, with or
 * without a mixer.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

ENG_REGISTER(AudioSource) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .message("Play", &AudioSource::play)
        .message("Stop", &AudioSource::stop);
}

AudioSystem* AudioSource::system() const {
    return AudioSystem::get();
}

void AudioSource::onEnable() {
    AudioSystem* a = system();
    if (!a) {
        log::warning("audio: '" + name() + "' has an AudioSource but no audio module is installed");
        return;
    }
    a->add(*this);
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
    if (AudioSystem* a = system()) a->remove(*this);
}

// Fails only when no audio module is installed. A playback that gets slot -1 still counts as
// begun: it keeps time and ends normally, but is not heard.
bool AudioSource::begin(Playback& p, std::shared_ptr<AudioClip> c, float volumeScale) {
    AudioSystem* a = system();
    if (!a) {
        log::warning("audio: '" + name() + "' cannot play: no audio module is installed");
        return false;
    }
    // A restarted main clip hands back its old slot here; a fresh one-shot has slot -1, so nothing
    // is released.
    end(p);
    // What the mixer will read: a decoder for a long compressed clip, the samples of a short one.
    if (a->mixer()) {
        if (c->streams())
            p.stream = AudioStream::open(c);
        else
            c->decodeSamples();
    }
    p.clip = std::move(c);
    p.position = 0;
    p.volumeScale = volumeScale;
    p.slot = a->acquireSlot(p.generation);
    p.startFrame = Engine::current().time().frameCount;
    return true;
}

void AudioSource::end(Playback& p) {
    if (AudioSystem* a = system()) a->releaseSlot(p.slot);
    // Forgetting the slot makes a second end() harmless; otherwise the number would enter the free
    // list twice and two playbacks could share one voice.
    p.slot = -1;
    p.clip.reset();
    p.stream.reset();
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log::warning("audio: cannot play the disabled AudioSource on '" + name() + "'");
        return;
    }
    if (!clip) {
        log::warning("audio: AudioSource on '" + name() + "' has no clip to play");
        return;
    }
    if (!begin(main_, clip, 1)) return;
    playing_ = true;
    paused_ = false;
}

void AudioSource::stop() {
    if (playing_) end(main_);
    playing_ = false;
    paused_ = false;
    for (Playback& p : shots_) end(p);
    shots_.clear();
}

// Holds the one-shots too, since advance() and the published voices both read this one flag.
void AudioSource::pause() {
    paused_ = true;
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        log::warning("audio: cannot play the disabled AudioSource on '" + name() + "'");
        return;
    }
    if (!shot) {
        log::warning("audio: playOneShot on '" + name() + "' without a clip");
        return;
    }
    Playback p;
    if (begin(p, shot, std::max(0.f, volumeScale))) shots_.push_back(std::move(p));
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !shots_.empty());
}

float AudioSource::time() const {
    return playing_ ? static_cast<float>(main_.position) : 0.f;
}

void AudioSource::setTime(float seconds) {
    if (!playing_ || !main_.clip) return;
    AudioSystem* a = system();
    if (!a) return;
    // max before min: a time that is no number becomes 0 (std::clamp would keep it).
    main_.position = std::min(static_cast<double>(main_.clip->length()),
                              std::max(0.0, static_cast<double>(seconds)));
    // A new generation makes the mixer jump to the new position.
    a->releaseSlot(main_.slot);
    // The free list hands out its last entry first, so a slot just released comes straight back
    // with a new generation.
    main_.slot = a->acquireSlot(main_.generation);
}

void AudioSource::advance(double dt, int frame) {
    if (paused_) return;
    // As the mixer holds it: a pitch that is no number counts as 0.
    double step = dt * std::min(3.f, std::max(0.f, pitch));
    if (playing_ && main_.startFrame != frame) {
        double length = main_.clip->length();
        main_.position += step;
        if (main_.position >= length) {
            // With length 2, position 1.9 and step 0.25 the sum is 2.15: a looping clip goes on at
            // 0.15, any other ends. An empty clip ends even when looping, as fmod by zero gives no
            // number.
            if (loop && length > 0) {
                main_.position = std::fmod(main_.position, length);
            } else {
                end(main_);
                playing_ = false;
            }
        }
    }
    for (size_t i = 0; i < shots_.size();) {
        Playback& p = shots_[i];
        if (p.startFrame != frame) p.position += step;
        if (p.position >= p.clip->length()) {
            end(p);
            // The next shot moves into index i, so i must not step here.
            shots_.erase(shots_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace eng
