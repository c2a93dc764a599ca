/*
 * Builds content file paths, choosing the folder by prefix and refusing names that leave it.
 */
#include "engine/core/content_path.h"

#include <filesystem>

namespace eng {

namespace {
// True when `relative` names a place inside the folder it is taken under.
bool staysInside(std::string_view relative) {
    const std::filesystem::path path{std::string(relative)};
    if (path.has_root_path()) return false;
    int depth = 0;
    // Normalising folds inner steps: "a/../b" becomes "b" and passes, while "a/../../b" becomes
    // "../b" and takes depth to -1.
    for (const auto& part : path.lexically_normal()) {
        if (part == "..")
            --depth;
        else if (part != "." && !part.empty())
            ++depth;
        if (depth < 0) return false;
    }
    return true;
}
}  // namespace

std::string contentFilePath(const std::string& contentDir, const std::string& generatedDir,
                            std::string_view relative) {
    constexpr std::string_view generated = "generated/";
    const bool isGenerated = relative.substr(0, generated.size()) == generated;
    // The prefix comes off before the check; otherwise "generated/../x" would normalise to "x" and
    // pass while leaving the generated folder.
    const std::string_view inside = isGenerated ? relative.substr(generated.size()) : relative;
    if (!staysInside(inside)) return {};
    return (isGenerated ? generatedDir : contentDir) + "/" + std::string(inside);
}

}  // namespace eng
