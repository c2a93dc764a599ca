/*
 * Runs the writers one after another on a single OutputFiles and returns its failure count; the
 * contact sheets need their pictures written before them.
 */
#include "generate.h"

#include "prank_content.h"

namespace contentgen {

int generateAll(OutputFiles& out) {
    writeSurfaceTextures(out);
    writeUiPictures(out);
    writeEggMeshes(out);
    writeSpeedTestMesh(out);
    writeToys(out);
    writeEffectSounds(out);
    writeMusic(out);
    writeGameData(out);
    writePrankContent(out);
    writeContactSheets(out);
    writeServerPictures(out);
    writeShippedResources(out);
    return out.failures();
}

}  // namespace contentgen
