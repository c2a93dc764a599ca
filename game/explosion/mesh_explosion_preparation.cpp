/*
 * Computes what both explosion modes burst from: a centroid and flight direction per triangle,
 * plus either one two-sided mesh of the whole source or a small two-sided mesh per triangle. A
 * first pass checks the indices and counts triangles, so the second can size its arrays once and
 * index without further tests. Each triangle gets six vertices of its own, three for the front and
 * three for the back. Bad input is logged and gives null instead of a partial result.
 */
#include "game/explosion/mesh_explosion_preparation.h"

#include <numeric>
#include <string>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/log.h"
#include "game/explosion/mesh_explosion.h"

namespace qv {

namespace {

constexpr float kTiny = 1e-12f;  // squared length below which a vector counts as zero

// Copies a per-corner attribute onto the six vertices of triangle (c0, c1, c2) at `base`.
template <class A>
void copyCorners(std::vector<A>& out, const std::vector<A>& in, size_t base, const uint32_t c[3]) {
    // An empty source array means the output was never sized, so writing to it would run past its
    // end. Back corners 3, 4 and 5 take c[2], c[1] and c[0], the same order that
    // SetBackTriangleVertices gives the positions.
    if (in.empty()) return;
    for (int j = 0; j < 3; ++j) {
        out[base + j] = in[c[j]];
        out[base + 3 + j] = in[c[2 - j]];
    }
}

// Every source attribute array is used only when it has one entry per vertex.
template <class A>
const std::vector<A>& usable(const std::vector<A>& a, size_t vertexCount) {
    // Static because it is returned by reference and must outlive the call.
    static const std::vector<A> none;
    return a.size() == vertexCount ? a : none;
}

struct Attributes {
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec4> tangents;
    std::vector<glm::vec2> uv, uv2;
    std::vector<eng::Color> colors;
};

// Takes the attributes by value: physics mode passes a copy and keeps its buffer for the next
// triangle, while visual mode moves its arrays in.
std::shared_ptr<Mesh> makeMesh(Attributes a, const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->vertices = std::move(a.vertices);
    mesh->normals = std::move(a.normals);
    mesh->tangents = std::move(a.tangents);
    mesh->uv = std::move(a.uv);
    mesh->uv2 = std::move(a.uv2);
    mesh->colors = std::move(a.colors);
    return mesh;
}

}  // namespace

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    // A zero vector, such as the normal of a triangle without area, has no direction to normalize,
    // so the result is no rotation.
    if (glm::dot(from, from) < kTiny || glm::dot(to, to) < kTiny) return glm::quat(1, 0, 0, 0);
    return glm::rotation(glm::normalize(from), glm::normalize(to));
}

glm::vec3 safeNormalize(const glm::vec3& v) {
    float sq = glm::dot(v, v);
    // Gives zero instead of dividing by a length near zero, so callers may get a direction of
    // length 0.
    return sq < kTiny ? glm::vec3(0) : v / std::sqrt(sq);
}

