/*
 * Reads a cached file within the size limit and answers nullopt on failure.
 */
#include "services/cached_file.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/core/read_file.h"

namespace qv {

std::optional<std::string> readCachedFile(const std::string& path, std::string_view owner) {
    namespace fs = std::filesystem;
    std::string bytes;
    std::string why;
    if (eng::readFile(path, bytes, kCachedFileLimit, &why)) return bytes;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link is warned about too, while a
    // missing file stays silent.
    if (fs::exists(fs::symlink_status(path, ec)))
        eng::log::warning(std::string(owner) + ": the cached file " +
                          eng::log::outside(fs::path(path).filename().string()) +
                          " is not read: " + why);
    return std::nullopt;
}

}  // namespace qv
