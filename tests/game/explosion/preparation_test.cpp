/*
 * Pins down the data that prepareMeshExplosion derives from a source mesh, mostly on one-triangle
 * meshes whose results can be worked out by hand. Visual mode is expected to give a single start
 * mesh with six vertices per source triangle, three for the front and three for the back; Physics
 * mode gives a separate small mesh per triangle, with a rotation and a centroid that put it back
 * in place. The direction tests compare triangleNormals, which holds the way each triangle flies.
 * The last test calls the back-face helper directly on plain arrays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/log.h"
#include "game/explosion/explosion_meshes.h"
#include "game/explosion/mesh_explosion.h"
#include "game/explosion/mesh_explosion_preparation.h"

namespace qv::test {
namespace {

using eng::Mesh;

// Compares component by component, so each one may be off by just under eps; a NaN in either
// vector makes the result false.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-5f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}
bool near(const glm::vec4& a, const glm::vec4& b, float eps = 1e-5f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// One triangle with distinct attributes on each corner, plus an unused vertex in front so
// that corner indices differ from vertex positions in the output.
std::shared_ptr<Mesh> oneTriangle() {
    auto m = std::make_shared<Mesh>();
    // Vertex 0 is the unused one. Its 9s lie far from the other values, so a result that picked it
    // up by mistake would fail the comparisons.
    m->vertices = {{9, 9, 9}, {0, 0, 0}, {0, 0, 2}, {2, 0, 0}};
    m->normals = {{0, 0, 1}, {0, 1, 0}, {0.6f, 0.8f, 0}, {0, 0.8f, 0.6f}};
    // The w values differ in sign so that a test can tell whether w is carried into the output.
    m->tangents = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, -1}, {0, 1, 0, 1}};
    m->uv = {{9, 9}, {0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
    m->uv2 = {{9, 9}, {1.1f, 1.2f}, {1.3f, 1.4f}, {1.5f, 1.6f}};
    m->colors = {{9, 9, 9, 9}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    m->setTriangles({1, 2, 3});
    return m;
}

TEST(QVExplosionPreparation, VisualTriangleLayoutIsFrontThenMirroredBack) {
    auto src = oneTriangle();
    auto prep = prepareMeshExplosion(*src, {});
    ASSERT_TRUE(prep && prep->startMesh);
    const Mesh& m = *prep->startMesh;
    ASSERT_EQ(m.vertices.size(), 6u);
    const uint32_t corner[6] = {1, 2, 3, 3, 2, 1};  // source vertex behind each output vertex
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const uint32_t c = corner[k];
        // Back corners keep position, uv and colour but have normal and tangent negated. Their
        // order 3, 2, 1 reverses the winding, which makes the face point the other way.
        const float side = k < 3 ? 1.f : -1.f;
        EXPECT_TRUE(near(m.vertices[k], src->vertices[c]));
        EXPECT_TRUE(near(m.normals[k], side * src->normals[c]));
        // The expected w is 0 on both sides: the source's 1 or -1 is dropped.
        EXPECT_TRUE(near(m.tangents[k], side * glm::vec4(glm::vec3(src->tangents[c]), 0)));
        EXPECT_EQ(m.uv[k], src->uv[c]);
        EXPECT_EQ(m.uv2[k], src->uv2[c]);
        EXPECT_EQ(m.colors[k], src->colors[c]);
    }
    EXPECT_EQ(m.triangles(0), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(prep->totalFrontTriangles, 1);
    EXPECT_TRUE(near(prep->triangleCentroids[0], glm::vec3(2 / 3.f, 0, 2 / 3.f)));
}

TEST(QVExplosionPreparation, OnlyTheAttributesTheSourceHasAreMade) {
    // Each row repeats its five option flags as the five expectations: an attribute missing from
    // the source must stay an empty array, not be filled with defaults.
    struct Case {
        SheetOptions options;
        bool normals, tangents, uv, uv2, colors;
    } cases[] = {
        {{false, false, false, false, false}, false, false, false, false, false},
        {{true, false, true, false, false}, true, false, true, false, false},
        {{false, true, false, true, true}, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        auto prep = prepareMeshExplosion(*makeSheet(8, c.options), {});
        ASSERT_TRUE(prep);
        const Mesh& m = *prep->startMesh;
        // 8 triangles with 6 output vertices each make 48.
        EXPECT_EQ(m.normals.size(), c.normals ? 48u : 0u);
        EXPECT_EQ(m.tangents.size(), c.tangents ? 48u : 0u);
        EXPECT_EQ(m.uv.size(), c.uv ? 48u : 0u);
        EXPECT_EQ(m.uv2.size(), c.uv2 ? 48u : 0u);
        EXPECT_EQ(m.colors.size(), c.colors ? 48u : 0u);
    }
}

TEST(QVExplosionPreparation, SubMeshesGetConsecutiveIndicesTwiceTheirSourceCount) {
    auto src = makeSheet(10, {.subMeshes = 3});  // 3, 3 and 4 triangles
    auto prep = prepareMeshExplosion(*src, {});
    ASSERT_TRUE(prep);
    const Mesh& m = *prep->startMesh;
    ASSERT_EQ(m.subMeshCount(), 3);
    // Runs on across the sub-meshes without a reset. With 3, 3 and 4 triangles the indices are
    // 0-17, 18-35 and 36-59, so it ends at 60.
    uint32_t next = 0;
    for (int s = 0; s < 3; ++s) {
        const auto& idx = m.triangles(s);
        ASSERT_EQ(idx.size(), src->triangles(s).size() * 2);
        for (uint32_t i : idx) EXPECT_EQ(i, next++);
    }
    EXPECT_EQ(next, 60u);
    // Triangle 3 is the first of sub-mesh 1: its front face is source corners 9, 10, 11.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(m.vertices[18 + j], src->vertices[src->triangles(1)[j]]);
}

TEST(QVExplosionPreparation, LargestMeshPreparesAndOneMoreTriangleLogsTheError) {
    const std::string error =
        "The mesh has too many triangles to explode. It must have 10922 or fewer triangles.";
    // Messages captured from earlier tests would upset the count of exactly one below.
    eng::log::clearCaptured();
    auto fits = prepareMeshExplosion(*makeSheet(10922), {});
    ASSERT_TRUE(fits);
    // 10922 x 6 = 65532 vertices; one more triangle would need 65538.
    EXPECT_EQ(fits->startMesh->vertices.size(), 65532u);
    EXPECT_FALSE(eng::log::contains(error));

    auto tooMany = prepareMeshExplosion(*makeSheet(10923), {});
    EXPECT_FALSE(tooMany);
    EXPECT_EQ(eng::log::count(error), 1);

    // Physics mode makes one small mesh per triangle, so it has no such limit.
    EXPECT_TRUE(prepareMeshExplosion(*makeSheet(10923), {.type = ExplosionType::Physics}));
}

// Flight directions of the triangle (0,0,0), (0,0,2), (2,0,0) whose normals all lean.
TEST(QVExplosionPreparation, DirectionFollowsNormalsOrTheCentreAsAsked) {
    auto src = oneTriangle();
    const glm::vec3 centroid(2 / 3.f, 0, 2 / 3.f);
    // The sum is (0.6, 2.6, 0.6), which normalizes to about (0.22, 0.95, 0.22). The sum starts at
    // index 1 because normal 0 belongs to the unused vertex.
    const glm::vec3 meanNormal =
        glm::normalize(src->normals[1] + src->normals[2] + src->normals[3]);
    // With both flags set the normals win. The centre counts only when normals are not asked for
    // or the source has none, and it is the mesh's origin unless the bounds centre is chosen. That
    // bounds centre, (1, 0, 1), spans just the triangle's own corners: counting the unused vertex
    // would move it to (4.5, 4.5, 4.5).
    struct Case {
        bool useNormals, useMeshBoundsCenter, sourceHasNormals;
        glm::vec3 expected;
    } cases[] = {
        {false, false, true, glm::normalize(centroid)},
        {true, false, true, meanNormal},
        {true, true, true, meanNormal},
        // Bounds centre (1, 0, 1): away from it, the centroid lies towards -x -z.
        {false, true, true, glm::normalize(centroid - glm::vec3(1, 0, 1))},
        // Without source normals the centre rule holds even when normals are asked for.
        {true, false, false, glm::normalize(centroid)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.useNormals << c.useMeshBoundsCenter << c.sourceHasNormals);
        // A fresh mesh per case, since clearing the normals would otherwise carry over into the
        // cases after it.
        auto mesh = oneTriangle();
        if (!c.sourceHasNormals) mesh->normals.clear();
        auto prep = prepareMeshExplosion(
            *mesh, {ExplosionType::Visual, c.useNormals, c.useMeshBoundsCenter});
        ASSERT_TRUE(prep);
        EXPECT_TRUE(near(prep->triangleNormals[0], c.expected));
        EXPECT_NEAR(glm::length(prep->triangleNormals[0]), 1, 1e-5f);
    }
}

TEST(QVExplosionPreparation, PhysicsPieceIsCentredFaceUpAndTurnsBackIntoPlace) {
    auto src = oneTriangle();
    auto prep = prepareMeshExplosion(*src, {.type = ExplosionType::Physics});
    ASSERT_TRUE(prep);
    EXPECT_FALSE(prep->startMesh);
    ASSERT_EQ(prep->physicsMeshes.size(), 1u);
    // One entry per sub-mesh, counting front triangles only, so the back face does not make it 2.
    EXPECT_EQ(prep->frontMeshTrianglesPerSubMesh, std::vector<int32_t>{1});
    const Mesh& piece = *prep->physicsMeshes[0];
    const glm::vec3 centre = prep->triangleCentroids[0];
    EXPECT_TRUE(near(centre, glm::vec3(2 / 3.f, 0, 2 / 3.f)));
    // (p1 - p0) x (p2 - p0) = (0,0,2) x (2,0,0) points up already: no turn needed.
    const glm::vec3 faceNormal =
        glm::cross(src->vertices[2] - src->vertices[1], src->vertices[3] - src->vertices[1]);
    for (int k = 0; k < 3; ++k) {
        // Rotating first and then adding the centroid undoes the preparation. The source index is
        // k + 1 because vertex 0 is unused.
        const glm::vec3 placed = prep->rotations[0] * piece.vertices[k] + centre;
        EXPECT_TRUE(near(placed, src->vertices[k + 1]));
        EXPECT_NEAR(piece.vertices[k].y, 0, 1e-5f);  // face-up: the triangle lies in y = 0
        // Back corner 5 - k mirrors front corner k: 5 pairs with 0, 4 with 1 and 3 with 2.
        EXPECT_TRUE(near(piece.vertices[5 - k], piece.vertices[k]));
        EXPECT_TRUE(near(piece.normals[5 - k], -piece.normals[k]));
    }
    EXPECT_TRUE(near(prep->rotations[0] * glm::vec3(0, 1, 0), glm::normalize(faceNormal)));
    EXPECT_EQ(piece.triangles(0), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(QVExplosionPreparation, TiltedPhysicsTriangleIsTurnedFaceUp) {
    Mesh m;
    // (1, 1, 0) x (0, 0, 1) = (1, -1, 0), so the face looks partly downwards and needs a real
    // turn. The mesh has no normals, so the turn can come only from the corners.
    m.vertices = {{0, 0, 0}, {1, 1, 0}, {0, 0, 1}};  // face normal (1, -1, 0) / sqrt 2
    m.setTriangles({0, 1, 2});
    auto prep = prepareMeshExplosion(m, {.type = ExplosionType::Physics});
    ASSERT_TRUE(prep);
    const Mesh& piece = *prep->physicsMeshes[0];
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(piece.vertices[k].y, 0, 1e-5f);
        EXPECT_TRUE(near(prep->rotations[0] * piece.vertices[k] + prep->triangleCentroids[0],
                         m.vertices[k]));
    }
    EXPECT_TRUE(near(prep->rotations[0] * glm::vec3(0, 1, 0), glm::normalize(glm::vec3(1, -1, 0))));
}

// The corners lie on one line, so the cross product of the edges is zero and normalizing it would
// give NaN. The rotation must then be exactly the identity, and no NaN or infinity may reach the
// vertices or the flight direction.
TEST(QVExplosionPreparation, ZeroAreaPhysicsTriangleGetsNoTurnAndFiniteData) {
    Mesh m;
    m.vertices = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    m.setTriangles({0, 1, 2});
    auto prep = prepareMeshExplosion(m, {.type = ExplosionType::Physics});
    ASSERT_TRUE(prep);
    const glm::quat r = prep->rotations[0];
    EXPECT_EQ(r, glm::quat(1, 0, 0, 0));
    auto finite = [](const glm::vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    for (const glm::vec3& v : prep->physicsMeshes[0]->vertices) EXPECT_TRUE(finite(v));
    EXPECT_TRUE(finite(prep->triangleNormals[0]));
}

TEST(QVExplosionPreparation, SetBackTriangleVerticesMirrorsEachFrontFace) {
    // Room for 2 triangles of 6 vertices. The values depend on the index, so each back vertex
    // shows which front vertex it was copied from.
    std::vector<glm::vec3> v(12), n(12);
    std::vector<glm::vec4> t(12);
    for (int i = 0; i < 12; ++i) {
        v[i] = glm::vec3(i, 2 * i, 3 * i);
        n[i] = glm::vec3(-i, 1, i);
        t[i] = glm::vec4(i, 0, 1, 1);
    }
    // A mesh without tangents passes an empty array; the positions must come out the same as with
    // tangents. The copies are taken before the first call because the helper writes into its
    // arguments.
    std::vector<glm::vec4> none;
    auto v2 = v, n2 = n;
    QVBasicMeshExplosion::SetBackTriangleVertices(v, n, t, 2);
    QVBasicMeshExplosion::SetBackTriangleVertices(v2, n2, none, 2);
    for (int tri = 0; tri < 2; ++tri)
        for (int j = 0; j < 3; ++j) {
            // For triangle 1, back vertices 9, 10 and 11 take fronts 8, 7 and 6.
            const int back = 6 * tri + 3 + j, front = 6 * tri + 2 - j;
            EXPECT_EQ(v[back], glm::vec3(front, 2 * front, 3 * front));
            EXPECT_EQ(n[back], -glm::vec3(-front, 1, front));
            // The helper negates all four components, w included, so a w of 1 becomes -1.
            EXPECT_EQ(t[back], -glm::vec4(front, 0, 1, 1));
            EXPECT_EQ(v2[back], v[back]);
            EXPECT_EQ(v[front], glm::vec3(front, 2 * front, 3 * front));  // fronts untouched
        }
}

}  // namespace
}  // namespace qv::test