std::shared_ptr<const MeshExplosionPreparation> prepareMeshExplosion(
    const Mesh& source, const ExplosionPreparationSettings& settings) {
    const bool physics = settings.type == ExplosionType::Physics;
    const size_t sourceVertices = source.vertices.size();
    const auto& normals = usable(source.normals, sourceVertices);
    const auto& tangents = usable(source.tangents, sourceVertices);
    const auto& uv = usable(source.uv, sourceVertices);
    const auto& uv2 = usable(source.uv2, sourceVertices);
    const auto& colors = usable(source.colors, sourceVertices);

    auto prep = std::make_shared<MeshExplosionPreparation>();
    size_t total = 0;
    for (int s = 0; s < source.subMeshCount(); ++s) {
        const auto& indices = source.triangles(s);
        for (uint32_t index : indices)
            if (index >= sourceVertices) {
                eng::log::error("Mesh explosion: mesh '" + source.name +
                                "' has an index past its vertices; it is not exploded.");
                return nullptr;
            }
        // Leftover indices are dropped, as in the loop below: 7 indices count as 2 triangles, and
        // that loop also stops after k = 3. The two must agree because the arrays are sized from
        // this total.
        total += indices.size() / 3;
        if (physics)
            prep->frontMeshTrianglesPerSubMesh.push_back(static_cast<int32_t>(indices.size() / 3));
    }
    // The limit applies to visual mode, where all triangles share one mesh at six vertices each. A
    // physics piece has just six in total.
    if (!physics && total * 6 > static_cast<size_t>(kMaxExplosionVertices)) {
        eng::log::error("The mesh has too many triangles to explode. It must have " +
                        std::to_string(kMaxExplosionTriangles) + " or fewer triangles.");
        return nullptr;
    }

    // Physics mode reuses one six-vertex buffer for triangle after triangle; visual mode gives
    // triangle t the range that starts at 6 * t.
    const size_t newCount = physics ? 6 : 6 * total;
    Attributes out;
    out.vertices.resize(newCount);
    if (!normals.empty()) out.normals.resize(newCount);
    if (!tangents.empty()) out.tangents.resize(newCount);
    if (!uv.empty()) out.uv.resize(newCount);
    if (!uv2.empty()) out.uv2.resize(newCount);
    if (!colors.empty()) out.colors.resize(newCount);

    prep->totalFrontTriangles = static_cast<int32_t>(total);
    prep->triangleNormals.resize(total);
    prep->triangleCentroids.resize(total);
    if (physics) {
        prep->physicsMeshes.resize(total);
        prep->rotations.resize(total);
    }

    const glm::vec3 up(0, 1, 0);
    // Runs on across sub-meshes, so the results stand in sub-mesh order, which explodePhysics()
    // relies on when it counts pieces against frontMeshTrianglesPerSubMesh.
    size_t t = 0;
    for (int s = 0; s < source.subMeshCount(); ++s) {
        const auto& indices = source.triangles(s);
        for (size_t k = 0; k + 2 < indices.size(); k += 3, ++t) {
            const uint32_t c[3] = {indices[k], indices[k + 1], indices[k + 2]};
            const size_t base = physics ? 0 : 6 * t;
            glm::quat r(1, 0, 0, 0);
            glm::vec3 centre(0);
            if (physics) {
                const glm::vec3 &p0 = source.vertices[c[0]], &p1 = source.vertices[c[1]],
                                &p2 = source.vertices[c[2]];
                // The cross product is the face normal. Turning it to +Y lays the piece flat for
                // its thin box, and the stored rotation is the way back. Corners (0,0,0), (1,0,0),
                // (0,1,0) give the normal (0,0,1), so this triangle is turned from facing +Z to
                // facing +Y.
                const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
                prep->rotations[t] = fromToRotation(up, n);
                r = fromToRotation(n, up);
                centre = (p0 + p1 + p2) / 3.f;
                prep->triangleCentroids[t] = centre;
            }
            // Visual mode turns by nothing about the origin: the corners are copied as they are.
            for (size_t j = 0; j < 3; ++j) {
                // Physics corners are taken relative to the centroid before the turn, so the
                // piece's origin is at its centroid and the body can be placed there.
                out.vertices[base + j] =
                    physics ? r * (source.vertices[c[j]] - centre) : source.vertices[c[j]];
                if (!normals.empty())
                    out.normals[base + j] = physics ? r * normals[c[j]] : normals[c[j]];
                if (!tangents.empty())
                    out.tangents[base + j] = glm::vec4(
                        physics ? r * glm::vec3(tangents[c[j]]) : glm::vec3(tangents[c[j]]), 0);
            }
            copyCorners(out.uv, uv, base, c);
            copyCorners(out.uv2, uv2, base, c);
            copyCorners(out.colors, colors, base, c);
            if (physics) {
                QVBasicMeshExplosion::SetBackTriangleVertices(out.vertices, out.normals,
                                                              out.tangents, 1);
                auto mesh = makeMesh(out, source.name + " (Triangle " + std::to_string(t) + ")");
                mesh->setTriangles({0, 1, 2, 3, 4, 5});
                mesh->recalculateBounds();
                prep->physicsMeshes[t] = std::move(mesh);
                // The pieces fly in the source's frame, so the mean normal is the source's
                // (the piece mesh holds it turned face-up).
                prep->triangleNormals[t] =
                    settings.useNormals && !normals.empty()
                        ? safeNormalize(normals[c[0]] + normals[c[1]] + normals[c[2]])
                        : safeNormalize(centre);
            }
        }
    }
    // startMesh stays null here, and Explode() reads that as physics mode.
    if (physics) return prep;

    QVBasicMeshExplosion::SetBackTriangleVertices(out.vertices, out.normals, out.tangents,
                                                  static_cast<int>(total));
    auto mesh = makeMesh(std::move(out), source.name + " (Mesh Explosion)");
    mesh->setSubMeshCount(source.subMeshCount());
    uint32_t offset = 0;
    for (int s = 0; s < source.subMeshCount(); ++s) {
        // The new vertices already stand in triangle order, so the indices simply count up.
        // Sub-meshes of 2 and 1 triangles get 0 to 11 and 12 to 17.
        std::vector<uint32_t> indices(source.triangles(s).size() / 3 * 6);
        std::iota(indices.begin(), indices.end(), offset);
        offset += static_cast<uint32_t>(indices.size());
        mesh->setTriangles(std::move(indices), s);
    }
    mesh->recalculateBounds();
    // Read after recalculateBounds(), since the centre comes from the new mesh's bounds. Otherwise
    // triangles fly away from the mesh's local origin.
    const glm::vec3 explosionCentre =
        settings.useMeshBoundsCenter ? mesh->bounds().center : glm::vec3(0);
    const bool alongNormals = settings.useNormals && !mesh->normals.empty();
    for (size_t i = 0; i < total; ++i) {
        const glm::vec3* v = &mesh->vertices[6 * i];
        const glm::vec3 centroid = (v[0] + v[1] + v[2]) / 3.f;
        prep->triangleCentroids[i] = centroid;
        if (alongNormals) {
            const glm::vec3* n = &mesh->normals[6 * i];
            prep->triangleNormals[i] = safeNormalize(n[0] + n[1] + n[2]);
        } else {
            // A triangle whose centroid lies on the explosion centre gets a zero direction.
            prep->triangleNormals[i] = safeNormalize(centroid - explosionCentre);
        }
    }
    prep->startMesh = std::move(mesh);
    return prep;
}

}  // namespace qv
