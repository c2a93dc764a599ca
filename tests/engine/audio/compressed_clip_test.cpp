/*
 * Encodes generated tones as Ogg Vorbis and checks what comes back through the two ways a
 * compressed clip can play. Short clips are expanded in full by decodeSamples, while clips longer
 * than kLongestDecoded are read by an AudioStream attached to a mixer voice. Streamed output is
 * compared with a separate decode of the whole clip, at new start positions and across the loop
 * point as well. Damaged and truncated files go through the same decoder and must yield an error
 * or bounded sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_decode.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_stream.h"
#include "tools/contentgen/ogg_vorbis_file.h"

namespace eng::test {
namespace {

using Bytes = std::vector<uint8_t>;
// The mixers here run at the same rate as the generated sound, so nothing is resampled and output
// frame i can be compared directly with clip frame i.
constexpr int kRate = contentgen::kSampleRate;

// Stereo: a 300 Hz sine on the left, a quieter 500 Hz one on the right.
contentgen::Sound tones(float seconds) {
    // Samples are interleaved, left first: frame i sits at 2 * i and 2 * i + 1. The two channels
    // differ in pitch and level, so a mix-up between them fails the comparison.
    contentgen::Sound s;
    s.channels = 2;
    const int frames = static_cast<int>(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        s.samples.push_back(0.5f * std::sin(6.2831853f * 300 * t));
        s.samples.push_back(0.25f * std::sin(6.2831853f * 500 * t));
    }
    return s;
}

std::shared_ptr<AudioClip> decoded(const Bytes& bytes, std::string& error) {
    return decodeAudio(bytes, "tones", error);
}

// What decoding the whole stream gives, as floats.
std::vector<float> reference(const AudioClip& clip) {
    std::vector<int16_t> pcm;
    std::string error;
    // EXPECT is used because ASSERT returns without a value and would not compile in a function
    // that returns a vector.
    EXPECT_TRUE(decodeVorbisSamples(clip.compressed(), clip.channels(), clip.frames(), pcm, error))
        << error;
    std::vector<float> out(pcm.size());
    std::transform(pcm.begin(), pcm.end(), out.begin(),
                   [](int16_t v) { return static_cast<float>(v) / AudioClip::kFullScale; });
    return out;
}

TEST(AudioCompressedClip, KeepsTheBytesAndDecodesAShortClipWhenAsked) {
    const contentgen::Sound sound = tones(0.5f);
    const Bytes bytes = contentgen::oggVorbisBytes(sound);
    ASSERT_FALSE(bytes.empty());
    EXPECT_LT(bytes.size(), sound.samples.size() * 2 / 5);  // a fifth of 16-bit PCM, or less
    EXPECT_EQ(contentgen::oggVorbisBytes(sound), bytes);    // the same sound, the same bytes
    std::string error;
    auto clip = decoded(bytes, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), kRate);
    EXPECT_EQ(clip->frames(), sound.frames());
    EXPECT_FALSE(clip->streams());
    // Decoding the file only reads its shape and keeps the bytes; samples appear once
    // decodeSamples is called.
    EXPECT_TRUE(clip->samples().empty());
    clip->decodeSamples();
    ASSERT_EQ(clip->samples().size(), sound.samples.size());
    // Vorbis is lossy, so single samples are not compared. The root of error energy over signal
    // energy gives one relative error for the whole clip, which must stay under 5%.
    double error2 = 0, signal2 = 0;
    for (size_t i = 0; i < sound.samples.size(); ++i) {
        const double d = clip->samples()[i] / 32768.0 - sound.samples[i];
        error2 += d * d;
        signal2 += double{sound.samples[i]} * sound.samples[i];
    }
    EXPECT_LT(std::sqrt(error2 / signal2), 0.05);
}

class AudioStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // One second over the limit makes this a clip that streams. The fatal checks that follow
        // end the set-up before a null clip is dereferenced.
        clip_ = decoded(contentgen::oggVorbisBytes(tones(AudioClip::kLongestDecoded + 1)), error);
        ASSERT_NE(clip_, nullptr) << error;
        ASSERT_TRUE(clip_->streams());
        ref_ = reference(*clip_);
    }
    // Plays the clip from `start` on a mixer at the clip's own rate, in device-sized blocks.
    std::vector<float> play(double start, bool loop, int frames, uint32_t generation = 1) {
        MixTable& t = mixer_.edit();
        t.count = 1;
        MixVoice& v = t.voices[0];
        // Clears whatever an earlier call left in the slot, so only the fields set below differ
        // from the defaults.
        v = MixVoice{};
        v.clip = clip_;
        v.stream = stream_;
        // The mixer moves a voice to its start position when the generation changes, so a second
        // call that means to start elsewhere must pass a new number.
        v.generation = generation;
        v.start = start;
        v.loop = loop;
        // The voice has to be complete before publish, which hands the edited table to render.
        mixer_.publish();
        std::vector<float> out(2 * static_cast<size_t>(frames));
        // 5000 frames take 19 blocks of 256 and a last one of 136, so the position has to carry
        // over from block to block.
        for (int at = 0; at < frames; at += 256)
            mixer_.render(out.data() + 2 * at, std::min(256, frames - at));
        return out;
    }
    float refAt(int64_t frame, int channel) const {
        return ref_[static_cast<size_t>(2 * frame + channel)];
    }
    std::shared_ptr<AudioClip> clip_;
    // Stays null until a test opens it, which must happen before play copies it into the voice.
    std::shared_ptr<AudioStream> stream_;
    std::vector<float> ref_;
    AudioMixer mixer_{kRate};
};

constexpr float kTolerance = 1.5f / 32768;  // the reference is rounded to 16 bits

TEST_F(AudioStreamTest, PlaysWhatDecodingTheWholeClipGives) {
    stream_ = AudioStream::open(clip_);
    ASSERT_NE(stream_, nullptr);
    // Long enough to cross the seams between windows, where a streaming decoder could lose or
    // repeat frames.
    const int frames = 5000;  // several decode windows
    const std::vector<float> out = play(0, false, frames);
    for (int i = 0; i < frames; ++i) {
        ASSERT_NEAR(out[2 * i], refAt(i, 0), kTolerance) << "frame " << i;
        ASSERT_NEAR(out[2 * i + 1], refAt(i, 1), kTolerance) << "frame " << i;
    }
}

TEST_F(AudioStreamTest, StartsWhereANewGenerationSaysAndLoopsOrEnds) {
    stream_ = AudioStream::open(clip_);
    ASSERT_NE(stream_, nullptr);
    const int64_t n = clip_->frames();
    struct Case {
        double start;
        bool loop;
    };
    // Raised for each case. All three share one stream, which therefore has to move forward to
    // near the end, wrap to the front and then go back to near the end.
    uint32_t generation = 1;
    for (const Case c : {Case{12345, false}, Case{static_cast<double>(n - 100), true},
                         Case{static_cast<double>(n - 100), false}}) {
        SCOPED_TRACE(std::to_string(c.start) + (c.loop ? " looping" : ""));
        const std::vector<float> out = play(c.start, c.loop, 400, generation++);
        // For a start at n - 100, i from 0 to 98 plays the end of the clip, i = 99 is skipped, and
        // from i = 100 on the output is either the clip from frame 0 again or silence.
        for (int i = 0; i < 400; ++i) {
            const auto frame = static_cast<int64_t>(c.start) + i;
            float expected = 0;
            if (frame < n - 1)
                expected = refAt(frame, 0);
            else if (c.loop && frame >= n)
                expected = refAt(frame - n, 0);
            else if (frame == n - 1)
                continue;  // the last frame leads into the first or into silence
            ASSERT_NEAR(out[2 * i], expected, kTolerance) << "frame " << frame;
        }
    }
}

struct BrokenCase {
    const char* label;
    // A plain function pointer is enough because the lambdas below capture nothing. The bytes are
    // passed by value, so damage cannot reach the source that other code still reads.
    Bytes (*damage)(Bytes);
};

class AudioCompressedBroken : public ::testing::TestWithParam<BrokenCase> {};

// Damaged files either answer an error or a clip that plays what it can, then silence.
TEST_P(AudioCompressedBroken, AnswersAnErrorOrPlaysWithoutFault) {
    // The long sound takes the streaming path and the short one the fully decoded path, so each
    // kind of damage meets both.
    const Bytes good = contentgen::oggVorbisBytes(tones(AudioClip::kLongestDecoded + 1));
    const Bytes short_ = contentgen::oggVorbisBytes(tones(0.3f));
    for (const Bytes* source : {&good, &short_}) {
        std::string error;
        auto clip = decodeAudio(GetParam().damage(*source), "bad", error);
        // A null clip is an accepted answer as long as the error text says something.
        if (!clip) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        AudioMixer mixer(kRate);
        MixTable& t = mixer.edit();
        t.count = 1;
        t.voices[0].clip = clip;
        t.voices[0].generation = 1;
        // The sample source depends on the clip: one that streams needs its AudioStream, the other
        // needs its samples expanded. Either must be ready before publish.
        if (clip->streams())
            t.voices[0].stream = AudioStream::open(clip);
        else
            clip->decodeSamples();
        mixer.publish();
        std::vector<float> out(2 * 1024);
        // Renders about eight seconds of output in blocks of 1024 frames.
        for (int block = 0; block < 8 * kRate / 1024; ++block) {
            mixer.render(out.data(), 1024);
            // Written as two comparisons that must hold, so NaN fails as well as a value out of
            // range.
            for (float s : out) ASSERT_TRUE(s >= -1.f && s <= 1.f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioCompressedBroken,
    ::testing::Values(
        BrokenCase{"cutInTheHeader", [](Bytes b) { return Bytes(b.begin(), b.begin() + 60); }},
        BrokenCase{
            "cutInHalf",
            [](Bytes b) { return Bytes(b.begin(), b.begin() + static_cast<long>(b.size() / 2)); }},
        BrokenCase{"noiseAfterTheMagic",
                   [](Bytes b) {
                       // Starting at 4 keeps the OggS mark, so the file is still recognised by its
                       // first bytes. The pattern is computed from the index and is the same on
                       // each run.
                       for (size_t i = 4; i < b.size(); ++i)
                           b[i] = static_cast<uint8_t>(i * 131 + 7);
                       return b;
                   }},
        BrokenCase{"audioOverwritten",
                   [](Bytes b) {
                       // Replaces the middle third and leaves the headers at the front and the end
                       // of the file as they were: of 900 bytes, 300 to 599 change.
                       for (size_t i = b.size() / 3; i < b.size() * 2 / 3; ++i)
                           b[i] = static_cast<uint8_t>(i * 37);
                       return b;
                   }},
        BrokenCase{"everyPageChecksumWrong",
                   [](Bytes b) {
                       // An Ogg page header carries its checksum in bytes 22 to 25. Flipping bits
                       // in byte 22 of each page found makes the stored sum wrong, and the loop
                       // bound keeps that index inside the file.
                       for (size_t i = 0; i + 26 < b.size(); ++i)
                           if (b[i] == 'O' && b[i + 1] == 'g' && b[i + 2] == 'g' && b[i + 3] == 'S')
                               b[i + 22] ^= 0x5A;
                       return b;
                   }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AudioCompressedClip, ATruncatedFileKeepsWhatItHolds) {
    const Bytes good = contentgen::oggVorbisBytes(tones(AudioClip::kLongestDecoded + 1));
    std::string error;
    auto whole = decodeAudio(good, "whole", error);
    ASSERT_NE(whole, nullptr) << error;
    auto half = decodeAudio(Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
                            "half", error);
    ASSERT_NE(half, nullptr) << error;
    // Half the bytes hold only roughly half the frames, because the size of packets varies and the
    // cut can fall inside a page; hence bounds of one and two thirds.
    EXPECT_GT(half->frames(), whole->frames() / 3);
    EXPECT_LT(half->frames(), whole->frames() * 2 / 3);
    const std::vector<float> a = reference(*whole), b = reference(*half);
    // Both files begin with the same bytes, so the decoded values must be equal, not just close.
    // kRate samples of stereo are the first half second.
    for (size_t i = 0; i < static_cast<size_t>(kRate); ++i) ASSERT_EQ(a[i], b[i]) << "sample " << i;
}

}  // namespace
}  // namespace eng::test
