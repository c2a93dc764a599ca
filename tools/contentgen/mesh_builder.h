#pragma once
// Triangle meshes assembled from simple solids, in the engine's mesh model: positions,
// normals, texture coordinates, vertex colours and sub-meshes of index lists. Front faces
// wind clockwise seen from outside (left-handed space), so cross(b - a, c - a) points out.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "image.h"

namespace contentgen {

struct MeshData {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Rgba> colours;
    std::vector<std::vector<uint32_t>> subMeshes{{}};

    size_t triangleCount() const;
    // Appends another mesh's geometry into sub-mesh `subMesh`.
    void append(const MeshData& other, int subMesh = 0);
};

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name);

    // Solids take their placement as centre/ends, size and an optional rotation.
    void ellipsoid(glm::vec3 centre, glm::vec3 radii, const Rgba& colour,
                   glm::quat rot = {1, 0, 0, 0}, int segments = 0,
                   int rings = 0);  // 0: detail by size
    void sphere(glm::vec3 centre, float r, const Rgba& colour) {
        ellipsoid(centre, glm::vec3(r), colour);
    }
    void box(glm::vec3 centre, glm::vec3 half, const Rgba& colour, glm::quat rot = {1, 0, 0, 0});
    // From `a` to `b` with end radii; a radius of 0 makes a cone. Ends are capped.
    void cylinder(glm::vec3 a, glm::vec3 b, float ra, float rb, const Rgba& colour,
                  int segments = 14);
    // A tube with round ends (ellipsoid-capped cylinder), for limbs and tails.
    void capsule(glm::vec3 a, glm::vec3 b, float r, const Rgba& colour);

    // Raw triangle with per-vertex data; the winding is fixed from the given normals.
    void triangle(const glm::vec3 p[3], const glm::vec3 n[3], const glm::vec2 uv[3],
                  const Rgba& colour);
    uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv, const Rgba& colour);
    // Indices of one triangle, swapped if needed so it faces along `outward`; zero-area ones are
    // dropped.
    void face(uint32_t a, uint32_t b, uint32_t c, glm::vec3 outward);
    void setSubMesh(int index);

    MeshData& mesh() { return mesh_; }
    MeshData take() { return std::move(mesh_); }

private:
    MeshData mesh_;
    int subMesh_ = 0;
};

// Every distinct vertex colour becomes a swatch of a small palette picture, and each vertex's
// texture coordinate points into its swatch, so textured materials show the same colours.
Image paletteTexture(MeshData& mesh);

// The engine's compact mesh file (engine/render/mesh_binary.h): name, vertices, normals, uv,
// colours and sub-meshes.
std::string meshFileBytes(const MeshData& mesh);

}  // namespace contentgen
