/*
 * Finds shipped files by a checked relative path and reads them whole. Each load goes through
 * locate(), which refuses bad paths and then tries the roots in order. A missing file gives
 * nothing without a log line, while a refused path or an unreadable file is logged.
 */
#include "engine/platform/resources.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/platform/storage_paths.h"

namespace fs = std::filesystem;

namespace eng {

std::vector<std::string> Resources::roots() {
    const Engine& engine = Engine::current();
    return {engine.contentPath("resources"), engine.contentPath("generated/resources")};
}

namespace {

// The file `parts` name below `root`, or the one file of that stem when no extension is given.
std::optional<std::string> findBelow(const fs::path& root, const std::vector<std::string>& parts,
                                     std::string_view path) {
    fs::path file = root;
    for (auto& p : parts) file /= p;
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) return file.string();
    // A name with an extension must match exactly. Any dot after the first character counts, so
    // "v1.2" does not find "v1.2.txt".
    if (file.has_extension()) return std::nullopt;
    // Sorted, so the choice is stable.
    std::vector<fs::path> found;
    // With the error code passed in, a folder that is missing gives an empty range instead of an
    // exception.
    for (auto& entry : fs::directory_iterator(file.parent_path(), ec))
        if (entry.is_regular_file(ec) && entry.path().stem() == file.filename())
            found.push_back(entry.path());
    if (found.empty()) return std::nullopt;
    std::sort(found.begin(), found.end());
    if (found.size() > 1)
        log::warning("resources: '" + std::string(path) + "' names several files; using " +
                     found[0].string());
    return found[0].string();
}

}  // namespace

std::optional<std::string> Resources::locate(std::string_view path) {
    auto parts = safeRelativeParts(path);
    // The list is empty for paths such as "." or "./", which would name the root folder itself.
    if (!parts || parts->empty()) {
        log::warning("resources: refused path '" + std::string(path) + "'");
        return std::nullopt;
    }
    // The first root with a match wins, even when it matches by stem only: "a" takes the authored
    // "a.txt" before a generated file named exactly "a".
    for (const std::string& root : roots())
        if (auto file = findBelow(root, *parts, path)) return file;
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::loadBytes(std::string_view path) {
    auto file = locate(path);
    if (!file) return std::nullopt;
    std::string bytes, why;
    if (!readFile(*file, bytes, kContentFileLimit, &why)) {
        log::warning("resources: cannot read " + *file + ": " + why);
        return std::nullopt;
    }
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    auto bytes = loadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Resources::exists(std::string_view path) {
    return locate(path).has_value();
}

}  // namespace eng
