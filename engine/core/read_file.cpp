#include "engine/core/read_file.h"

#include <filesystem>
#include <fstream>

namespace eng {

bool readFile(const std::string& path, std::string& out) {
    // Only regular files have a size: a folder or a device is refused before it is opened.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.resize(static_cast<size_t>(size));
    return static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(size)));
}

}  // namespace eng
