#pragma once
// Background music made in code: a cheerful melody over chords, bass and simple drums, as
// stereo loops that join without a gap (note tails wrap to the start).
#include <string>
#include <vector>

#include "synth.h"

namespace contentgen {

struct MusicTrack {
    std::string name;  // file name without extension
    Sound sound;
};

std::vector<MusicTrack> musicTracks();

}  // namespace contentgen
