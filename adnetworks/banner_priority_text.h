#pragma once
// The ads manager's priority text, "a1=7&a2=1&...": provider codes in the order of the pieces.
// Pieces with an empty name are skipped; a value that is not a decimal integer is skipped too
// (the text is set from outside the manager), so the result holds only codes that were read.
#include <string_view>
#include <vector>

namespace qv {

inline constexpr std::string_view kDefaultBannerPriorityText = "a1=7&a2=1&a3=2&a4=3&a5=4&a6=5&a7=6";

std::vector<int> parseBannerPriorityText(std::string_view text);

}  // namespace qv
