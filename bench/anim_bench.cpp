// One frame of the animation module with 500 animators, each playing a three-curve clip on
// itself and a child. Budget: 0.2 ms a frame. The baseline writes the same number of
// transform values straight from precomputed numbers (the cost floor of touching the
// transforms).
#include <benchmark/benchmark.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

// Each key is a time followed by three values, so [0.5, 0, 1, 0] puts y at 1 half a second in.
// Nothing here sets "go", so the transition to Other is not taken while measuring.
const char* kController = R"({
  "parameters": [ { "name": "go", "type": "trigger" } ],
  "clips": { "Bob": { "loop": true, "curves": [
      { "property": "position", "keys": [[0, 0, 0, 0], [0.5, 0, 1, 0], [1, 0, 0, 0]] },
      { "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 360, 0]] },
      { "path": "Lid", "property": "scale", "keys": [[0, 1, 1, 1], [0.5, 1.2, 0.8, 1.2], [1, 1, 1, 1]] } ] } },
  "layers": [ { "states": [ { "name": "Idle", "clip": "Bob" }, { "name": "Other", "clip": "Bob" } ],
    "transitions": [ { "from": "Idle", "to": "Other", "conditions": [ { "trigger": "go" } ] } ] } ]
})";

void BM_Animate500Animators(benchmark::State& state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    auto& anim = eng::installAnimation(engine);
    std::string error;
    auto ctl = eng::AnimatorController::parse(
        kController, [](const std::string& p) { return p; }, error);
    for (int i = 0; i < 500; ++i) {
        eng::GameObject* o = engine.createObject("Toy");
        // The name must match the "Lid" path in the clip, which is how the scale curve finds this
        // child.
        engine.createObject("Lid", &o->transform());
        // All 500 animators share one parsed controller.
        o->addComponent<eng::Animator>()->controller = ctl;
    }
    // Runs one whole engine frame first, to keep first-frame work out of the timing.
    engine.runFrames(1);
    // Steps the animation module alone, not the engine; at 1/60 s a step, the one-second clip
    // loops about every 60 iterations.
    for (auto _ : state) anim.step(1.f / 60);
}
BENCHMARK(BM_Animate500Animators)->Unit(benchmark::kMicrosecond);

void BM_Animate500Baseline(benchmark::State& state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    // References are gathered up front so the timed loop does no lookups by name.
    std::vector<eng::Ref<eng::GameObject>> toys, lids;
    for (int i = 0; i < 500; ++i) {
        eng::GameObject* o = engine.createObject("Toy");
        toys.emplace_back(o);
        lids.emplace_back(engine.createObject("Lid", &o->transform()));
    }
    float t = 0;
    for (auto _ : state) {
        // Changes on every pass, so the values written differ from the last ones.
        t += 1.f / 60;
        for (size_t i = 0; i < toys.size(); ++i) {
            eng::Transform& a = toys[i]->transform();
            a.localPosition.y = t;
            // Not a unit quaternion once t is above zero; only the cost of the write matters here.
            // With the position and the lid's scale it mirrors the clip's three curves.
            a.localRotation = glm::quat(1, 0, t, 0);
            lids[i]->transform().localScale = glm::vec3(t);
        }
        // Makes the compiler treat the transforms as read, so it can't drop stores that the next
        // pass overwrites.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Animate500Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
