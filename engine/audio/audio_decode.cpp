/*
 * Turns the bytes of a sound file into a clip, choosing the decoder by the leading magic bytes.
 * WAV data is converted to 16-bit samples at once, after its chunks are walked and its format is
 * checked. Ogg Vorbis is only opened to check its shape and keeps its bytes; decodeVorbisSamples
 * later expands them with the channel and frame counts found here. Failures come back as null or
 * false with a reason in `error`, and logging is left to the caller.
 */
#include "engine/audio/audio_decode.h"

#include <algorithm>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace eng {

namespace {

// Built byte by byte, so p needs no alignment. The top byte is cast first because 128 or more
// shifted by 24 does not fit a signed int. Bytes 44 AC 00 00 in hex give 44100.
uint32_t le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The bit count alone does not settle the format: 32 bits can be either kind.
enum class SampleKind { Int, Float };

// A 32-bit sample (24-bit ones sit in its top bytes) to 16 bits: rounded to the nearest step and
// clamped, since the top of the range rounds up past it.
int16_t narrowed(int32_t v) {
    // 0x8000 is half a 16-bit step: 0x17FFF becomes 1 and 0x18000 becomes 2. The sum is made in 64
    // bits because near the top of the range it would overflow 32.
    return static_cast<int16_t>(std::clamp<int64_t>((int64_t{v} + 0x8000) >> 16, -32768, 32767));
}

// Reads bits / 8 bytes at p. The caller must have checked the pair of kind and bits, since other
// float sizes are read as 64-bit and other integer sizes as 32-bit.
int16_t sampleAt(const uint8_t* p, SampleKind kind, int bits) {
    if (kind == SampleKind::Float) {
        if (bits == 32) {
            float f;
            // Copied rather than cast, because a sample can start at any byte of the file.
            std::memcpy(&f, p, 4);
            return toPcm16(f);
        }
        double d;
        std::memcpy(&d, p, 8);
        return toPcm16(
            static_cast<float>(std::clamp(d, -2.0, 2.0)));  // past float's range it has no float
    }
    switch (bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 becomes -32768 and 255 becomes
            // 32512.
            return static_cast<int16_t>((p[0] - 128) * 256);
        case 16:
            return static_cast<int16_t>(le16(p));
        case 24:
            return narrowed(
                static_cast<int32_t>(p[0] << 8 | p[1] << 16 | static_cast<uint32_t>(p[2]) << 24));
        default:
            return narrowed(static_cast<int32_t>(le32(p)));
    }
}

}  // namespace

std::shared_ptr<AudioClip> decodeWav(std::span<const uint8_t> bytes, std::string name,
                                     std::string& error) {
    const uint8_t* b = bytes.data();
    size_t n = bytes.size();
    // The shortest header is 12 bytes, and the length test must come before the compares that read
    // them. The size stored at byte 4 is not used; the span's own length sets the limit.
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    // A chunk's 8-byte header must fit before it is read, which also keeps `available` from
    // wrapping below zero.
    while (at + 8 <= n) {
        const uint8_t* chunk = b + at;
        size_t size = le32(chunk + 4);
        size_t body = at + 8;
        size_t available = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end 16 bytes into the body, so a shorter chunk must stop here.
            if (size < 16 || size > available) {
                error = "format chunk is cut short";
                return nullptr;
            }
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = static_cast<int>(le32(chunk + 12));
            blockAlign = le16(chunk + 20);
            bits = le16(chunk + 22);
            if (format == 0xFFFE) {
                if (size < 40) {
                    error = "extensible format chunk is cut short";
                    return nullptr;
                }
                format = le16(chunk + 8 + 24);  // the sub-format GUID starts with the format tag
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Streaming writers leave the size open; take what the file holds.
            data = b + body;
            dataSize = size < available ? size : available;
            // Data may come before the format; the walk then goes on until the format is found.
            if (haveFormat) break;
        }
        // A chunk that claims more than is left has no successor to step to.
        if (size > available) break;
        // Chunks are padded to an even length, so a body of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return nullptr;
    }
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }
    SampleKind kind;
    if (format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
        kind = SampleKind::Int;
    else if (format == 3 && (bits == 32 || bits == 64))
        kind = SampleKind::Float;
    else {
        error = "unsupported sample format " + std::to_string(format) + " with " +
                std::to_string(bits) + " bits";
        return nullptr;
    }
    if (channels < 1 || channels > 8) {
        error = "unsupported channel count " + std::to_string(channels);
        return nullptr;
    }
    // A stored rate too big for int turns negative in the cast and fails the lower bound.
    if (rate < 1000 || rate > 384000) {
        error = "unsupported sample rate " + std::to_string(rate);
        return nullptr;
    }
    int bytesPerSample = bits / 8;
    // The conversion below assumes tightly packed samples: 16-bit stereo must state 4. This also
    // rules out zero before the division by blockAlign.
    if (blockAlign != bytesPerSample * channels) {
        error = "block size does not match the sample format";
        return nullptr;
    }
    // Rounds down, so a cut-off last frame is dropped: 10 bytes in blocks of 4 give 2 frames.
    size_t frames = dataSize / blockAlign;
    std::vector<int16_t> samples(frames * channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = sampleAt(data + i * bytesPerSample, kind, bits);
    return AudioClip::create(std::move(name), std::move(samples), channels, rate);
}

namespace {

// The caller closes the returned decoder. It reads from `bytes` as it decodes, so they must
// outlive it.
stb_vorbis* openVorbis(std::span<const uint8_t> bytes, std::string& error) {
    // stb_vorbis takes the length as an int, and a larger size would not survive the cast.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "file too large";
        return nullptr;
    }
    int err = 0;
    stb_vorbis* v =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
    if (!v)
        error = "not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(err) + ")";
    return v;
}

}  // namespace

