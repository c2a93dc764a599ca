#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// The sound libraries under SDL (libasound above all) write their complaints straight to
// standard error: on a host without a sound card, a screenful of "ALSA lib ..." lines. While
// the device opens, standard error goes to a temporary file instead, whose lines then go to
// the engine log file; the terminal gets the one line that says what became of the sound.
class StderrToLog {
public:
    StderrToLog() {
        file_ = std::tmpfile();
        saved_ = file_ ? ::dup(STDERR_FILENO) : -1;
        if (saved_ < 0 || ::dup2(::fileno(file_), STDERR_FILENO) < 0) restore();
    }
    ~StderrToLog() {
        restore();
        if (!file_) return;
        std::rewind(file_);
        char line[512];
        while (std::fgets(line, sizeof line, file_)) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (!text.empty()) log::info("audio: " + text);
        }
        std::fclose(file_);
    }
    StderrToLog(const StderrToLog&) = delete;
    StderrToLog& operator=(const StderrToLog&) = delete;

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

}  // namespace

void SdlAudioDevice::fill(void* device, uint8_t* stream, int bytes) {
    static_cast<SdlAudioDevice*>(device)->mixer_->render(
        reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error) {
    StderrToLog quiet;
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
