/*
 * Turns the ad script's text reply into an address and a file name, and filters cached file names
 * by orientation, using nothing but the strings passed in.
 */
#include "startup/pre_ad_address.h"

namespace qv {

namespace {

bool has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

std::optional<PreAdAddress> readPreAdAddress(std::string_view reply) {
    if (!has(reply, "http:/") && !has(reply, "https:/")) return std::nullopt;
    PreAdAddress a;
    for (char c : reply)
        if (c != '\n') a.url += c;
    // A reply written on another system may end its line with CR and blanks as well.
    while (!a.url.empty() && (a.url.back() == '\r' || a.url.back() == ' ' || a.url.back() == '\t'))
        a.url.pop_back();
    a.fileName = a.url.substr(a.url.rfind('/') + 1);
    return a;
}

std::string pictureNameOf(std::string_view fileName) {
    if (fileName.ends_with(".jpg")) fileName.remove_suffix(4);
    return std::string(fileName);
}

std::vector<std::string> cachedPreAdCandidates(const std::vector<std::string>& names,
                                               std::string_view adType) {
    constexpr size_t kMost = 1001;
    std::vector<std::string> out;
    for (const std::string& name : names) {
        if (out.size() >= kMost) break;
        if (!has(name, "com.") || !has(name, ".jpg")) continue;
        const bool landscape = has(name, "_landscape");
        if ((adType == "l" && !landscape) || (adType == "p" && landscape)) continue;
        out.push_back(name);
    }
    return out;
}

}  // namespace qv
