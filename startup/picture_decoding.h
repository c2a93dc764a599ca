#pragma once
// Pictures from outside (the ad server, the media cache) made into textures.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/render/texture.h"

namespace qv {

// Null when the bytes are not a PNG or JPEG picture of a usable size.
std::shared_ptr<eng::Texture> decodePicture(std::span<const uint8_t> bytes);

}  // namespace qv
