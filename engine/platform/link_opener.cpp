/*
 * Decides whether a link may be opened, and records and launches those that may. linkRefusal is
 * the whole policy and touches no state: it returns a reason, or an empty string for acceptance.
 * LinkOpener::open asks it first, and only an accepted link reaches the record and the launcher.
 */
#include "engine/platform/link_opener.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

namespace eng {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Schemes that run code, reach local files or start arbitrary components: never opened.
constexpr std::array<std::string_view, 8> kNeverSchemes{"file",    "javascript", "data",  "intent",
                                                        "content", "vbscript",   "about", "blob"};

}  // namespace

std::string linkRefusal(std::string_view url, std::string_view allowedScheme) {
    if (url.empty()) return "empty link";
    // unsigned char matters here: as negative signed values, UTF-8 bytes from 0x80 up would count
    // as control characters.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f || c == ' ') return "link holds control characters or spaces";
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "link has no scheme";
    std::string_view rawScheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(rawScheme[0])) ||
        !std::all_of(rawScheme.begin(), rawScheme.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '+' || c == '-' || c == '.';
        }))
        return "link has a malformed scheme";
    std::string scheme = lower(rawScheme);
    // Tested before allowedScheme, so a caller that names "file" still cannot open such a link.
    if (std::find(kNeverSchemes.begin(), kNeverSchemes.end(), scheme) != kNeverSchemes.end())
        return "scheme '" + scheme + "' is never opened";
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (!rest.starts_with("//") || rest.size() < 3 || rest[2] == '/')
            return "web link has no host";
        return {};
    }
    // Both sides are in lower case, so the caller's spelling of its scheme does not matter.
    if (scheme == "market" || (!allowedScheme.empty() && scheme == lower(allowedScheme))) {
        if (rest.empty()) return "link is empty after its scheme";
        return {};
    }
    return "scheme '" + scheme + "' is not allowed";
}

bool LinkOpener::open(std::string_view url, std::string_view allowedScheme) {
    if (std::string why = linkRefusal(url, allowedScheme); !why.empty()) {
        // The link itself may be hostile: log only its printable start.
        std::string shown;
        for (unsigned char c : url.substr(0, 80))
            shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
        log::warning("link: refused to open '" + shown + "': " + why);
        return false;
    }
    // Recorded whether or not launching is allowed; the true returned reports acceptance, not a
    // successful launch.
    opened_.emplace_back(url);
    log::info("link: opened " + std::string(url));
    if (mayLaunch_) launch(std::string(url));
    return true;
}

}  // namespace eng
