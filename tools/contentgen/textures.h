#pragma once
// Surface pictures of the eggs: the 25 egg skins and the metallic foil designs.
#include "image.h"

namespace contentgen {

inline constexpr int kEggSkinCount = 25;
inline constexpr int kFoilCount = 8;
inline constexpr int kSurfaceSize = 512;

// Wraps around the egg: joins without a seam from the right edge back to the left.
Image eggSkin(int index);
// Opaque where the foil halves map it (so scratching starts there from no coverage), clear
// outside.
Image foilDesign(int index);

}  // namespace contentgen
