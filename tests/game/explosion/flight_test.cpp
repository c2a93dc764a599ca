#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/random.h"
#include "game/explosion/explosion_meshes.h"
#include "game/explosion/mesh_explosion.h"
#include "game/explosion/mesh_explosion_preparation.h"
#include "game/explosion/triangle_flight.h"

namespace qv::test {
namespace {

bool near(const glm::vec3& a, const glm::vec3& b, float eps) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// The per-frame rule written plainly: turn the fronts with a quaternion about the current
// centre, move the centre, then mirror the backs.
void referenceFrame(eng::Mesh& m, std::vector<glm::vec3>& centres,
                    const MeshExplosionPreparation& prep, const TriangleMotion& motion, float dt,
                    glm::vec3 gravityStep) {
    for (int i = 0; i < prep.totalFrontTriangles; ++i) {
        const glm::quat q = glm::angleAxis(glm::radians(dt * motion.spins[i]), motion.axes[i]);
        const glm::vec3 next =
            centres[i] + prep.triangleNormals[i] * dt * motion.speeds[i] + gravityStep;
        for (int j = 0; j < 3; ++j) {
            const size_t k = 6 * i + j;
            m.vertices[k] = q * (m.vertices[k] - centres[i]) + next;
            m.normals[k] = q * m.normals[k];
            m.tangents[k] = glm::vec4(q * glm::vec3(m.tangents[k]), 0);
        }
        centres[i] = next;
    }
    QVBasicMeshExplosion::SetBackTriangleVertices(m.vertices, m.normals, m.tangents,
                                                  prep.totalFrontTriangles);
}

// Every build of the frame this CPU runs; a faster one it lacks is skipped, not passed.
std::vector<FlightPath> pathsOfThisCpu() {
    std::vector<FlightPath> paths{FlightPath::Sse2};
    if (fastestFlightPath() == FlightPath::Avx2Fma) paths.push_back(FlightPath::Avx2Fma);
    return paths;
}

TEST(QVExplosionFlight, ThisCpuRunsTheAvx2Path) {
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        GTEST_SKIP() << "no AVX2 + FMA here";
    EXPECT_EQ(fastestFlightPath(), FlightPath::Avx2Fma);
}

TEST(QVExplosionFlight, OnePassMatchesTheQuaternionRuleOverManyFrames) {
    // 50 triangles: six blocks of eight and a tail of two on the AVX2 path, twelve blocks of
    // four and a tail on the SSE2 path.
    auto prep = prepareMeshExplosion(*makeSheet(50), {});
    ASSERT_TRUE(prep);
    eng::RandomSource random(3);
    // Spins up to 2000 degrees a second: half turns well past pi per frame are covered.
    const TriangleMotion motion = drawTriangleMotion(random, 50, 0.5f, 4, -2000, 2000);
    for (FlightPath path : pathsOfThisCpu()) {
        SCOPED_TRACE(static_cast<int>(path));
        eng::Mesh fast = *prep->startMesh, slow = *prep->startMesh;
        auto fastCentres = prep->triangleCentroids, slowCentres = prep->triangleCentroids;
        const glm::vec3 gravityStep(0, -0.01f, 0.002f);
        for (int frame = 0; frame < 30; ++frame) {
            const float dt = frame % 3 == 0 ? 0.1f : 1.f / 60;
            flyTriangles({fast.vertices, fast.normals, fast.tangents, fastCentres,
                          prep->triangleNormals, motion.axes, motion.speeds, motion.spins},
                         dt, gravityStep, path);
            referenceFrame(slow, slowCentres, *prep, motion, dt, gravityStep);
        }
        for (size_t k = 0; k < fast.vertices.size(); ++k) {
            ASSERT_TRUE(near(fast.vertices[k], slow.vertices[k], 2e-4f)) << k;
            ASSERT_TRUE(near(fast.normals[k], slow.normals[k], 2e-4f)) << k;
            ASSERT_TRUE(glm::all(glm::epsilonEqual(fast.tangents[k], slow.tangents[k], 2e-4f)))
                << k;
        }
        for (size_t i = 0; i < fastCentres.size(); ++i)
            ASSERT_TRUE(near(fastCentres[i], slowCentres[i], 1e-4f));
    }
}

TEST(QVExplosionFlight, MeshWithoutNormalsOrTangentsStillFlies) {
    // 12 triangles: a block of eight and a tail of four on the AVX2 path.
    constexpr int kTriangles = 12;
    auto prep =
        prepareMeshExplosion(*makeSheet(kTriangles, {.normals = false, .tangents = false}), {});
    ASSERT_TRUE(prep);
    eng::RandomSource random(1);
    const TriangleMotion motion = drawTriangleMotion(random, kTriangles, 1, 1, 90, 90);
    for (FlightPath path : pathsOfThisCpu()) {
        SCOPED_TRACE(static_cast<int>(path));
        eng::Mesh m = *prep->startMesh;
        auto centres = prep->triangleCentroids;
        flyTriangles({m.vertices, m.normals, m.tangents, centres, prep->triangleNormals,
                      motion.axes, motion.speeds, motion.spins},
                     0.5f, {}, path);
        for (int i = 0; i < kTriangles; ++i) {
            EXPECT_TRUE(near(centres[i],
                             prep->triangleCentroids[i] + 0.5f * prep->triangleNormals[i], 1e-5f));
            const glm::vec3 mean =
                (m.vertices[6 * i] + m.vertices[6 * i + 1] + m.vertices[6 * i + 2]) / 3.f;
            EXPECT_TRUE(near(mean, centres[i], 1e-4f));  // turning about the centre keeps it
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(m.vertices[6 * i + 3 + j], m.vertices[6 * i + 2 - j]);
        }
    }
}

TEST(QVExplosionFlight, EqualSpeedBoundsDrawNoRandomNumberForSpeed) {
    constexpr int kTriangles = 20;
    eng::RandomSource used(42), expected(42);
    const TriangleMotion motion = drawTriangleMotion(used, kTriangles, 3, 3, 90, 360);
    // What must have been drawn: an axis and a spin per triangle, nothing for the speed.
    for (int i = 0; i < kTriangles; ++i) {
        EXPECT_EQ(motion.axes[i], expected.onUnitSphere());
        EXPECT_EQ(motion.spins[i], 90 + expected.value() * 270);
        EXPECT_EQ(motion.speeds[i], 3.f);
    }
    EXPECT_EQ(used.value(), expected.value());  // both sources stand at the same place

    // Both ranges closed: only the axes are drawn.
    eng::RandomSource onlyAxes(42), axesExpected(42);
    const TriangleMotion fixed = drawTriangleMotion(onlyAxes, kTriangles, 2, 2, 45, 45);
    for (int i = 0; i < kTriangles; ++i) {
        EXPECT_EQ(fixed.axes[i], axesExpected.onUnitSphere());
        EXPECT_EQ(fixed.spins[i], 45.f);
    }
    EXPECT_EQ(onlyAxes.value(), axesExpected.value());
}

TEST(QVExplosionFlight, OpenSpeedRangeDrawsWithinIt) {
    eng::RandomSource random(9);
    const TriangleMotion motion = drawTriangleMotion(random, 200, 1, 5, 90, 360);
    float lo = 10, hi = 0;
    for (float s : motion.speeds) lo = std::min(lo, s), hi = std::max(hi, s);
    EXPECT_GE(lo, 1);
    EXPECT_LE(hi, 5);
    EXPECT_GT(hi - lo, 3);  // actually spread, not stuck on one bound
    for (const glm::vec3& a : motion.axes) EXPECT_NEAR(glm::length(a), 1, 1e-5f);
}

}  // namespace
}  // namespace qv::test
