#pragma once
// The 54 toys of the album: families by number, their models built from simple solids (y up,
// facing -z, standing on y = 0, about 10 units tall) and their album page.
#include <string>

#include "mesh_builder.h"

namespace contentgen {

inline constexpr int kToyCount = 54;

enum class Family { Cat, Human, Horse, TRex, Dinosaur, Dog };

Family toyFamily(int number);           // 1..54; 49-54 alternate dog and cat
const char* familyName(Family family);  // "cat", "human", ...
std::string albumPage(int number);      // the album page scene that shows the toy
Rgba familyColour(Family family);       // background of album pictures and pages

MeshData toyMesh(int number);

}  // namespace contentgen
