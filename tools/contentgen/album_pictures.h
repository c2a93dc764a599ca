#pragma once
// Album pictures: the toy's model rendered over a soft round background.
#include "image.h"

namespace contentgen {

inline constexpr int kAlbumPictureSize = 256;

Image albumPicture(int number);
// The same toy as a flat shape, standing for a toy of its page not yet collected.
Image albumSilhouette(int number);

}  // namespace contentgen
