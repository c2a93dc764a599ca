#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_decode.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "support/engine_fixture.h"
#include "tools/contentgen/ogg_vorbis_file.h"

namespace eng::test {
namespace {

class AudioSdl : public EngineTest {};

TEST_F(AudioSdl, PlaysAGeneratedClipOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem& audio = installAudio(engine(), AudioBackendKind::SDL);
    if (audio.backend() != AudioBackendKind::SDL) GTEST_SKIP() << "SDL audio cannot open here";
    ASSERT_NE(audio.mixer(), nullptr);
    std::vector<float> s(48000);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.6f * std::sin(static_cast<float>(i) * 0.06f);
    auto* src = make("speaker")->addComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = AudioClip::create("sine", std::move(s), 1, 48000);
    src->play();
    frames(1);  // publishes the voice to the mixer
    audio.mixer()->takePeak();
    uint64_t before = audio.mixer()->framesRendered();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_GT(audio.mixer()->framesRendered(), before);
    EXPECT_GT(audio.mixer()->takePeak(), 0.3f);
    EXPECT_FALSE(log::contains("no sound output"));
    AudioSystem::pauseAll(true);
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    audio.mixer()->takePeak();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(audio.mixer()->takePeak(), 0.f);
}

// Compressed clips through a source on the dummy driver: a long one streams, a short one is
// decoded when it first plays; bytes that do not decode log a line and play as silence, with the
// time still kept.
TEST_F(AudioSdl, PlaysCompressedClipsAndBrokenOnesAsSilence) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem& audio = installAudio(engine(), AudioBackendKind::SDL);
    if (audio.backend() != AudioBackendKind::SDL) GTEST_SKIP() << "SDL audio cannot open here";
    contentgen::Sound tone;
    for (int i = 0; i < 7 * contentgen::kSampleRate; ++i)
        tone.samples.push_back(0.6f * std::sin(static_cast<float>(i) * 0.06f));
    const std::vector<uint8_t> bytes = contentgen::oggVorbisBytes(tone);
    const std::vector<uint8_t> noise(bytes.size(), 0x5A);
    struct Case {
        const char* label;
        std::shared_ptr<AudioClip> clip;
        bool heard;
        const char* logged;
    };
    std::string error;
    const Case cases[] = {
        {"long", decodeAudio(bytes, "long", error), true, nullptr},
        {"short",
         decodeAudio(
             contentgen::oggVorbisBytes({1, {tone.samples.begin(), tone.samples.begin() + 20000}}),
             "short", error),
         true, nullptr},
        {"long noise", AudioClip::createCompressed("long noise", noise, 1, 44100, 7 * 44100), false,
         "cannot stream 'long noise'"},
        {"short noise", AudioClip::createCompressed("short noise", noise, 1, 44100, 44100), false,
         "cannot decode 'short noise'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.clip, nullptr);
        auto* src = make(c.label)->addComponent<AudioSource>();
        src->playOnAwake = false;
        src->loop = true;
        src->clip = c.clip;
        src->play();
        frames(1);
        audio.mixer()->takePeak();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        frames(1);
        EXPECT_TRUE(src->isPlaying());
        if (c.heard) {
            EXPECT_GT(audio.mixer()->takePeak(), 0.3f);
        } else {
            EXPECT_EQ(audio.mixer()->takePeak(), 0.f);
            EXPECT_TRUE(log::contains(c.logged));
        }
        src->stop();
        frames(1);
    }
}

// A host without sound: one warning line on the terminal and silent play. What the sound
// libraries have to say about it (libasound's "ALSA lib ..." lines, with no sound card) goes to
// the engine log, not to the terminal.
TEST_F(AudioSdl, AHostWithoutSoundSaysSoInOneLineAndPlaysSilently) {
    for (const char* driver : {"alsa", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        engine_.reset();
        engine_ = std::make_unique<Engine>(config_);
        log::clearCaptured();
        log::setConsoleLevel(LogLevel::Warning);
        testing::internal::CaptureStderr();
        AudioSystem& audio = installAudio(engine(), AudioBackendKind::SDL);
        const bool opened = audio.backend() == AudioBackendKind::SDL;
        std::string terminal = testing::internal::GetCapturedStderr();
        log::setConsoleLevel(LogLevel::Error);
        if (opened) continue;  // this host has a sound card for that driver
        EXPECT_EQ(log::count("no sound output"), 1) << terminal;
        EXPECT_EQ(audio.mixer(), nullptr);
        EXPECT_EQ(terminal.find("ALSA lib"), std::string::npos) << terminal;
        EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 1) << terminal;
    }
}

}  // namespace
}  // namespace eng::test
