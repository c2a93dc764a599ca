/*
 * Calls AudioMixer directly, with no audio device, and compares its interleaved stereo output with
 * values worked out by hand. The voice helper fills a slot of the editable table, publish hands
 * the table over, and render produces frames from it. The mixer keeps each voice's position
 * between renders and ties it to the generation number, so cases reuse a number to continue and
 * change it to start anew. Constant clips serve for gains and endings, ramps for positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace eng::test {
namespace {

// Clips hold 16-bit samples: a float made in code plays within half a step of itself.
constexpr float kHalfStep = 0.5f / 32768;

// With a constant value, a change in the output can only come from gain, mixing or the end of the
// clip, not from the position within it.
std::shared_ptr<const AudioClip> constant(float v, int frames, int rate = 48000, int channels = 1) {
    return AudioClip::create("c", std::vector<float>(static_cast<size_t>(frames * channels), v),
                             channels, rate);
}

class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixer mixer{48000};
    std::vector<float> out = std::vector<float>(2 * 256);

    // Returns a reference into the table being edited, so a caller can adjust gain, loop, pitch or
    // start until publish is called.
    MixVoice& voice(int slot, std::shared_ptr<const AudioClip> clip, uint32_t generation) {
        MixTable& t = mixer.edit();
        // The count only grows here, so setting slot 0 again keeps a voice in slot 1 in the mix.
        t.count = std::max(t.count, slot + 1);
        MixVoice& v = t.voices[static_cast<size_t>(slot)];
        v = MixVoice{};
        v.clip = std::move(clip);
        v.generation = generation;
        return v;
    }
    void render(int frames) {
        // -9 lies outside the clipped output range, so a sample that the mixer fails to write
        // stands out.
        out.assign(2 * static_cast<size_t>(frames), -9.f);
        mixer.render(out.data(), frames);
    }
};

TEST_F(AudioMixerTest, SumsVoicesWithTheirGains) {
    voice(0, constant(0.25f, 1000), 1);
    MixVoice& b = voice(1, constant(0.5f, 1000), 2);
    // The left side gets 0.25 + 0.5 = 0.75 and the right side only the first voice's 0.25.
    b.gainLeft = 1;
    b.gainRight = 0;
    mixer.publish();
    render(64);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    EXPECT_FLOAT_EQ(out[126], 0.75f);
    EXPECT_EQ(mixer.framesRendered(), 64u);
    EXPECT_FLOAT_EQ(mixer.takePeak(), 0.75f);
}

TEST_F(AudioMixerTest, NonLoopingVoiceEndsAndLoopingOneWraps) {
    voice(0, constant(0.5f, 100), 1);
    MixVoice& l = voice(1, constant(0.25f, 30), 2);
    l.loop = true;
    mixer.publish();
    // Frames 0 to 99 carry both voices, 0.5 + 0.25; after that only the 30-frame loop sounds.
    render(256);
    EXPECT_FLOAT_EQ(out[2 * 50], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 99], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 150], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 255 + 1], 0.25f);
}

TEST_F(AudioMixerTest, ResamplesToTheDeviceRate) {
    voice(0, constant(0.5f, 100, 24000), 1);
    mixer.publish();
    render(256);
    EXPECT_FLOAT_EQ(out[2 * 198], 0.5f);  // 100 frames at half the rate last 200 device frames
    // Device frame 198 reads clip position 99, the last frame, while 201 would read 100.5, past
    // the end.
    EXPECT_FLOAT_EQ(out[2 * 201], 0.f);
}

TEST_F(AudioMixerTest, PausedTableIsSilentAndResumesWhereItWas) {
    std::vector<float> ramp(200);
    // Each value encodes its own index, so an output sample tells which clip frame was played.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.f;
    voice(0, AudioClip::create("ramp", ramp, 1, 48000), 1);
    mixer.publish();
    render(10);
    EXPECT_NEAR(out[2 * 9], 0.009f, kHalfStep);
    mixer.edit() = MixTable{};
    // The clip is a new object with the same content, but generation 1 is kept, and that is what
    // lets the voice resume.
    voice(0, AudioClip::create("ramp", ramp, 1, 48000), 1).paused = true;
    mixer.publish();
    render(10);
    EXPECT_FLOAT_EQ(out[0], 0.f);
    voice(0, AudioClip::create("ramp", ramp, 1, 48000), 1);
    mixer.publish();
    render(1);
    // Ten frames were played before the pause and none during it, so the next one is frame 10.
    EXPECT_NEAR(out[0], 0.010f, kHalfStep);
}

TEST_F(AudioMixerTest, NewGenerationStartsAtItsPosition) {
    std::vector<float> ramp(200);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.f;
    auto clip = AudioClip::create("ramp", ramp, 1, 48000);
    voice(0, clip, 1);
    mixer.publish();
    render(50);
    // The voice stood at frame 50. The changed generation makes it jump to 120, where merely
    // continuing would give 0.050.
    voice(0, clip, 7).start = 120;
    mixer.publish();
    render(1);
    EXPECT_NEAR(out[0], 0.120f, kHalfStep);
}

TEST_F(AudioMixerTest, OutputIsClipped) {
    // The sum is 0.8 + 0.8 = 1.6 and must be held at 1.
    voice(0, constant(0.8f, 100), 1);
    voice(1, constant(0.8f, 100), 2);
    mixer.publish();
    render(8);
    EXPECT_FLOAT_EQ(out[0], 1.f);
}

// Linear interpolation follows a linear clip exactly, so each output frame is the ramp's value at
// its position in the clip. The third channel is far from the others so that reading it for the
// right one shows. The mix holds pitch to 0..3 as the sources' clocks do.
struct RampCase {
    const char* label;
    int rate, channels;
    float pitch;
};

// Takes a fractional frame so that the expected value can be worked out between two clip frames.
// Over 400 frames the values stay within -1 to 1, so clipping does not interfere.
double rampValue(int channel, double frame) {
    if (channel == 0) return 0.1 + 0.002 * frame;
    if (channel == 1) return -0.05 - 0.001 * frame;
    return 0.9;
}

class AudioMixerRamp : public AudioMixerTest, public ::testing::WithParamInterface<RampCase> {};

TEST_P(AudioMixerRamp, FollowsTheClipWithinHalfASixteenBitStep) {
    const RampCase& c = GetParam();
    constexpr int kFrames = 400;
    std::vector<float> s;
    for (int i = 0; i < kFrames; ++i)
        for (int ch = 0; ch < c.channels; ++ch) s.push_back(static_cast<float>(rampValue(ch, i)));
    MixVoice& v = voice(0, AudioClip::create("ramp", s, c.channels, c.rate), 1);
    v.gainLeft = 0.5f;
    v.gainRight = 0.8f;
    v.pitch = c.pitch;
    mixer.publish();
    render(256);
    // Clip frames advanced per output frame: 44100 / 48000 = 0.91875 at pitch 1, and 3 for the
    // case with pitch 1e30.
    const double step = c.rate / 48000.0 * std::min(c.pitch, 3.f);
    // A mono clip feeds both sides from channel 0; with more channels the right side reads channel
    // 1.
    const int right = c.channels > 1 ? 1 : 0;
    int checked = 0;
    // Stops before the last clip frame, which has no following frame to interpolate towards.
    for (int k = 0; k < 256 && k * step < kFrames - 1; ++k, ++checked) {
        EXPECT_NEAR(out[2 * k], 0.5 * rampValue(0, k * step), kHalfStep) << k;
        EXPECT_NEAR(out[2 * k + 1], 0.8 * rampValue(right, k * step), kHalfStep) << k;
    }
    // Guards against a loop that ends early and checks little. The fastest case, with step 3,
    // still covers k from 0 to 132, which is 133 frames.
    EXPECT_GT(checked, 120);
}

INSTANTIATE_TEST_SUITE_P(AudioMixerRates, AudioMixerRamp,
                         ::testing::Values(RampCase{"mono48k", 48000, 1, 1},
                                           RampCase{"mono24k", 24000, 1, 1},
                                           RampCase{"mono48kPitched", 48000, 1, 1.25f},
                                           RampCase{"stereo44k", 44100, 2, 1},
                                           RampCase{"stereo48kPitched", 48000, 2, 1.5f},
                                           RampCase{"threeChannels22k", 22050, 3, 1},
                                           RampCase{"pitchPastTheLimit", 48000, 2, 1e30f}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace eng::test
