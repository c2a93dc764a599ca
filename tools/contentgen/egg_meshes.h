#pragma once
// The chocolate egg (whole and its two shell halves), the foil wrapping halves and the toy
// capsule (whole and its two halves). Long axis along +z (top at +z), so the play scene's
// display pose of Euler (-90, 160, 0) stands them upright; centred at the origin.
#include "mesh_builder.h"

namespace contentgen {

inline constexpr float kEggRadius = 14.5f;     // at the widest
inline constexpr float kEggHalfLength = 20.f;  // centre to tip
inline constexpr float kCapsuleRadius = 8.f;
inline constexpr float kCapsuleHalfLength = 13.f;
inline constexpr float kFoilScale = 1.025f;  // the foil sits just outside the shell
inline constexpr int kFoilRows = 40;

// Sub-mesh 0 takes the egg skin (texture coordinates wrap once around the egg); the halves'
// sub-mesh 1 is the chocolate of the inside and of the cut.
MeshData eggWhole();
MeshData eggShellHalf(bool right);
// Each half maps the foil picture once, laid out so that equal texture areas cover equal surface
// areas: rows climb with the surface and each spans, centred, a share of the width that follows
// the egg's girth there. The texture outside the rows maps to no surface.
MeshData foilHalf(bool right);
// The share of the texture's width that the foil row at v (0 bottom tip, 1 top tip) spans.
float foilRowWidth(float v);
// The whole capsule: sub-mesh 0 the top half, 1 the bottom half; vertex colours.
MeshData capsuleWhole();
MeshData capsuleHalf(bool top);

}  // namespace contentgen
