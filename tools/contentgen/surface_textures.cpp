/*
 * Draws each egg skin and foil design and writes it as a PNG, numbered from zero.
 */
#include "generate.h"
#include "textures.h"

namespace contentgen {

void writeSurfaceTextures(OutputFiles& out) {
    for (int i = 0; i < kEggSkinCount; ++i)
        out.png("textures/egg_skin_" + twoDigits(i) + ".png", eggSkin(i));
    for (int i = 0; i < kFoilCount; ++i)
        out.png("textures/foil_" + twoDigits(i) + ".png", foilDesign(i));
}

}  // namespace contentgen
