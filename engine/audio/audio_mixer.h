#pragma once
// The mixer renders what the main thread says is playing; it keeps no timing truth of its own.
// The main thread fills a voice table each frame and publishes it through a triple buffer: one
// atomic exchange per side, so neither thread ever waits for the other. The audio thread keeps
// only its read positions per voice slot. Clips are released on the main thread only: a table
// the audio thread may still read is never written by the main thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_stream.h"

namespace eng {

constexpr int kMaxVoices = 128;

struct MixVoice {
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<AudioStream> stream;  // set for a clip that streams: its samples come from it
    uint32_t generation = 0;  // 0: the slot is free; a new value restarts the voice at `start`
    double start = 0;         // position in clip frames where a new generation begins
    float gainLeft = 1, gainRight = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
};

struct MixTable {
    std::array<MixVoice, kMaxVoices> voices;
    int count = 0;  // slots in use are below this
    float volume = 1;
    bool paused = false;
};

class AudioMixer {
public:
    explicit AudioMixer(int deviceRate) : deviceRate_(deviceRate) {}
    int deviceRate() const { return deviceRate_; }

    // Main thread: the table to fill (it holds what was published two tables ago), then publish.
    MixTable& edit() { return tables_[back_]; }
    void publish();

    // Audio thread: interleaved stereo float frames.
    void render(float* out, int frames);

    uint64_t framesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }
    // Largest absolute output sample since the last call.
    float takePeak() { return peak_.exchange(0, std::memory_order_relaxed); }

private:
    struct Cursor {
        uint32_t generation = 0;
        double position = 0;
        bool done = false;
    };
    void mixVoice(const MixVoice& v, Cursor& c, float* out, int frames, float volume);
    void mixRun(const AudioClip& clip, double pos, double step, int count, float gl, float gr,
                float* o);

    static constexpr int kFresh = 4;  // set on the middle index when it holds an unread table
    int deviceRate_;
    MixTable tables_[3];
    int back_ = 0;                // main thread's
    std::atomic<int> middle_{1};  // exchanged by both
    int front_ = 2;               // audio thread's
    std::array<Cursor, kMaxVoices> cursors_;
    static constexpr int kSliceFrames = 256;
    std::array<float, 2 * kSliceFrames> slice_;  // the audio thread's: a slice of a clip as float
    std::atomic<uint64_t> framesRendered_{0};
    std::atomic<float> peak_{0};
};

}  // namespace eng
