#pragma once
// Server replies end as the server's script wrote them: with "\n", "\r\n", spaces or tabs. Every
// reader of a reply that is one value (a link, a name, a number) trims it with this one helper.
#include <string_view>

namespace qv {

// `text` without its trailing CR, LF, spaces and tabs.
inline std::string_view trimReplyEnd(std::string_view text) {
    const size_t end = text.find_last_not_of("\r\n \t");
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace qv
