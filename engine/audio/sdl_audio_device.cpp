#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>

#include "engine/audio/audio_mixer.h"

namespace eng {

void SdlAudioDevice::fill(void* device, uint8_t* stream, int bytes) {
    static_cast<SdlAudioDevice*>(device)->mixer_->render(
        reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = fill;
    want.userdata = device.get();  // the device opens paused; start() sets the mixer first
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->id_ = id;
    device->rate_ = have.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "";
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (id_) {
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::start(AudioMixer& mixer) {
    mixer_ = &mixer;
    SDL_PauseAudioDevice(id_, 0);
}

}  // namespace eng
