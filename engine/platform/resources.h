#pragma once
// Resources that ship with the app, under <content>/resources. Paths are relative and use "/";
// a path without an extension also finds the one file of that name with an extension
// ("QVPversion" finds "QVPversion.txt"). Absolute paths and ".." are refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct Resources {
    static std::optional<std::string> loadText(std::string_view path);
    static std::optional<std::vector<uint8_t>> loadBytes(std::string_view path);
    static bool exists(std::string_view path);
    // The resources folder of the running engine.
    static std::string root();
    // The file a path names, or nothing when it is refused or missing.
    static std::optional<std::string> locate(std::string_view path);
};

}  // namespace eng
