#pragma once
// Reads a whole file into memory in one piece of exactly its size, so that a big picture or
// sound being loaded takes no more memory than its bytes.
#include <string>

namespace eng {

// False when the path is not a regular file or cannot be read whole; `out` is then
// unspecified.
bool readFile(const std::string& path, std::string& out);

}  // namespace eng
