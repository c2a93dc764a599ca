/*
 * Plays a generated sine through SDL's dummy driver and checks that its audio thread really pulls
 * frames from the mixer. Real sleeps are needed because that thread runs on wall time, while the
 * engine's frames just publish the voices.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "support/engine_fixture.h"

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
    // Reading the peak also resets it, so the later value covers the sleep alone.
    audio.mixer()->takePeak();
    uint64_t before = audio.mixer()->framesRendered();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_GT(audio.mixer()->framesRendered(), before);
    EXPECT_GT(audio.mixer()->takePeak(), 0.3f);
    EXPECT_FALSE(log::contains("cannot open an SDL audio device"));
    AudioSystem::pauseAll(true);
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Drops the peak of anything mixed before the pause took hold; the second wait then measures
    // silence.
    audio.mixer()->takePeak();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(audio.mixer()->takePeak(), 0.f);
}

}  // namespace
}  // namespace eng::test
