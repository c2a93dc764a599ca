#pragma once
// Decoders from file bytes to clips. Malformed input answers null and an error text; nothing
// reads past the given bytes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

// RIFF WAVE: PCM 8, 16, 24 and 32-bit integers, 32 and 64-bit floats (also in the extensible
// format), 1 to 8 channels; kept as 16-bit, rounded to the nearest step.
std::shared_ptr<AudioClip> decodeWav(std::span<const uint8_t> bytes, std::string name,
                                     std::string& error);
// Ogg Vorbis through stb_vorbis: the header and the stated length are read and checked, and the
// clip keeps the bytes (compressed; see AudioClip::decodeSamples and AudioStream).
std::shared_ptr<AudioClip> decodeOggVorbis(std::span<const uint8_t> bytes, std::string name,
                                           std::string& error);
// The samples of an Ogg Vorbis stream, exactly `frames` of `channels` each: frames past the
// stream's end are silence, frames past `frames` are dropped. False with the reason when the
// bytes do not open as a stream of that channel count.
bool decodeVorbisSamples(std::span<const uint8_t> bytes, int channels, int64_t frames,
                         std::vector<int16_t>& samples, std::string& error);
// Picks the decoder by the file's magic bytes.
std::shared_ptr<AudioClip> decodeAudio(std::span<const uint8_t> bytes, std::string name,
                                       std::string& error);

}  // namespace eng
