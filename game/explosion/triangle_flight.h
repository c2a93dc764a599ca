#pragma once
// One frame of the visual explosion, over the piece mesh's own arrays (six vertices per
// triangle: the front face, then the back face that mirrors it).
#include <span>

#include <glm/glm.hpp>

namespace qv {

struct TriangleFlight {
    std::span<glm::vec3> vertices;
    std::span<glm::vec3> normals;           // empty: the mesh has none
    std::span<glm::vec4> tangents;          // empty: the mesh has none
    std::span<glm::vec3> centroids;         // current centre per triangle
    std::span<const glm::vec3> directions;  // unit flight direction per triangle
    std::span<const glm::vec3> axes;        // unit spin axis per triangle
    std::span<const float> speeds;          // units per second
    std::span<const float> spins;           // degrees per second
};

// Moves each triangle's centre by direction x speed x dt + `gravityStep`, turns its front face
// by dt x spin degrees about its axis around the centre (tangent w becomes +-0), and writes the
// back face as the front's mirror: the same result as turning the fronts and then calling
// setBackTriangleVertices, in one pass over the arrays, on the fastest path this CPU has.
void flyTriangles(const TriangleFlight& flight, float dt, const glm::vec3& gravityStep);

// The builds of the frame: SSE2, four triangles a block, runs on every x86-64 CPU; AVX2 + FMA,
// eight a block, where the CPU has both (the last triangles of a count that is not a multiple
// of eight take the SSE2 path).
enum class FlightPath { Sse2, Avx2Fma };
FlightPath fastestFlightPath();
// `path` must be one this CPU runs (Sse2, or fastestFlightPath()); a faster one falls back to SSE2.
void flyTriangles(const TriangleFlight& flight, float dt, const glm::vec3& gravityStep,
                  FlightPath path);

}  // namespace qv
