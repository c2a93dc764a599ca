/*
 * Trims the text, takes off one sign, insists on digits alone and then converts with clamping, so
 * " -30\n" gives -30.
 */
#include "ads/seconds_reply.h"

#include <charconv>
#include <limits>

namespace qv {

int32_t readSeconds(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return 0;
    text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign reads as 0, and a second sign, as in "--5", fails the digit check below.
    if (text.empty()) return 0;
    for (char c : text)
        if (c < '0' || c > '9') return 0;

    // Digits only from here: read as unsigned with room for the clamp, which from_chars reports
    // as out of range.
    uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    constexpr uint64_t kMax = std::numeric_limits<int32_t>::max();
    // kMax + 1 is 2147483648, the magnitude of the lowest int32_t: with a minus it fits exactly,
    // without one it is clamped to 2147483647.
    if (ec == std::errc::result_out_of_range || magnitude > kMax + 1)
        return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    if (!negative)
        return magnitude > kMax ? std::numeric_limits<int32_t>::max()
                                : static_cast<int32_t>(magnitude);
    // Negated in 64 bits, because 2147483648 does not fit a positive int32_t.
    return static_cast<int32_t>(-static_cast<int64_t>(magnitude));
}

}  // namespace qv
