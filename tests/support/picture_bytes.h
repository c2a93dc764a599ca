#pragma once
// Picture bytes for decoder tests: real PNG and JPEG files, and the same files with their header
// rewritten (a claimed size, an inserted empty chunk), as a hostile server would send them.
#include <stb/stb_image_write.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace eng::test {

inline uint32_t pngCrc(const uint8_t* data, size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

inline void putBig32(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v >> 24);
    at[1] = static_cast<uint8_t>(v >> 16);
    at[2] = static_cast<uint8_t>(v >> 8);
    at[3] = static_cast<uint8_t>(v);
}

// The PNG with its header claiming width x height (checksum mended, pixel data unchanged).
inline std::vector<uint8_t> pngWithSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    putBig32(&png[16], width);
    putBig32(&png[20], height);
    putBig32(&png[29], pngCrc(&png[12], 17));
    return png;
}

// The PNG with a zero-length chunk of `type` placed before its first image data chunk.
inline std::vector<uint8_t> pngWithEmptyChunk(const std::vector<uint8_t>& png,
                                              std::string_view type) {
    std::vector<uint8_t> chunk(12, 0);
    std::copy(type.begin(), type.end(), chunk.begin() + 4);
    putBig32(&chunk[8], pngCrc(&chunk[4], 4));
    std::vector<uint8_t> out = png;
    out.insert(out.begin() + 33, chunk.begin(),
               chunk.end());  // after the signature and header chunk
    return out;
}

inline std::vector<uint8_t> jpegOf(const Texture& t) {
    std::vector<uint8_t> out;
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data),
                      static_cast<uint8_t*>(data) + size);
    };
    std::vector<Color32> rows = t.getPixels32();
    const auto* last =
        reinterpret_cast<const uint8_t*>(&rows[static_cast<size_t>(t.height() - 1) * t.width()]);
    // Rows top first, as files hold them.
    std::vector<uint8_t> top;
    for (int y = 0; y < t.height(); ++y)
        top.insert(top.end(), last - y * t.width() * 4, last - y * t.width() * 4 + t.width() * 4);
    stbi_write_jpg_to_func(sink, &out, t.width(), t.height(), 4, top.data(), 95);
    return out;
}

// The JPEG with its frame header claiming width x height.
inline std::vector<uint8_t> jpegWithSize(std::vector<uint8_t> jpeg, uint16_t width,
                                         uint16_t height) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    return jpeg;
}

}  // namespace eng::test
