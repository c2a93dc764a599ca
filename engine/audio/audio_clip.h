#pragma once
// Audio clips: immutable sound data with a name, a sample rate and a channel count, held either as
// decoded samples (interleaved signed 16-bit, what sound files hold, at half the memory of floats)
// or as the compressed Ogg Vorbis bytes of the file. A compressed clip is decoded only when a mixer
// plays it: a long one streams through a decoder per playback (AudioStream), a short one is
// decoded whole the first time it plays. Shared between sources and the mixer by shared_ptr; the
// mixer only ever reads them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace eng {

class AudioClip {
public:
    static constexpr float kFullScale = 32768.f;

    // A clip made in code from float samples (-1..1), each rounded to 16 bits and clamped.
    // Null (with a log line) when the shape is not valid.
    static std::shared_ptr<AudioClip> create(std::string name, std::vector<float> samples,
                                             int channels, int frequency);
    // A clip of decoded 16-bit samples; the same checks.
    static std::shared_ptr<AudioClip> create(std::string name, std::vector<int16_t> samples,
                                             int channels, int frequency);
    // A clip of Ogg Vorbis bytes whose header gave its shape; `frames` per channel.
    static std::shared_ptr<AudioClip> createCompressed(std::string name, std::vector<uint8_t> bytes,
                                                       int channels, int frequency, int64_t frames);

    // A compressed clip longer than this many seconds streams; a shorter one is decoded whole.
    static constexpr float kLongestDecoded = 5.f;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int64_t frames() const { return frames_; }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }
    // Interleaved; a sample s plays as s / kFullScale. Empty for a compressed clip that has not
    // been decoded.
    const std::vector<int16_t>& samples() const { return samples_; }
    // The Ogg Vorbis bytes of a compressed clip; empty for one made of samples.
    std::span<const uint8_t> compressed() const { return compressed_; }
    bool streams() const { return !compressed_.empty() && length() > kLongestDecoded; }
    // Main thread, before a mixer first plays a short compressed clip: decodes it whole, once.
    // Where the stream's data stops short of its stated length the rest is silence; a stream
    // that does not decode is logged and stays without samples (the mixer plays nothing).
    void decodeSamples() const;

private:
    AudioClip(std::string name, std::vector<int16_t> samples, std::vector<uint8_t> compressed,
              int channels, int frequency, int64_t frames)
        : name_(std::move(name)),
          samples_(std::move(samples)),
          compressed_(std::move(compressed)),
          channels_(channels),
          frequency_(frequency),
          frames_(frames) {}
    std::string name_;
    // Written once, by decodeSamples on the main thread, before any mixer table holds the clip.
    mutable std::vector<int16_t> samples_;
    mutable bool decodeTried_ = false;
    std::vector<uint8_t> compressed_;
    int channels_;
    int frequency_;
    int64_t frames_;
};

// A float sample (-1..1) to 16 bits: rounded to the nearest step and clamped to the range; NaN is
// silence.
int16_t toPcm16(float v);

// Decodes a WAV or Ogg Vorbis file (by its content, not its name); the clip is named after the
// file without its extension. Files already loaded are shared while anyone holds them.
// Null with a log line on failure.
std::shared_ptr<AudioClip> loadAudioClip(const std::string& path);

// A clip field names a file under the content folder: "sounds/knock.ogg"; null clears it.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool read(std::shared_ptr<AudioClip>& v, const FieldReader& r, std::string& error);
    static std::string print(const std::shared_ptr<AudioClip>& v);
};

}  // namespace eng
