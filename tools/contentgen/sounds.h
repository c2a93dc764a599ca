#pragma once
// Synthesised sounds: each toy's voice (two calls and an album call) and the game's effects.
#include <string>
#include <vector>

#include "synth.h"

namespace contentgen {

inline constexpr int kToyVoiceCount = 2;

// Calls of the toy's family (meow, bark, chirpy babble, whinny, roar, honk) with the pitch,
// length and timbre varied per toy; variant 0 .. kToyVoiceCount - 1.
Sound toyVoice(int number, int variant);
// A short call followed by a sparkle, played when the album picture is tapped.
Sound albumVoice(int number);

struct NamedSound {
    std::string name;  // file name without extension
    Sound sound;
};
// scratch_1..3, foil_off, split, knock_1..4, pop, click_1, click_2, throw, album_marker,
// album_new_item, celebration.
std::vector<NamedSound> effectSounds();

}  // namespace contentgen
