#include "picture_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "source_paths.h"

namespace adserver {

namespace fs = std::filesystem;

std::string defaultPictureFolder() {
    return QV_ADSERVER_PICTURES_DIR;
}

bool PictureFiles::open(const std::string& folder, std::string* error) {
    files_.clear();
    std::error_code ec;
    fs::directory_iterator kinds(folder, ec);
    if (ec) {
        if (error) *error = "cannot read the picture folder " + folder + ": " + ec.message();
        return false;
    }
    // Links are not followed: every file served lies inside the folder.
    for (const fs::directory_entry& kind : kinds) {
        if (!kind.is_directory(ec) || kind.is_symlink(ec)) continue;
        // With ec given, a kind folder that cannot be opened yields no entries and the others are
        // still indexed.
        for (const fs::directory_entry& file : fs::directory_iterator(kind.path(), ec)) {
            if (file.is_symlink(ec) || !file.is_regular_file(ec)) continue;
            files_[kind.path().filename().string() + "/" + file.path().filename().string()] =
                file.path().string();
        }
    }
    return true;
}

std::optional<std::string> PictureFiles::read(const std::string& key) const {
    const auto it = files_.find(key);
    if (it == files_.end()) return std::nullopt;
    std::ifstream in(it->second, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Fails when the file has gone since open().
    if (!in) return std::nullopt;
    return std::move(bytes).str();
}

}  // namespace adserver
