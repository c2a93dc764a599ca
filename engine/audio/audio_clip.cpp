/*
 * Builds audio clips from samples, from compressed bytes or from files, and shares loaded files
 * through a cache of weak references. The create functions check the shape and answer null for a
 * bad one, so a clip that exists has at least one channel and a positive rate. loadAudioClip looks
 * in the cache first, then takes a clip prepared ahead of time, and reads the disk last.
 * Compressed clips keep their bytes until decodeSamples fills in the samples of a short one.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "engine/audio/audio_decode.h"
#include "engine/core/content_preload.h"
#include "engine/core/field_codecs.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"

namespace eng {

// Full scale is lopsided: -1 gives -32768, 0.5 gives 16384, and 1 would give 32768, so it is
// clamped to 32767. NaN needs its own test because clamp lets it through and lrint has no defined
// result for it.
int16_t toPcm16(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<int16_t>(
        std::lrint(std::clamp(v * AudioClip::kFullScale, -32768.f, 32767.f)));
}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, std::vector<float> samples,
                                             int channels, int frequency) {
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), toPcm16);
    // The shape is checked in the 16-bit overload, so both kinds of input fail alike.
    return create(std::move(name), std::move(pcm), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, std::vector<int16_t> samples,
                                             int channels, int frequency) {
    // The channel test comes first because the remainder would divide by zero without it. Six
    // samples in stereo make three frames; an empty vector passes and makes a clip of zero frames.
    if (channels < 1 || frequency < 1 || samples.size() % static_cast<size_t>(channels) != 0) {
        log::error("audio: clip '" + name + "' has " + std::to_string(samples.size()) +
                   " samples, " + std::to_string(channels) + " channels at " +
                   std::to_string(frequency) + " Hz: not a clip");
        return nullptr;
    }
    const auto frames = static_cast<int64_t>(samples.size()) / channels;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), {}, channels, frequency, frames));
}

std::shared_ptr<AudioClip> AudioClip::createCompressed(std::string name, std::vector<uint8_t> bytes,
                                                       int channels, int frequency,
                                                       int64_t frames) {
    // Empty bytes are refused because an empty compressed_ is what marks a clip as made of
    // samples.
    if (channels < 1 || frequency < 1 || frames < 1 || bytes.empty()) {
        log::error("audio: compressed clip '" + name + "' has " + std::to_string(frames) +
                   " frames, " + std::to_string(channels) + " channels at " +
                   std::to_string(frequency) + " Hz: not a clip");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), {}, std::move(bytes), channels, frequency, frames));
}

void AudioClip::decodeSamples() const {
    if (decodeTried_ || compressed_.empty() || streams()) return;
    // Set before the attempt, so a stream that fails is decoded and logged once and later calls
    // return at the top.
    decodeTried_ = true;
    std::string error;
    if (!decodeVorbisSamples(compressed_, channels_, frames_, samples_, error))
        log::error("audio: cannot decode '" + name_ + "': " + error + "; it plays as silence");
}

namespace {

// Clips are immutable, so one decoded copy serves every user; it goes when the last does.
std::unordered_map<std::string, std::weak_ptr<AudioClip>>& clipCache() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialized. An expired entry keeps its key until that path is loaded again.
    static std::unordered_map<std::string, std::weak_ptr<AudioClip>> cache;
    return cache;
}

std::string clipName(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// Sounds are decoded on the load workers when a scene names them.
const bool kindRegistered = [] {
    registerAssetKind(
        {{".wav", ".ogg"},
         [](const std::string& path, std::string bytes, std::string& error) -> std::any {
             // The result is not put in the cache here; loadAudioClip does that when it takes the
             // prepared clip. For Ogg Vorbis this step only checks the header and length, and the
             // samples stay compressed.
             std::shared_ptr<AudioClip> clip =
                 decodeAudio({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                             clipName(path), error);
             if (!clip) return {};
             return clip;
         },
         [](const std::string& path) { return heldIn(clipCache(), path); }});
    return true;
}();

}  // namespace

std::shared_ptr<AudioClip> loadAudioClip(const std::string& path) {
    auto& cache = clipCache();
    // An entry whose clip has been freed locks to null and falls through to a fresh load.
    if (auto it = cache.find(path); it != cache.end())
        if (auto clip = it->second.lock()) return clip;
    std::string prepareError;
    if (std::shared_ptr<AudioClip> clip = takePreparedAsset<AudioClip>(path, prepareError)) {
        cache[path] = clip;
        return clip;
    }
    // A file that already failed to decode in preparation is not read and tried a second time. No
    // clip and no error means nothing was prepared, and the disk is next.
    if (!prepareError.empty()) {
        log::error("audio: cannot decode " + path + ": " + prepareError);
        return nullptr;
    }
    std::string bytes;
    if (!readFile(path, bytes)) {
        log::error("audio: cannot open " + path);
        return nullptr;
    }
    std::string error;
    auto clip = decodeAudio({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                            clipName(path), error);
    if (!clip) {
        log::error("audio: cannot decode " + path + ": " + error);
        return nullptr;
    }
    // Only successes are stored, so a file that failed is tried again on the next call.
    cache[path] = clip;
    return clip;
}

bool FieldCodec<std::shared_ptr<AudioClip>>::read(std::shared_ptr<AudioClip>& v,
                                                  const FieldReader& r, std::string& error) {
    return codec::readAsset(v, r, error, "sound file", loadAudioClip);
}

std::string FieldCodec<std::shared_ptr<AudioClip>>::print(const std::shared_ptr<AudioClip>& v) {
    return v ? "\"" + v->name() + "\"" : "null";
}

}  // namespace eng
