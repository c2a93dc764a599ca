#pragma once
// The fuzz targets: each reads one input of outside data the way the runtime or the player reads
// it. libFuzzer runs them (fuzz/, `make fuzz`); the normal test binary replays their checked-in
// seed corpora (tests/fuzz/corpus/<name>/), so a seed that once crashed stays fixed.
#include <cstddef>
#include <cstdint>
#include <span>

namespace qvfuzz {

using Target = int (*)(const uint8_t* data, size_t size);

struct NamedTarget {
    const char* name;  // also the corpus folder's name
    Target run;
};

int script(const uint8_t* data, size_t size);       // player script lines
int sceneFile(const uint8_t* data, size_t size);    // scene and template files
int contentFile(const uint8_t* data, size_t size);  // mesh, clip, controller, material (first byte)
int deviceProfile(const uint8_t* data, size_t size);  // device profile JSON
int serverConfig(const uint8_t* data, size_t size);   // the local ad server's configuration
int picture(const uint8_t* data, size_t size);        // picture bytes from outside
int audio(const uint8_t* data, size_t size);          // sound files (WAV, Ogg Vorbis)
int replyGrammar(const uint8_t* data,
                 size_t size);  // ad server replies (first byte picks the grammar)
int houseList(const uint8_t* data, size_t size);  // the house interstitial's "§" list

std::span<const NamedTarget> targets();

}  // namespace qvfuzz
