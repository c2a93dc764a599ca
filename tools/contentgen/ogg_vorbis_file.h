#pragma once
// Sounds as the game ships them: Ogg Vorbis files, through libvorbisenc.
#include <cstdint>
#include <vector>

#include "synth.h"

namespace contentgen {

// The file's bytes, at a variable bit rate (quality 0.3, about 48 kbit/s a channel); the same
// sound always gives the same bytes. Samples are clamped to -1..1 first. Empty when the encoder
// refuses the sound's shape.
std::vector<uint8_t> oggVorbisBytes(const Sound& sound);

}  // namespace contentgen
