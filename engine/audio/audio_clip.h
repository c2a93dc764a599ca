#pragma once
// Audio clips: decoded, immutable sample data (interleaved signed 16-bit, what sound files hold,
// at half the memory of floats) with a name, a sample rate and a channel count. Shared between
// sources and the mixer by shared_ptr; the mixer only ever reads them.
#include <cstdint>
#include <memory>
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

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int64_t frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }
    // Interleaved; a sample s plays as s / kFullScale.
    const std::vector<int16_t>& samples() const { return samples_; }

private:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
        : name_(std::move(name)),
          samples_(std::move(samples)),
          channels_(channels),
          frequency_(frequency) {}
    std::string name_;
    std::vector<int16_t> samples_;
    int channels_;
    int frequency_;
};

// A float sample (-1..1) to 16 bits: rounded to the nearest step and clamped to the range; NaN is
// silence.
int16_t toPcm16(float v);

// Decodes a WAV or Ogg Vorbis file (by its content, not its name); the clip is named after the
// file without its extension. Files already loaded are shared while anyone holds them.
// Null with a log line on failure.
std::shared_ptr<AudioClip> loadAudioClip(const std::string& path);

// A clip field names a file under the content folder: "sounds/knock.wav"; null clears it.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool read(std::shared_ptr<AudioClip>& v, const FieldReader& r, std::string& error);
    static std::string print(const std::shared_ptr<AudioClip>& v);
};

}  // namespace eng