std::shared_ptr<AudioClip> decodeOggVorbis(std::span<const uint8_t> bytes, std::string name,
                                           std::string& error) {
    stb_vorbis* v = openVorbis(bytes, error);
    if (!v) return nullptr;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    // The length is the last page's position: a forged one must not make a clip of days.
    const int64_t frames = stb_vorbis_stream_length_in_samples(v);
    // Closed before the checks, so no return below can leak it; `info` is a copy and stays usable.
    stb_vorbis_close(v);
    const int rate = static_cast<int>(info.sample_rate);
    if (info.channels < 1 || info.channels > 8) {
        error = "unsupported channel count " + std::to_string(info.channels);
        return nullptr;
    }
    if (rate < 1000 || rate > 384000) {
        error = "unsupported sample rate " + std::to_string(info.sample_rate);
        return nullptr;
    }
    constexpr int64_t kLongestSeconds = 3600;
    // At 48000 Hz the limit is 172,800,000 frames. decodeVorbisSamples sizes its buffer from this
    // number, not from the data present.
    if (frames < 1 || frames > kLongestSeconds * rate) {
        error = "the stream states a length of " + std::to_string(frames) + " frames";
        return nullptr;
    }
    return AudioClip::createCompressed(std::move(name), {bytes.begin(), bytes.end()}, info.channels,
                                       rate, frames);
}

bool decodeVorbisSamples(std::span<const uint8_t> bytes, int channels, int64_t frames,
                         std::vector<int16_t>& samples, std::string& error) {
    stb_vorbis* v = openVorbis(bytes, error);
    if (!v) return false;
    // The buffer is sized for `channels`, so the stream has to agree. Up to here a failure leaves
    // `samples` untouched.
    if (stb_vorbis_get_info(v).channels != channels) {
        stb_vorbis_close(v);
        error = "the stream's channel count changed";
        return false;
    }
    // Filled with zeros first, so whatever the stream does not reach is already silence.
    samples.assign(static_cast<size_t>(frames) * static_cast<size_t>(channels), 0);
    constexpr int kBlockFrames = 4096;
    std::vector<float> block(kBlockFrames * static_cast<size_t>(channels));
    size_t at = 0;
    while (at < samples.size()) {
        // `want` counts floats over all channels while `got` counts frames. In stereo a full block
        // asks for 8192 floats and gets at most 4096 frames, which `count` turns back into 8192.
        const int want = static_cast<int>(std::min(block.size(), samples.size() - at));
        const int got = stb_vorbis_get_samples_float_interleaved(v, channels, block.data(), want);
        // Zero means the stream has ended; without the break a short stream would loop forever.
        if (got <= 0) break;
        const long count = static_cast<long>(got) * channels;
        std::transform(block.begin(), block.begin() + count,
                       samples.begin() + static_cast<long>(at), toPcm16);
        at += static_cast<size_t>(count);
    }
    stb_vorbis_close(v);
    return true;
}

std::shared_ptr<AudioClip> decodeAudio(std::span<const uint8_t> bytes, std::string name,
                                       std::string& error) {
    // The size test keeps the compare inside the bytes. A RIFF file of another type gets past this
    // choice and is refused by decodeWav.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return decodeOggVorbis(bytes, std::move(name), error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        return decodeWav(bytes, std::move(name), error);
    error = "neither a WAV nor an Ogg Vorbis file";
    return nullptr;
}

}  // namespace eng
