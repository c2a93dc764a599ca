#pragma once
// Album pictures: the toy's model rendered over a soft round background.
#include "image.h"

namespace contentgen {

inline constexpr int kAlbumPictureSize = 256;

// The toy's model rendered for its album pictures (made once, used for both below).
Image albumToy(int number);
Image albumPicture(int number, const Image& toy);
// The same toy as a flat shape, standing for a toy of its page not yet collected.
Image albumSilhouette(const Image& toy);

}  // namespace contentgen
