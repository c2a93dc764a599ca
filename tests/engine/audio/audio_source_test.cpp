/*
 * Follows the playback state an AudioSource reports as engine time advances: whether it plays, its
 * clock and its count of one-shots. The parameterised fixture installs an audio backend and
 * prepares one source, and the cases give it generated tones of known length, then look shortly
 * before and after the moment playback should end. The last group uses the plain engine fixture,
 * without installing audio, to check the refusal to play and the validation of clip data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

// The length is what the tests rely on: 0.5 s at the default rate makes 24000 mono frames. The
// sine only gives the mixer something to play.
std::shared_ptr<AudioClip> tone(const std::string& name, float seconds, int rate = 48000) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
    return AudioClip::create(name, std::move(s), 1, rate);
}

// Runs every case on both backends: the answers come from the main thread's state, so they
// must not depend on whether a device mixes.
class AudioSourceTest : public EngineTest, public ::testing::WithParamInterface<AudioBackendKind> {
protected:
    // The base SetUp must run first, since installAudio and make both need the engine.
    void SetUp() override {
        EngineTest::SetUp();
        // The final 0 keeps a driver already chosen in the environment; the dummy driver is only
        // the default.
        if (GetParam() == AudioBackendKind::SDL) setenv("SDL_AUDIODRIVER", "dummy", 0);
        AudioSystem& a = installAudio(engine(), GetParam());
        // The installed backend can differ from the requested one. Skipping here leaves SetUp
        // before source is assigned, and the test body does not run, so the null pointer is not
        // used.
        if (a.backend() != GetParam()) GTEST_SKIP() << "no SDL audio device here";
        source = make("speaker")->addComponent<AudioSource>();
        // Keeps activation from starting playback, so a case controls the start through play
        // unless it turns this on again.
        source->playOnAwake = false;
    }
    AudioSource* source = nullptr;
};

TEST_P(AudioSourceTest, IsPlayingEndsAfterTheClipsLength) {
    source->clip = tone("beep", 1.0f);
    source->play();
    seconds(0.9);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.9f, 0.02f);
    seconds(0.15);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
}

TEST_P(AudioSourceTest, PausingAllAudioHoldsPlaybackTime) {
    source->clip = tone("beep", 1.0f);
    source->play();
    seconds(0.3);
    // The pause is set through AudioSystem and released through AudioListener, so both must act on
    // the same state. Unlike pausing one source, it leaves isPlaying true.
    AudioSystem::pauseAll(true);
    float held = source->time();
    seconds(2.0);
    EXPECT_FLOAT_EQ(source->time(), held);
    EXPECT_TRUE(source->isPlaying());
    AudioListener::setPause(false);
    seconds(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), held + 0.5f, 0.02f);
    // Playback time adds up to 0.3 + 0.5 + 0.3 = 1.1 s, past the 1 s clip; the 2 s spent paused do
    // not count.
    seconds(0.3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, PlaysOnInRealTimeWhenGameTimeStands) {
    source->clip = tone("beep", 0.5f);
    Time::setTimeScale(0);
    source->play();
    // seconds still advances real time at a time scale of 0, so 0.6 s outlasts the 0.5 s clip.
    seconds(0.6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
    source->playOneShot(tone("short", 0.5f));
    seconds(0.2);
    // This one starts at 0.2 s and ends at 1.2 s, so it outlives the first and is gone at the last
    // check, near 1.3 s. No clip is set on the source, so isPlaying is true through the one-shots
    // alone.
    source->playOneShot(tone("long", 1.0f), 0.5f);
    frames(1);
    EXPECT_EQ(source->oneShotCount(), 2);
    seconds(0.4);  // the short one ended at 0.5 s
    EXPECT_EQ(source->oneShotCount(), 1);
    EXPECT_TRUE(source->isPlaying());
    seconds(0.7);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, LoopWrapsTimeAndKeepsPlaying) {
    source->clip = tone("loop", 0.5f);
    source->loop = true;
    source->play();
    seconds(1.2);
    EXPECT_TRUE(source->isPlaying());
    // After 1.2 s the clock has wrapped twice over the 0.5 s clip and stands at 0.2 s.
    EXPECT_NEAR(source->time(), 0.2f, 0.02f);
}

TEST_P(AudioSourceTest, PitchChangesHowLongTheClipPlays) {
    source->clip = tone("beep", 1.0f);
    source->pitch = 2;
    source->play();
    // At pitch 2 the 1 s clip lasts 0.5 s; the checks lie at 0.45 and 0.55 s.
    seconds(0.45);
    EXPECT_TRUE(source->isPlaying());
    seconds(0.1);
    EXPECT_FALSE(source->isPlaying());
}

// A pitch or a time that is no number (a scene's value) holds the clock as pitch 0 does, as the
// mixer plays it, instead of making the clock NaN so that the clip never ends.
TEST_P(AudioSourceTest, APitchOrTimeThatIsNoNumberHoldsTheClock) {
    source->clip = tone("beep", 1.0f);
    source->pitch = std::nanf("");
    source->play();
    seconds(0.5);
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_TRUE(source->isPlaying());
    source->setTime(std::nanf(""));
    EXPECT_EQ(source->time(), 0.f);
    source->pitch = 1;
    // The clock was held at 0, so the whole second is still to be played.
    seconds(1.05);
    EXPECT_FALSE(source->isPlaying()) << "a number again, the clip plays to its end";
}

TEST_P(AudioSourceTest, PauseAndStopOfOneSource) {
    source->clip = tone("beep", 1.0f);
    source->play();
    seconds(0.25);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    float held = source->time();
    seconds(1.0);
    EXPECT_FLOAT_EQ(source->time(), held);
    source->unPause();
    EXPECT_TRUE(source->isPlaying());
    source->playOneShot(tone("shot", 1.0f));
    // stop ends the clip and the running one-shot together.
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 0);
}

TEST_P(AudioSourceTest, DeactivatingTheObjectStopsItAndPlayOnAwakeStartsIt) {
    source->clip = tone("beep", 1.0f);
    source->playOnAwake = true;
    // The object was already active when playOnAwake was set, so it takes a switch off and on to
    // trigger the start.
    source->gameObject().setActive(false);
    source->gameObject().setActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log::contains("cannot play the disabled AudioSource"));
}

TEST_P(AudioSourceTest, SettingTimeMovesThePlayback) {
    source->clip = tone("beep", 1.0f);
    source->play();
    // Moving to 0.8 s leaves 0.2 s to play: the clip still runs after 0.15 s and has ended after
    // 0.25 s.
    source->setTime(0.8f);
    seconds(0.15);
    EXPECT_TRUE(source->isPlaying());
    seconds(0.1);
    EXPECT_FALSE(source->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(AudioBackends, AudioSourceTest,
                         ::testing::Values(AudioBackendKind::Silent, AudioBackendKind::SDL),
                         [](const auto& info) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // no spaces or punctuation.
                             return info.param == AudioBackendKind::SDL ? "SDL" : "Silent";
                         });

class AudioModule : public EngineTest {};

TEST_F(AudioModule, SourceWithoutTheModuleSaysSo) {
    auto* s = make("speaker")->addComponent<AudioSource>();
    s->clip = tone("beep", 0.5f);
    // installAudio was not called here, so play has to log the reason and leave the source
    // stopped.
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log::contains("no audio module is installed"));
}

TEST_F(AudioModule, ClipRejectsAShapeThatIsNoClip) {
    // Three samples do not divide into whole stereo frames, and the next clip has a rate of 0. The
    // valid one holds 96000 / 2 = 48000 frames, which is 1 s.
    EXPECT_EQ(AudioClip::create("odd", std::vector<float>(3), 2, 48000), nullptr);
    EXPECT_EQ(AudioClip::create("norate", std::vector<float>(4), 1, 0), nullptr);
    auto c = AudioClip::create("ok", std::vector<float>(96000), 2, 48000);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->frames(), 48000);
    EXPECT_FLOAT_EQ(c->length(), 1.0f);
}

}  // namespace
}  // namespace eng::test
