#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/audio/audio_decode.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void tag(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }

// A RIFF WAVE file with one format chunk, one odd-sized chunk to skip, and the data chunk.
Bytes wav(int format, int channels, int rate, int bits, const Bytes& data) {
    Bytes b;
    tag(b, "RIFF");
    put32(b, 0);
    tag(b, "WAVE");
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, static_cast<uint32_t>(format));
    put16(b, static_cast<uint32_t>(channels));
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    put16(b, static_cast<uint32_t>(channels * bits / 8));
    put16(b, static_cast<uint32_t>(bits));
    tag(b, "LIST");
    put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // padded to even
    tag(b, "data");
    put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

struct DecodeCase {
    const char* label;
    int format, channels, bits;
    Bytes data;
    std::vector<float> expected;
};

class AudioWavDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(AudioWavDecode, DecodesSamples) {
    const DecodeCase& c = GetParam();
    std::string error;
    auto clip = decodeWav(wav(c.format, c.channels, 22050, c.bits, c.data), "t", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), 22050);
    ASSERT_EQ(clip->data().size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip->data()[i], c.expected[i], 1e-4f) << i;
}

Bytes floats(std::initializer_list<float> v) {
    Bytes b(v.size() * 4);
    std::memcpy(b.data(), std::data(v), b.size());
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    AudioFormats, AudioWavDecode,
    ::testing::Values(
        DecodeCase{"pcm8stereo", 1, 2, 8, {128, 255, 0, 192}, {0.f, 127 / 128.f, -1.f, 0.5f}},
        DecodeCase{"pcm16mono", 1, 1, 16, {0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F}, {0.5f, -1.f, 32767 / 32768.f}},
        DecodeCase{"pcm24mono", 1, 1, 24, {0x00, 0x00, 0xC0, 0x00, 0x00, 0x40}, {-0.5f, 0.5f}},
        DecodeCase{"float32stereo", 3, 2, 32, floats({0.25f, -0.75f}), {0.25f, -0.75f}},
        // A trailing partial frame is dropped.
        DecodeCase{"pcm16partial", 1, 2, 16, {0x00, 0x40, 0x00, 0xC0, 0x01}, {0.5f, -0.5f}}),
    [](const auto& info) { return std::string(info.param.label); });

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

Bytes cut(Bytes b, size_t n) {
    b.resize(n);
    return b;
}
Bytes patched(Bytes b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
}
const Bytes good = wav(1, 1, 8000, 16, {0, 0, 1, 0});

INSTANTIATE_TEST_SUITE_P(
    AudioBrokenFiles, AudioWavBroken,
    ::testing::Values(BrokenCase{"empty", {}}, BrokenCase{"notRiff", {'R', 'I', 'F', 'X', 0, 0, 0, 0}},
                      BrokenCase{"headerOnly", cut(good, 12)}, BrokenCase{"formatCut", cut(good, 24)},
                      BrokenCase{"noData", cut(good, 36)},
                      BrokenCase{"huge format chunk", patched(good, 17, 0x7F)},
                      BrokenCase{"zeroChannels", wav(1, 0, 8000, 16, {0, 0})},
                      BrokenCase{"12bit", wav(1, 1, 8000, 12, {0, 0})},
                      BrokenCase{"adpcm", wav(2, 1, 8000, 16, {0, 0})},
                      BrokenCase{"badBlockAlign", patched(good, 32, 7)},
                      BrokenCase{"brokenOgg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0}}),
    [](const auto& info) {
        std::string s = info.param.label;
        std::erase(s, ' ');
        return s;
    });

// Files under a content folder of the test's own, named by scene content.
class AudioClipFiles : public EngineTest {
protected:
    void configure(EngineConfig& c) override { c.contentDir = dir_.path() + "/content"; }
    void write(const std::string& rel, const Bytes& b) {
        std::filesystem::create_directories(std::filesystem::path(config_.contentDir + "/" + rel).parent_path());
        std::ofstream(config_.contentDir + "/" + rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
};

TEST_F(AudioClipFiles, LoadsOnceAndNamesTheClipAfterTheFile) {
    write("sounds/knock.wav", wav(1, 1, 8000, 16, Bytes(16000, 0)));
    auto a = loadAudioClip(config_.contentDir + "/sounds/knock.wav");
    auto b = loadAudioClip(config_.contentDir + "/sounds/knock.wav");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name(), "knock");
    EXPECT_FLOAT_EQ(a->length(), 1.0f);
}

TEST_F(AudioClipFiles, BrokenOrMissingFileLogsAndGivesNull) {
    write("sounds/bad.wav", cut(good, 20));
    EXPECT_EQ(loadAudioClip(config_.contentDir + "/sounds/bad.wav"), nullptr);
    EXPECT_TRUE(log::contains("cannot decode"));
    EXPECT_EQ(loadAudioClip(config_.contentDir + "/sounds/none.wav"), nullptr);
    EXPECT_TRUE(log::contains("cannot open"));
}

TEST_F(AudioClipFiles, TemplateNamesTheClipOfASource) {
    installAudio(engine(), AudioBackendKind::Silent);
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
    EXPECT_TRUE(s->isPlaying());
    seconds(0.6);
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace eng::test
