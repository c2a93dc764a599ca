/*
 * Reads and rewrites the redirect script's reply by plain text replacement, without parsing it as
 * a URL.
 */
#include "promo/redirect_link.h"

namespace qv {

namespace {

std::string replaceAll(std::string_view text, std::string_view what, std::string_view with) {
    std::string out;
    size_t at = 0;
    for (size_t hit; (hit = text.find(what, at)) != std::string_view::npos; at = hit + what.size())
        out.append(text.substr(at, hit - at)).append(with);
    return out.append(text.substr(at));
}

// Trailing line ends and blanks only: a server's reply usually ends in a line feed.
std::string_view trimTrailingBlanks(std::string_view text) {
    size_t end = text.find_last_not_of("\r\n \t");
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace

std::optional<std::string> readRedirectLink(std::string_view reply) {
    std::string_view link = trimTrailingBlanks(reply);
    if (link.empty()) return std::nullopt;
    return std::string(link);
}

std::string storeFormOfLink(std::string_view link) {
    return replaceAll(link, "/?", "?");
}

std::string storeQueryOfLink(std::string_view link) {
    return replaceAll(link, "market://details/?", "");
}

}  // namespace qv
