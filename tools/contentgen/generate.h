#pragma once
// The content generator: every picture, mesh, animation, sound and data file of the game,
// written deterministically below one output folder (the build's "generated" folder).
#include <cstddef>

#include "output_files.h"

namespace contentgen {

void writeSurfaceTextures(OutputFiles& out);  // textures/egg_skin_NN.png, textures/foil_NN.png
void writeUiPictures(OutputFiles& out);       // ui/...
void writeEggMeshes(OutputFiles& out);        // meshes/egg_*.mesh, meshes/capsule_*.mesh
void writeSpeedTestMesh(OutputFiles& out);    // meshes/exploding_object.mesh
void writeToys(OutputFiles& out);           // meshes/toy_NN.mesh, album/, animations/, sounds/toys/
void writeEffectSounds(OutputFiles& out);   // sounds/*.ogg
void writeMusic(OutputFiles& out);          // music/*.ogg
void writeGameData(OutputFiles& out);       // data/*.json
void writeContactSheets(OutputFiles& out);  // review/*.png
// adserver/<kind>/<file>: every picture the local ad server serves.
void writeServerPictures(OutputFiles& out);
// resources/_QuorvelBasic/{pp,it,as,sh}/: the promoted apps' pictures for the first
// kShippedApps apps of the ad server's catalogue.
constexpr size_t kShippedApps = 2;
void writeShippedResources(OutputFiles& out);

// Everything; answers the number of files that could not be written.
int generateAll(OutputFiles& out);

}  // namespace contentgen
