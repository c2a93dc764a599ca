/*
 * Splits slash-separated paths into checked parts and joins device paths below a storage root.
 * Both public functions use the same splitter and so refuse the same pieces, but one takes only
 * relative paths and the other only absolute ones.
 */
#include "engine/platform/storage_paths.h"

#include "engine/core/log.h"

namespace eng {

namespace {

std::optional<std::vector<std::string>> splitChecked(std::string_view path) {
    std::vector<std::string> parts;
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
        return std::nullopt;
    size_t start = 0;
    // The "<=" lets the piece after the last slash have its turn, even when empty: "/a//b/" is cut
    // into "", "a", "", "b", "" and keeps a and b.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        // Only a whole ".." part is refused; a name such as "a..b" passes.
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::optional<std::vector<std::string>> safeRelativeParts(std::string_view path) {
    if (path.empty() || path.front() == '/') return std::nullopt;
    return splitChecked(path);
}

std::string mapUnderRoot(const std::string& root, std::string_view devicePath) {
    if (root.empty()) {
        log::warning("device: no storage root (no data folder); path '" + std::string(devicePath) +
                     "' refused");
        return {};
    }
    auto parts = devicePath.starts_with('/') ? splitChecked(devicePath) : std::nullopt;
    if (!parts) {
        log::warning("device: refused storage path '" + std::string(devicePath) +
                     "' (absolute paths without '..' only)");
        return {};
    }
    std::string out = root;
    // With root "/r", "/x/./y" gives "/r/x/y" and "/" gives the root itself.
    for (auto& p : *parts) out += "/" + p;
    return out;
}

}  // namespace eng
