/*
 * Checks that WAV and Ogg Vorbis bytes turn into 16-bit clips with the right channels, rate and
 * samples, and that broken bytes give an error text and no clip. Small builders assemble WAV files
 * in memory, and tables of cases feed them to the decoder: good ones straight to the WAV decoder,
 * broken ones through the entry point that takes either format. The last tests write such bytes to
 * a content folder and go through the file loader and an object template, down to a source that
 * plays the clip to its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/audio/audio_decode.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "source_paths.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

using Bytes = std::vector<uint8_t>;

// WAV numbers are little-endian, so the low byte goes first; bits above the sixteenth are dropped.
void put16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Copies exactly four characters without a terminator, so a shorter name needs its own padding, as
// "fmt " has.
void tag(Bytes& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// A RIFF WAVE file with one format chunk, one odd-sized chunk to skip, and the data chunk.
Bytes wav(int format, int channels, int rate, int bits, const Bytes& data) {
    Bytes b;
    tag(b, "RIFF");
    // A placeholder: the size is known only once every chunk is in, and is written over these four
    // bytes at the end.
    put32(b, 0);
    tag(b, "WAVE");
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, static_cast<uint32_t>(format));
    put16(b, static_cast<uint32_t>(channels));
    put32(b, static_cast<uint32_t>(rate));
    // Bytes per second: 22050 Hz with 2 channels of 8 bits gives 22050 * 2 * 8 / 8 = 44100.
    put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    // Bytes per frame, in whole numbers: 12 bits on one channel give 12 / 8 = 1.
    put16(b, static_cast<uint32_t>(channels * bits / 8));
    put16(b, static_cast<uint32_t>(bits));
    tag(b, "LIST");
    // The size says 3 while four bytes follow, because RIFF does not count the pad byte. A reader
    // that skips only 3 would look for the data chunk one byte too early.
    put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // padded to even
    tag(b, "data");
    put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size leaves out the tag and the size field itself, hence 8 less than the whole.
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

// Clips keep 16-bit samples: wider ones round to the nearest step, and what lies past full scale
// (the top of a wide range, floats beyond -1..1) clamps to it.
struct DecodeCase {
    const char* label;
    int format, channels, bits;
    Bytes data;
    // Samples interleaved by channel, left before right for stereo.
    std::vector<int16_t> expected;
};

class AudioWavDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(AudioWavDecode, DecodesSamples) {
    const DecodeCase& c = GetParam();
    std::string error;
    auto clip = decodeWav(wav(c.format, c.channels, 22050, c.bits, c.data), "t", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), 22050);
    // Comparing whole vectors also checks the count, which is how the dropped partial frame shows.
    EXPECT_EQ(clip->samples(), c.expected);
}

// Takes the values' bytes as they lie in memory, so the data has the host's byte order; WAV wants
// little-endian.
template <typename T>
Bytes raw(std::initializer_list<T> v) {
    Bytes b(v.size() * sizeof(T));
    std::memcpy(b.data(), std::data(v), b.size());
    return b;
}
Bytes floats(std::initializer_list<float> v) {
    return raw(v);
}
Bytes doubles(std::initializer_list<double> v) {
    return raw(v);
}
Bytes ints32(std::initializer_list<int32_t> v) {
    return raw(v);
}
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// 8-bit samples are unsigned around 128, so 255 gives (255 - 128) * 256 = 32512 and 0 gives
// -32768. 32-bit ones are divided by 65536: 0x8000 is half a step and rounds to 1, 0x7FFF is just
// under and rounds to 0, -0x8001 is just past minus half and rounds to -1. Floats are multiplied
// by 32768, so 0.25 gives 8192 and 1.0 would give 32768, one too many, and clamps to 32767. NaN
// becomes 0.
INSTANTIATE_TEST_SUITE_P(
    AudioFormats, AudioWavDecode,
    ::testing::Values(
        DecodeCase{"pcm8stereo", 1, 2, 8, {128, 255, 0, 192}, {0, 32512, -32768, 16384}},
        DecodeCase{
            "pcm16mono", 1, 1, 16, {0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F}, {16384, -32768, 32767}},
        // Halves, full scale both ways, and 128 / 127 / -129 steps of 1/256 rounding to 1, 0, -1.
        DecodeCase{"pcm24mono",
                   1,
                   1,
                   24,
                   {0x00, 0x00, 0xC0, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0x7F, 0x00, 0x00,
                    0x80, 0x80, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x7F, 0xFF, 0xFF},
                   {-16384, 16384, 32767, -32768, 1, 0, -1}},
        DecodeCase{"pcm32mono",
                   1,
                   1,
                   32,
                   ints32({INT32_MAX, INT32_MIN, 0x8000, 0x7FFF, -0x8001, 0x40000000}),
                   {32767, -32768, 1, 0, -1, 16384}},
        DecodeCase{"float32stereo", 3, 2, 32, floats({0.25f, -0.75f}), {8192, -24576}},
        DecodeCase{"float32edges",
                   3,
                   1,
                   32,
                   floats({1.f, -1.f, 1.5f, -7.f, kInf, -kInf, kNaN, 1.6f / 32768, -1.4f / 32768}),
                   {32767, -32768, 32767, -32768, 32767, -32768, 0, 2, -1}},
        DecodeCase{"float64edges",
                   3,
                   1,
                   64,
                   doubles({0.5, -1.0, 1e300, -1e300, kNaN}),
                   {16384, -32768, 32767, -32768, 0}},
        // A trailing partial frame is dropped.
        DecodeCase{"pcm16partial", 1, 2, 16, {0x00, 0x40, 0x00, 0xC0, 0x01}, {16384, -16384}}),
    [](const auto& info) { return std::string(info.param.label); });

// Stereo at 22050 Hz for a quarter second: a full-scale 100 Hz square on the left, silence on the
// right. The decoder rings past full scale on about half the frames: that clamps, never wraps.
TEST(AudioOggDecode, KeepsChannelsApartAndClampsOvershoot) {
    std::ifstream in(QV_SOURCE_DIR "/tests/engine/audio/square_left.ogg", std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto clip = decodeAudio(bytes, "square", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    // A quarter second is 5512.5 frames at this rate; the clip holds the whole ones.
    ASSERT_EQ(clip->frames(), 5512);
    // A clip made from compressed bytes may still hold them undecoded, so the samples are asked
    // for first.
    clip->decodeSamples();
    const std::vector<int16_t>& s = clip->samples();
    ASSERT_EQ(s.size(), 2u * 5512);
    int64_t atFullScale = 0;
    int16_t right = 0;
    for (int64_t i = 0; i < clip->frames(); ++i) {
        const int16_t left = s[static_cast<size_t>(2 * i)];
        atFullScale += left == 32767 || left == -32768;
        right = std::max<int16_t>(
            right, static_cast<int16_t>(std::abs(s[static_cast<size_t>(2 * i + 1)])));
        // A 100 Hz wave has 200 half periods a second, each 110.25 frames long. Frame 165 lies at
        // 1.497, inside the second half period, where the square is negative.
        const double halfPeriods = static_cast<double>(i) * 200 / 22050;
        // Distance in frames to the nearest jump of the square: frame 100 is at 0.907 half
        // periods, so 0.093 * 110.25, about 10 frames, before the next one.
        const double fromEdge = std::fabs(halfPeriods - std::round(halfPeriods)) * 110.25;
        // Near a jump the lossy codec smears the edge, so the sign is checked only further off.
        // There a sample that wrapped instead of clamping would show the wrong sign.
        if (fromEdge > 20) {
            EXPECT_EQ(left > 0, static_cast<int64_t>(halfPeriods) % 2 == 0) << "frame " << i;
        }
    }
    // Makes sure the clamp was really put to use; without overshoot the sign check would prove
    // little.
    EXPECT_GT(atFullScale, clip->frames() / 4);
    EXPECT_EQ(right, 0);
}

struct BrokenCase {
    const char* label;
    Bytes bytes;
};

class AudioWavBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(AudioWavBroken, AnswersAnErrorWithoutAClip) {
    std::string error;
    EXPECT_EQ(decodeAudio(GetParam().bytes, "bad", error), nullptr);
    EXPECT_FALSE(error.empty());
}

// Takes the file by value, so the shared one stays whole. A length past the end would add zeros
// instead of cutting.
Bytes cut(Bytes b, size_t n) {
    b.resize(n);
    return b;
}
Bytes patched(Bytes b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
}
// Byte offsets used by the cases below: the format chunk's size is at 16, its fields start at 20,
// the block align is at 32, and the chunk ends at 36.
const Bytes good = wav(1, 1, 8000, 16, {0, 0, 1, 0});

// The cuts end the file before the format chunk (12), inside it (24) and right after it (36).
// Setting byte 17 to 0x7F turns the chunk size 16 into 0x7F10 = 32528, far past the end of the
// file. The block align of 7 contradicts one 16-bit channel, which takes 2.
INSTANTIATE_TEST_SUITE_P(
    AudioBrokenFiles, AudioWavBroken,
    ::testing::Values(BrokenCase{"empty", {}},
                      BrokenCase{"notRiff", {'R', 'I', 'F', 'X', 0, 0, 0, 0}},
                      BrokenCase{"headerOnly", cut(good, 12)},
                      BrokenCase{"formatCut", cut(good, 24)}, BrokenCase{"noData", cut(good, 36)},
                      BrokenCase{"huge format chunk", patched(good, 17, 0x7F)},
                      BrokenCase{"zeroChannels", wav(1, 0, 8000, 16, {0, 0})},
                      BrokenCase{"12bit", wav(1, 1, 8000, 12, {0, 0})},
                      BrokenCase{"adpcm", wav(2, 1, 8000, 16, {0, 0})},
                      BrokenCase{"badBlockAlign", patched(good, 32, 7)},
                      BrokenCase{"brokenOgg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0}}),
    [](const auto& info) {
        // GoogleTest allows no spaces in test names, so "huge format chunk" becomes
        // "hugeformatchunk".
        std::string s = info.param.label;
        std::erase(s, ' ');
        return s;
    });

// Files under a content folder of the test's own, named by scene content.
class AudioClipFiles : public EngineTest {
protected:
    void configure(EngineConfig& c) override { c.contentDir = dir_.path() + "/content"; }
    void write(const std::string& rel, const Bytes& b) {
        // An output stream creates no folders, so they must be there before it opens.
        std::filesystem::create_directories(
            std::filesystem::path(config_.contentDir + "/" + rel).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before a test loads it.
        std::ofstream(config_.contentDir + "/" + rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
};

TEST_F(AudioClipFiles, LoadsOnceAndNamesTheClipAfterTheFile) {
    // 16000 bytes are 8000 16-bit samples, one second at 8000 Hz.
    write("sounds/knock.wav", wav(1, 1, 8000, 16, Bytes(16000, 0)));
    auto a = loadAudioClip(config_.contentDir + "/sounds/knock.wav");
    auto b = loadAudioClip(config_.contentDir + "/sounds/knock.wav");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name(), "knock");
    EXPECT_FLOAT_EQ(a->length(), 1.0f);
}

TEST_F(AudioClipFiles, BrokenOrMissingFileLogsAndGivesNull) {
    // Twenty bytes end right after the format chunk's size, so this file opens and then fails to
    // decode, which logs differently from a file that is not there.
    write("sounds/bad.wav", cut(good, 20));
    EXPECT_EQ(loadAudioClip(config_.contentDir + "/sounds/bad.wav"), nullptr);
    EXPECT_TRUE(log::contains("cannot decode"));
    EXPECT_EQ(loadAudioClip(config_.contentDir + "/sounds/none.wav"), nullptr);
    EXPECT_TRUE(log::contains("cannot open"));
}

TEST_F(AudioClipFiles, TemplateNamesTheClipOfASource) {
    installAudio(engine(), AudioBackendKind::Silent);
    // 8000 bytes are 4000 samples, half a second, so the clip has ended after the 0.6 seconds
    // below.
    write("sounds/knock.wav", wav(1, 1, 8000, 16, Bytes(8000, 0)));
    std::string t = R"({ "object": { "name": "Speaker", "components": [ { "type": "AudioSource",
        "fields": { "clip": "sounds/knock.wav", "volume": 0.5, "playOnAwake": true } } ] } })";
    write("templates/speaker.json", Bytes(t.begin(), t.end()));
    GameObject* o = engine().instantiateTemplate("templates/speaker.json");
    ASSERT_NE(o, nullptr);
    auto* s = o->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->name(), "knock");
    // No frame has run yet: playOnAwake starts the source while the template is being built.
    EXPECT_TRUE(s->isPlaying());
    seconds(0.6);
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace eng::test
