// The CPU cost of drawing particles: billboard quads of 1,000 particles built for one camera,
// alone and as a whole frame on the null backend.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/render/billboards.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {

// The object stays inactive while the fields are set and is activated before emit, so the burst
// runs with all of them in place. A rate of 0 adds nothing over time, which leaves emit(1000) as
// the source of particles, and that count just fits maxParticles.
ParticleSystem* thousandParticles(Engine& engine) {
    GameObject* o = engine.createObject("Sparks");
    o->setActive(false);
    auto* p = o->addComponent<ParticleSystem>();
    p->rateOverTime = 0;
    p->startLifetime = 1000;
    p->shape = ParticleShape::Sphere;
    p->shapeRadius = 3;
    p->maxParticles = 1000;
    o->setActive(true);
    p->emit(1000);
    return p;
}

// The billboards are gathered once, before the loop, so the timing covers buildBillboardMesh
// alone. The same Mesh is passed to every iteration.
void EffectsBillboardMeshThousandParticles(benchmark::State& state) {
    log::setConsoleLevel(LogLevel::Error);
    Engine engine;
    thousandParticles(engine);
    std::vector<Billboard> billboards;
    ParticleSystem::billboards(billboards);
    Mesh mesh;
    const glm::vec3 eye(0, 0, -10), right(1, 0, 0), up(0, 1, 0), forward(0, 0, 1);
    for (auto _ : state) {
        buildBillboardMesh(billboards, eye, right, up, forward, mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    // Counts billboards rather than calls: 500 iterations over 1,000 billboards report 500,000
    // items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(billboards.size()));
}
BENCHMARK(EffectsBillboardMeshThousandParticles)->Unit(benchmark::kMicrosecond);

void EffectsFrameThousandParticlesOneCamera(benchmark::State& state) {
    log::setConsoleLevel(LogLevel::Error);
    Engine engine;
    installRendering(engine, RenderBackendKind::Null);
    engine.createObject("Camera")->addComponent<Camera>()->transform().setPosition({0, 0, -10});
    thousandParticles(engine)->stop();  // no new particles; the thousand stay
    // One untimed step takes the first frame's start-up work out of the measurement.
    engine.step();
    for (auto _ : state) engine.step();
}
BENCHMARK(EffectsFrameThousandParticlesOneCamera)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
