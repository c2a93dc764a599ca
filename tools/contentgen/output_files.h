#pragma once
// Writing generated files below the output folder, creating folders on the way.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "image.h"
#include "synth.h"

namespace contentgen {

class OutputFiles {
public:
    explicit OutputFiles(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    // `relative` like "textures/egg_skin_03.png". False (with a message on stderr) on failure.
    bool text(const std::string& relative, std::string_view content);
    bool bytes(const std::string& relative, std::span<const uint8_t> content);
    bool png(const std::string& relative, const Image& img);
    // An Ogg Vorbis file: "sounds/pop.ogg".
    bool sound(const std::string& relative, const Sound& sound);
    int failures() const { return failures_; }
    int written() const { return written_; }

private:
    std::filesystem::path prepare(const std::string& relative);
    bool done(bool ok, const std::string& relative);
    std::filesystem::path root_;
    int failures_ = 0;
    int written_ = 0;
};

// Two-digit numbering used by every generated file name: 3 -> "03".
std::string twoDigits(int n);

}  // namespace contentgen
