#pragma once
// Resources that ship with the app: the authored ones under <content>/resources, then the ones
// the content generator makes under <generated>/resources. Paths are relative and use "/"; a
// path without an extension also finds the one file of that name with an extension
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
    // The resources folders of the running engine, in the order they are searched.
    static std::vector<std::string> roots();
    // The file a path names, or nothing when it is refused or missing.
    static std::optional<std::string> locate(std::string_view path);
};

}  // namespace eng
