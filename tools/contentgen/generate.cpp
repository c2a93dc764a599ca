#include "generate.h"

namespace contentgen {

int generateAll(OutputFiles& out) {
    writeSurfaceTextures(out);
    writeUiPictures(out);
    writeEggMeshes(out);
    writeToys(out);
    writeEffectSounds(out);
    writeMusic(out);
    writeGameData(out);
    writeContactSheets(out);
    writeShippedResources(out);
    return out.failures();
}

}  // namespace contentgen
