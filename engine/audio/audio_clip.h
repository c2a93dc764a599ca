#pragma once
// Audio clips: decoded, immutable sample data (interleaved float, -1..1) with a name, a sample
// rate and a channel count. Shared between sources and the mixer by shared_ptr; the mixer only
// ever reads them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace eng {

class AudioClip {
public:
    // A clip made in code. Null (with a log line) when the shape is not valid.
    static std::shared_ptr<AudioClip> create(std::string name, std::vector<float> samples,
                                             int channels, int frequency);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int64_t frames() const { return static_cast<int64_t>(data_.size()) / channels_; }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }
    const std::vector<float>& data() const { return data_; }

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
        : name_(std::move(name)), data_(std::move(samples)), channels_(channels), frequency_(frequency) {}
    std::string name_;
    std::vector<float> data_;
    int channels_;
    int frequency_;
};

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
