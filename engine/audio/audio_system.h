#pragma once
// The audio module. The main thread holds the truth of what plays and where: each source's
// playback positions advance in the afterUpdate hook by real (unscaled) time, as a device
// plays sound whatever the game's time scale. Pausing all audio, or the application being
// paused, holds every position and silences the output. The SDL backend mixes that state on
// the audio thread; the silent backend renders nothing and answers the same.
#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

class AudioMixer;
class AudioSource;
class SdlAudioDevice;

enum class AudioBackendKind { Silent, SDL };

class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(AudioBackendKind kind);
    ~AudioSystem() override;

    // The running engine's audio module, null when none is installed.
    static AudioSystem* get();
    // Pauses or resumes all audio of the app; time stands still while paused.
    static void pauseAll(bool paused);
    static bool allPaused();
    // The master volume, 0 to 1.
    static void setVolume(float volume);
    static float volume();

    // The backend that runs: Silent when the SDL device could not be opened.
    AudioBackendKind backend() const { return backend_; }
    // Null with the silent backend.
    AudioMixer* mixer() const { return mixer_.get(); }
    bool paused() const { return paused_; }

    void afterUpdate() override;

    // Used by AudioSource.
    void add(AudioSource& source);
    void remove(AudioSource& source);
    // A free mixer slot and a new generation for it; -1 when every slot is taken.
    int acquireSlot(uint32_t& generation);
    void releaseSlot(int slot);

private:
    void publish();

    AudioBackendKind backend_;
    std::unique_ptr<AudioMixer> mixer_;  // declared before the device: the device goes first
    std::unique_ptr<SdlAudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<int> freeSlots_;
    int slotHighWater_ = 0;
    uint32_t nextGeneration_ = 1;
    double lastRealTime_ = -1;
    bool paused_ = false;
    float volume_ = 1;
    bool warnedFull_ = false;
};

// Installs the audio module on `engine`. An SDL device that cannot be opened is logged and the
// silent backend is used instead.
AudioSystem& installAudio(Engine& engine, AudioBackendKind kind);

}  // namespace eng
