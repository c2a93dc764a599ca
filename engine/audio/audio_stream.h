#pragma once
// A long compressed clip played without decoding it whole: one Vorbis decoder per playback that
// decodes a short window of frames ahead of the read position. It is opened on the main thread
// (which logs what fails) and then used by the audio thread alone; the main thread only lets it
// go, under the same rule as clips (never while a table the audio thread may read holds it).
#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

struct stb_vorbis;

namespace eng {

class AudioStream {
public:
    // Null with a log line when the clip's bytes do not open as a Vorbis stream.
    static std::shared_ptr<AudioStream> open(std::shared_ptr<const AudioClip> clip);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Audio thread: the next frame read is at clip frame `position` (a fraction interpolates).
    void seek(double position);
    // Audio thread: adds `count` frames at `step` clip frames each, scaled by the gains, to the
    // interleaved stereo `out`, and advances `position` (in clip frames) with them. A looping
    // stream goes on from its first frame after its last. False once it has ended: past its last
    // frame, or where the stream's data stops short (the rest is silence).
    bool mix(double& position, double step, bool loop, int count, float gl, float gr, float* out);

private:
    AudioStream(std::shared_ptr<const AudioClip> clip, stb_vorbis* decoder, int channels);
    // Makes the window hold the frames at and after the read position; false when the stream
    // has no more.
    bool fill(bool loop);

    static constexpr int kWindowFrames = 1024;
    std::shared_ptr<const AudioClip> clip_;  // owns the bytes the decoder reads
    stb_vorbis* decoder_;
    int channels_;                                 // of the window: 1 or 2
    std::array<float, 2 * kWindowFrames> window_;  // decoded frames, interleaved
    int count_ = 0;                                // frames in the window
    double at_ = 0;                                // read position in the window, in frames
    bool dry_ = false;                             // the decoder has nothing more
};

}  // namespace eng
