#pragma once
// The SDL audio output: a 48 kHz float stereo device whose callback runs the mixer.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class AudioMixer;

class SdlAudioDevice {
public:
    // Opens the default device (SDL_AUDIODRIVER chooses the driver); null and `error` on failure.
    static std::unique_ptr<SdlAudioDevice> open(std::string& error);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int sampleRate() const { return rate_; }
    const std::string& driver() const { return driver_; }
    // Starts the callback on `mixer`, which must outlive the device.
    void start(AudioMixer& mixer);

private:
    SdlAudioDevice() = default;
    static void fill(void* device, uint8_t* stream, int bytes);
    uint32_t id_ = 0;
    int rate_ = 0;
    std::string driver_;
    AudioMixer* mixer_ = nullptr;
};

}  // namespace eng
