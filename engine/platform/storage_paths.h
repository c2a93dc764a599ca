#pragma once
// Checked path pieces: outside input never leaves the folder it is meant for.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The components of a relative path split at "/" (empty and "." parts dropped); nothing when the
// path is absolute, holds "..", a backslash or a NUL.
std::optional<std::vector<std::string>> safeRelativeParts(std::string_view path);

// Maps an absolute device path ("/storage/emulated/0/...") under `root`; empty when refused.
std::string mapUnderRoot(const std::string& root, std::string_view devicePath);

}  // namespace eng
