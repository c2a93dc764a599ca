// Whole frames as the game runs them: the play scene standing still (the egg shown, waiting to
// be rubbed) with every module of the runtime installed as the headless player has them, its
// heap allocations per frame, and the frame that destroys the pieces of a physics explosion.
#include <benchmark/benchmark.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "engine/runtime.h"
#include "game/explosion/explosion_meshes.h"
#include "game/explosion/mesh_exploder.h"

namespace {

// The shipped play scene ("test"), loaded at once and run for three seconds so that its start
// calls, first draws and the hint panel are behind it.
struct PlayScene {
    eng::Engine engine;

    PlayScene() {
        eng::log::setConsoleLevel(eng::LogLevel::Error);
        eng::installRuntime(engine, {});
        std::ifstream in(engine.contentPath("scenes/build_list.json"));
        auto list = nlohmann::json::parse(in, nullptr, false);
        if (list.is_object() && list["scenes"].is_array())
            engine.scenes().setBuildList(list["scenes"].get<std::vector<std::string>>());
        engine.scenes().loadSceneNow("test");
        engine.runSeconds(3);
    }
};

void BM_PlaySceneSteadyFrame(benchmark::State& state) {
    PlayScene scene;
    long before = bench::allocationCount();
    for (auto _ : state) {
        scene.engine.virtualClock()->advance(1.0 / 60);
        scene.engine.step();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - before) /
                                         static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(scene.engine.objects().size());
}
BENCHMARK(BM_PlaySceneSteadyFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The pieces of a physics explosion (bodies, colliders, fades) destroyed at once, and the frame
// whose end removes them; making the pieces is outside the timing. With `flying`, a tenth of a
// second of physics steps has run between the burst and the destroy, so the pieces sit in the
// physics world (its broadphase pairs, contacts and body list) as they do in the game. The
// argument is the number of pieces; a fixed count of iterations keeps the untimed set-up short.
void destroyExplosionPieces(benchmark::State& state, bool flying) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    eng::installPhysics(engine);
    auto mesh = qv::test::makeSheet(static_cast<int>(state.range(0)));
    eng::GameObject* o = engine.createObject("Exploding Object");
    o->addComponent<eng::MeshFilter>()->mesh = mesh;
    o->addComponent<eng::MeshRenderer>()->materials = {std::make_shared<eng::Material>()};
    auto* exploder = o->addComponent<qv::QVBasicMeshExploder>();
    exploder->explosionType = qv::ExplosionType::Physics;
    engine.step();
    size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        exploder->Explode();
        if (flying) {
            engine.virtualClock()->advance(0.1);
            engine.step();
        }
        std::vector<eng::GameObject*> found = engine.findAll("Exploding Object (Mesh Explosion)");
        pieces = found.size();
        state.ResumeTiming();
        for (eng::GameObject* piece : found) engine.destroy(piece);
        engine.virtualClock()->advance(1.0 / 60);
        engine.step();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}

void BM_DestroyExplosionPieces(benchmark::State& state) {
    destroyExplosionPieces(state, false);
}
BENCHMARK(BM_DestroyExplosionPieces)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DestroyExplosionPieces)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_DestroyFlyingExplosionPieces(benchmark::State& state) {
    destroyExplosionPieces(state, true);
}
BENCHMARK(BM_DestroyFlyingExplosionPieces)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DestroyFlyingExplosionPieces)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
