#pragma once
// Cutting a mesh up for the triangle-scatter explosion: every triangle becomes six vertices
// (front c0, c1, c2, then the back face c2, c1, c0 with negated normals and tangents), with a
// centre and a unit flight direction. The result is immutable and shared, so that exploders of
// one mesh and their explosions read the same data.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/reflection.h"
#include "engine/render/mesh.h"

namespace qv {

using eng::Mesh;

enum class ExplosionType { Visual = 0, Physics = 1 };

// A prepared mesh holds at most this many vertices, six per source triangle.
constexpr int kMaxExplosionVertices = 65534;
constexpr int kMaxExplosionTriangles = kMaxExplosionVertices / 6;  // 10922

struct MeshExplosionPreparation {
    // Visual mode: the two-sided triangle mesh; null in physics mode.
    std::shared_ptr<Mesh> startMesh;
    std::vector<glm::vec3> triangleNormals;    // unit flight direction per triangle
    std::vector<glm::vec3> triangleCentroids;  // triangle centre
    int32_t totalFrontTriangles = 0;
    // Physics mode: one six-vertex mesh per triangle, centred on its centroid and turned so
    // that its face looks up; `rotations` turns it back into place.
    std::vector<std::shared_ptr<Mesh>> physicsMeshes;
    std::vector<glm::quat> rotations;
    std::vector<int32_t> frontMeshTrianglesPerSubMesh;
};

struct ExplosionPreparationSettings {
    ExplosionType type = ExplosionType::Visual;
    bool useNormals = false;
    bool useMeshBoundsCenter = false;
};

// Null (with the error logged) when the visual mode would need more than
// kMaxExplosionVertices vertices.
std::shared_ptr<const MeshExplosionPreparation> prepareMeshExplosion(
    const Mesh& source, const ExplosionPreparationSettings& settings);

// The shortest rotation taking `from` to `to`; none when either is (nearly) zero.
glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);
// Unit vector along v, or zero for a (nearly) zero vector.
glm::vec3 safeNormalize(const glm::vec3& v);

}  // namespace qv

template <>
struct eng::EnumNames<qv::ExplosionType> {
    static constexpr std::array<std::string_view, 2> names{"Visual", "Physics"};
};
