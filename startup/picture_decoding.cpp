/*
 * Loads the bytes into a new texture and turns empty, undecodable or zero-sized input alike into
 * null.
 */
#include "startup/picture_decoding.h"

namespace qv {

std::shared_ptr<eng::Texture> decodePicture(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    auto picture = std::make_shared<eng::Texture>();
    if (!picture->loadImage(bytes) || picture->width() <= 0 || picture->height() <= 0)
        return nullptr;
    return picture;
}

}  // namespace qv
