#pragma once
// Reads a whole file into memory in one piece of exactly its size, so that a big picture or
// sound being loaded takes no more memory than its bytes. Every file is read up to a stated
// size and refused beyond it, so that a wrong path (a device, an endless pipe, a huge file)
// ends in a clear line instead of filling the memory.
#include <cstddef>
#include <string>

namespace eng {

// The sizes of the local files read whole: scripts, device profiles and ad configurations are
// small texts; a content file (a scene, a picture, a sound) may be a few megabytes.
inline constexpr size_t kLocalFileLimit = 1u << 20;
inline constexpr size_t kContentFileLimit = 64u << 20;

// False when the path cannot be read whole or holds more than `limit` bytes; `out` is then
// unspecified and `why`, when given, says which ("holds more than 1048576 bytes"). A regular
// file is read in one piece; anything else (a pipe, a device) up to the limit.
bool readFile(const std::string& path, std::string& out, size_t limit = kContentFileLimit,
              std::string* why = nullptr);

}  // namespace eng
