#pragma once
// Where a line of text may break, by the Unicode line-breaking rules (UAX #14) as ICU's break
// iterator applies them: after spaces, between ideographs, and inside runs of Thai, Lao, Khmer
// and Burmese at word boundaries found with ICU's dictionaries. ICU stays inside the .cpp.
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

// Byte offsets in `utf8` where a wrapped line may start, ascending, neither 0 nor the text's
// end. A malformed byte counts as one U+FFFD; without ICU's rules there are no breaks (logged).
std::vector<uint32_t> lineBreaks(std::string_view utf8);

}  // namespace eng
