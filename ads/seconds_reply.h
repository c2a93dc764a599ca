#pragma once
// The ad server's number-of-seconds grammar (the pause after a played ad, the pause in a
// priority list's first entry): a decimal integer with white space around it and an optional
// leading sign. Never throws.
#include <cstdint>
#include <string_view>

namespace qv {

// The number, or 0 when the text does not read as one ("", "none", "5s", "1.5"). A number past
// the 32-bit range is clamped to its nearest end.
int32_t readSeconds(std::string_view text);

}  // namespace qv
