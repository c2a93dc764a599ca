/*
 * Reads the priority text piece by piece into a list of codes, keeping order and duplicates.
 */
#include "adnetworks/banner_priority_text.h"

#include <charconv>

namespace qv {

std::vector<int> parseBannerPriorityText(std::string_view text) {
    std::vector<int> codes;
    while (!text.empty()) {
        const size_t amp = text.find('&');
        const std::string_view piece = text.substr(0, amp);
        // Without a further "&" the rest becomes empty, which ends the loop.
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        const size_t eq = piece.find('=');
        if (eq == 0 || piece.empty()) continue;
        // The value is the text between the first "=" and the next one.
        std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : piece.substr(eq + 1);
        value = value.substr(0, value.find('='));
        int code = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), code);
        // The whole value has to be consumed, so "7x" is dropped, as is a number too large for
        // int. "-3" is read as a number and kept, so callers must handle codes below 1.
        if (ec == std::errc{} && end == value.data() + value.size() && !value.empty())
            codes.push_back(code);
    }
    return codes;
}

}  // namespace qv
