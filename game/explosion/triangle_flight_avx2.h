#pragma once
// The AVX2 + FMA build of the flight, eight triangles per block. Only the dispatcher in
// triangle_flight.cpp calls it, and only on a CPU that has both extensions.
#include <cstddef>

namespace qv {

// The arrays as plain floats, read as rows of 18 (vec3) or 24 (vec4) per triangle, so that the
// AVX2 file needs no other header whose inline code it might build for AVX2.
struct FlightBlocks {
    float* vertices;   // 18 floats per triangle
    float* normals;    // 18 floats per triangle; null: the mesh has none
    float* tangents;   // 24 floats per triangle; null: the mesh has none
    float* centroids;  // 3 floats per triangle
    const float* directions;
    const float* axes;
    const float* speeds;
    const float* spins;
    size_t blocks;  // triangles / 8
};

void flyBlocksAvx2(const FlightBlocks& f, float dt, float gravityX, float gravityY, float gravityZ);

}  // namespace qv
