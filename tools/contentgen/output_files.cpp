/*
 * Each write follows one path: prepare() creates the parent folders, the content goes out, and
 * done() counts the result and reports a failure, so a call moves exactly one counter by one.
 */
#include "output_files.h"

#include <cstdio>
#include <fstream>

#include "ogg_vorbis_file.h"

namespace contentgen {

std::filesystem::path OutputFiles::prepare(const std::string& relative) {
    std::filesystem::path path = root_ / relative;
    std::error_code ec;
    // An error here is not reported by itself; it shows when the file cannot be opened.
    std::filesystem::create_directories(path.parent_path(), ec);
    return path;
}

bool OutputFiles::done(bool ok, const std::string& relative) {
    if (ok) {
        ++written_;
    } else {
        ++failures_;
        std::fprintf(stderr, "contentgen: cannot write %s\n", (root_ / relative).c_str());
    }
    return ok;
}

bool OutputFiles::text(const std::string& relative, std::string_view content) {
    // Binary mode keeps line ends as given.
    std::ofstream out(prepare(relative), std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return done(static_cast<bool>(out), relative);
}

bool OutputFiles::bytes(const std::string& relative, std::span<const uint8_t> content) {
    std::ofstream out(prepare(relative), std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
    return done(static_cast<bool>(out), relative);
}

bool OutputFiles::png(const std::string& relative, const Image& img) {
    return done(savePng(img, prepare(relative).string()), relative);
}

bool OutputFiles::sound(const std::string& relative, const Sound& sound) {
    const std::vector<uint8_t> encoded = oggVorbisBytes(sound);
    // Leaves no empty file behind, and counts once since bytes() is not reached.
    if (encoded.empty()) return done(false, relative);
    return bytes(relative, encoded);
}

// Longer numbers are not cut: 123 -> "123".
std::string twoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace contentgen
