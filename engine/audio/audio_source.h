#pragma once
// A sound player on an object: one clip that plays (or loops), plus any number of overlapping
// one-shots. The source must be active and enabled to play; disabling it stops it.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace eng {

class AudioStream;
class AudioSystem;

class AudioSource : public Component {
    ENG_COMPONENT(AudioSource, Component)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0 to 1
    float pitch = 1;   // playback speed; 0 to 3
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;  // silent, time still runs

    void onEnable() override;
    void onDisable() override;

    // Plays `clip` from the start.
    void play();
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // Plays `shot` once over whatever else this source plays, at volume × volumeScale.
    void playOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1);

    // The clip or a one-shot is playing (a paused source is not playing).
    bool isPlaying() const;
    // The clip's playback position in seconds.
    float time() const;
    void setTime(float seconds);
    int oneShotCount() const { return static_cast<int>(shots_.size()); }

private:
    friend class AudioSystem;
    struct Playback {
        std::shared_ptr<AudioClip> clip;
        std::shared_ptr<AudioStream> stream;  // with a mixer, for a clip that streams
        double position = 0;                  // seconds
        float volumeScale = 1;
        int slot = -1;
        uint32_t generation = 0;
        int startFrame = 0;  // a playback does not advance in the frame it started
    };
    bool begin(Playback& p, std::shared_ptr<AudioClip> c, float volumeScale);
    void end(Playback& p);
    // Advances by `dt` real seconds; ends what ran out.
    void advance(double dt, int frame);

    AudioSystem* system() const;
    Playback main_;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<Playback> shots_;
};

}  // namespace eng
