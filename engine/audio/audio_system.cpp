/*
 * Runs the audio state on the main thread and hands it to the mixer once per update. Sources
 * register themselves and borrow voice slots; afterUpdate() first advances their positions, then
 * publish() rebuilds the voice table from them. Without a device there is no mixer, and the same
 * timekeeping runs with nothing published.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/log.h"

namespace eng {

AudioSystem::AudioSystem(AudioBackendKind kind) : backend_(AudioBackendKind::Silent) {
    if (kind == AudioBackendKind::SDL) {
        std::string error;
        device_ = SdlAudioDevice::open(error);
        if (device_) {
            // The mixer needs the device's rate, and it must exist before start(), which sets the
            // callback running on it.
            mixer_ = std::make_unique<AudioMixer>(device_->sampleRate());
            device_->start(*mixer_);
            backend_ = AudioBackendKind::SDL;
            log::info("audio: SDL device open (" + device_->driver() + ", " +
                      std::to_string(device_->sampleRate()) + " Hz)");
        } else {
            log::warning("audio: this host has no sound output (" + error +
                         "); the game plays silently");
        }
    }
}

AudioSystem::~AudioSystem() {
    device_.reset();  // stops the callback before the mixer goes
}

AudioSystem* AudioSystem::get() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<AudioSystem>() : nullptr;
}

void AudioSystem::pauseAll(bool paused) {
    if (AudioSystem* a = get())
        a->paused_ = paused;
    else
        log::warning("audio: pauseAll without an audio module installed");
}

bool AudioSystem::allPaused() {
    AudioSystem* a = get();
    return a && a->paused_;
}

void AudioSystem::setVolume(float volume) {
    if (AudioSystem* a = get())
        a->volume_ = std::clamp(volume, 0.f, 1.f);
    else
        log::warning("audio: setVolume without an audio module installed");
}

float AudioSystem::volume() {
    AudioSystem* a = get();
    return a ? a->volume_ : 1.f;
}

void AudioSystem::add(AudioSource& source) {
    // A source listed twice would advance twice per frame.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void AudioSystem::remove(AudioSource& source) {
    std::erase(sources_, &source);
}

// Uses up a generation even when it returns -1. Freed slots are reused before the high-water mark
// grows, which keeps the table the mixer walks short.
int AudioSystem::acquireSlot(uint32_t& generation) {
    generation = nextGeneration_++;
    if (!freeSlots_.empty()) {
        int slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    if (slotHighWater_ < kMaxVoices) return slotHighWater_++;
    if (!warnedFull_) {
        log::warning("audio: more than " + std::to_string(kMaxVoices) +
                     " sounds at once; the extra ones keep time but are not heard");
        warnedFull_ = true;
    }
    return -1;
}

void AudioSystem::releaseSlot(int slot) {
    if (slot >= 0) freeSlots_.push_back(slot);
}

void AudioSystem::afterUpdate() {
    Engine& engine = Engine::current();
    // Real time between frames, not clamped like the frame delta: a device plays on through
    // a long frame.
    double now = engine.time().unscaledTime;
    // The first update has no earlier time to measure from, so it advances by 0.
    double dt = lastRealTime_ < 0 ? 0 : std::max(0.0, now - lastRealTime_);
    // Stored even while held, so the pause is not counted afterwards: held from 10 s to 15 s, the
    // first running frame adds only its own delta, not five seconds.
    lastRealTime_ = now;
    bool held = paused_ || engine.application().paused;
    if (!held) {
        int frame = engine.time().frameCount;
        for (AudioSource* s : sources_) s->advance(dt, frame);
    }
    // Comes after the advance, so playbacks that just ended are already missing from the table.
    if (mixer_) publish();
}

void AudioSystem::publish() {
    MixTable& table = mixer_->edit();
    // This table still holds an older publish. Clearing it drops those clip and stream references
    // on the main thread and leaves generation 0 in slots that nobody fills below.
    for (int i = 0; i < slotHighWater_; ++i) table.voices[i] = MixVoice{};
    table.count = slotHighWater_;
    table.volume = volume_;
    table.paused = paused_ || Engine::current().application().paused;
    for (AudioSource* s : sources_) {
        float gain = s->mute ? 0.f : std::clamp(s->volume, 0.f, 1.f);
        auto put = [&](const AudioSource::Playback& p, bool loop) {
            if (p.slot < 0 || !p.clip) return;
            MixVoice& v = table.voices[p.slot];
            v.clip = p.clip;
            v.stream = p.stream;
            v.generation = p.generation;
            // Seconds become clip frames: 1.5 s at 44100 Hz is 66150. The mixer reads this only
            // when the generation changes, so refreshing it each frame does not disturb a running
            // voice.
            v.start = p.position * p.clip->frequency();
            v.gainLeft = v.gainRight = gain * p.volumeScale;
            v.pitch = s->pitch;
            v.loop = loop;
            v.paused = s->paused_;
        };
        if (s->playing_) put(s->main_, s->loop);
        // One-shots ignore the source's loop flag, matching advance(), which ends them at their
        // length.
        for (const auto& shot : s->shots_) put(shot, false);
    }
    // From here the audio thread may take the table, so nothing may be written through the
    // reference any more.
    mixer_->publish();
}

AudioSystem& installAudio(Engine& engine, AudioBackendKind kind) {
    if (AudioSystem* existing = engine.subsystem<AudioSystem>()) {
        log::warning("audio: the audio module is already installed");
        return *existing;
    }
    return engine.addSubsystem<AudioSystem>(kind);
}

}  // namespace eng
