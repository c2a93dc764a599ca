// Mesh explosion: preparation (fresh and from the cache), one frame of the visual explosion
// beside a plain bandwidth pass over the same arrays, and the pieces of a physics explosion.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "game/explosion/explosion_meshes.h"
#include "game/explosion/mesh_exploder.h"
#include "game/explosion/mesh_explosion_preparation.h"
#include "game/explosion/triangle_flight.h"

namespace {

using qv::kMaxExplosionTriangles;

void BM_ExplosionPrepareVisual(benchmark::State& state) {
    auto mesh = qv::test::makeSheet(kMaxExplosionTriangles);
    for (auto _ : state) {
        auto prep = qv::prepareMeshExplosion(*mesh, {qv::ExplosionType::Visual, false, false});
        benchmark::DoNotOptimize(prep);
    }
}
BENCHMARK(BM_ExplosionPrepareVisual)->Unit(benchmark::kMillisecond);

// An engine with one exploder object of `triangles` triangles, started.
struct ExploderScene {
    eng::Engine engine;
    qv::QVBasicMeshExploder* exploder = nullptr;
    std::shared_ptr<eng::Mesh> mesh;

    ExploderScene(int triangles, qv::ExplosionType type) {
        eng::installPhysics(engine);
        mesh = qv::test::makeSheet(triangles);
        eng::GameObject* o = engine.createObject("Exploding Object");
        o->addComponent<eng::MeshFilter>()->mesh = mesh;
        o->addComponent<eng::MeshRenderer>()->materials = {std::make_shared<eng::Material>()};
        exploder = o->addComponent<qv::QVBasicMeshExploder>();
        exploder->explosionType = type;
        engine.step();
    }
};

void BM_ExplosionPrepareFromCache(benchmark::State& state) {
    ExploderScene scene(kMaxExplosionTriangles, qv::ExplosionType::Visual);
    for (auto _ : state) {
        scene.exploder->Prepare(scene.mesh, true);
        benchmark::DoNotOptimize(scene.exploder->preparation);
    }
}
BENCHMARK(BM_ExplosionPrepareFromCache)->Unit(benchmark::kNanosecond);

// Creating the 2,000 pieces of a physics explosion (bodies, colliders, fades); the pieces are
// removed outside the timing.
void BM_ExplosionPhysicsPieces(benchmark::State& state) {
    ExploderScene scene(2000, qv::ExplosionType::Physics);
    for (auto _ : state) {
        scene.exploder->Explode();
        state.PauseTiming();
        for (eng::GameObject* piece : scene.engine.findAll("Exploding Object (Mesh Explosion)"))
            scene.engine.destroyImmediate(piece);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExplosionPhysicsPieces)->Unit(benchmark::kMillisecond);

// The arrays of one visual explosion of the largest mesh, as the animator holds them.
struct FlightArrays {
    std::shared_ptr<const qv::MeshExplosionPreparation> prep;
    eng::Mesh mesh;
    std::vector<glm::vec3> centroids, axes;
    std::vector<float> speeds, spins;

    FlightArrays() {
        auto source = qv::test::makeSheet(kMaxExplosionTriangles);
        prep = qv::prepareMeshExplosion(*source, {});
        mesh = *prep->startMesh;
        centroids = prep->triangleCentroids;
        std::mt19937 gen(7);
        std::uniform_real_distribution<float> u(-1, 1);
        for (int i = 0; i < prep->totalFrontTriangles; ++i) {
            axes.push_back(qv::safeNormalize({u(gen), u(gen), u(gen) + 2}));
            speeds.push_back(3 + 2 * u(gen));
            spins.push_back(225 + 135 * u(gen));
        }
    }
    qv::TriangleFlight flight() {
        return {mesh.vertices,         mesh.normals, mesh.tangents, centroids,
                prep->triangleNormals, axes,         speeds,        spins};
    }
    size_t bytesPerFrame() const {
        return mesh.vertices.size() * (2 * sizeof(glm::vec3) + sizeof(glm::vec4));
    }
};

// One frame on the fastest path of this CPU, and on the SSE2 path every x86-64 CPU runs.
void runFrames(benchmark::State& state, qv::FlightPath path) {
    FlightArrays a;
    auto flight = a.flight();
    for (auto _ : state) {
        qv::flyTriangles(flight, 1.f / 60, {0, 0, 0}, path);
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = static_cast<double>(a.mesh.vertices.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * a.bytesPerFrame()));
}

void BM_ExplosionFrameVisual(benchmark::State& state) {
    runFrames(state, qv::fastestFlightPath());
}
BENCHMARK(BM_ExplosionFrameVisual)->Unit(benchmark::kMicrosecond);

void BM_ExplosionFrameVisualSse2(benchmark::State& state) {
    runFrames(state, qv::FlightPath::Sse2);
}
BENCHMARK(BM_ExplosionFrameVisualSse2)->Unit(benchmark::kMicrosecond);

// The roofline: read and write every vertex, normal and tangent once, with no arithmetic
// beyond an add, so the time is what moving the arrays through memory costs.
void BM_ExplosionFrameBandwidthRoofline(benchmark::State& state) {
    FlightArrays a;
    for (auto _ : state) {
        for (glm::vec3& v : a.mesh.vertices) v.x += 1e-6f;
        for (glm::vec3& n : a.mesh.normals) n.x += 1e-6f;
        for (glm::vec4& t : a.mesh.tangents) t.x += 1e-6f;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * a.bytesPerFrame()));
}
BENCHMARK(BM_ExplosionFrameBandwidthRoofline)->Unit(benchmark::kMicrosecond);

}  // namespace
