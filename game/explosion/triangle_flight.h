#pragma once
// One frame of the visual explosion, over the piece mesh's own arrays (six vertices per
// triangle: the front face, then the back face that mirrors it).
#include <span>

#include <glm/glm.hpp>

namespace qv {

struct TriangleFlight {
    std::span<glm::vec3> vertices;
    std::span<glm::vec3> normals;    // empty: the mesh has none
    std::span<glm::vec4> tangents;   // empty: the mesh has none
    std::span<glm::vec3> centroids;  // current centre per triangle
    std::span<const glm::vec3> directions;  // unit flight direction per triangle
    std::span<const glm::vec3> axes;        // unit spin axis per triangle
    std::span<const float> speeds;          // units per second
    std::span<const float> spins;           // degrees per second
};

// Moves each triangle's centre by direction x speed x dt + `gravityStep`, turns its front face
// by dt x spin degrees about its axis around the centre (tangent w becomes +-0), and writes the
// back face as the front's mirror: the same result as turning the fronts and then calling
// setBackTriangleVertices, in one pass over the arrays.
void flyTriangles(const TriangleFlight& flight, float dt, const glm::vec3& gravityStep);

}  // namespace qv
