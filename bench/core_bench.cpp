// Runtime core hot paths: a frame of updating components, messages, look-ups by name, and
// durable settings writes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/runtime.h"

namespace {

// Spinner is the shared workload: its update() is the per-frame work and Ping the message target.
// Each benchmark builds its engine, objects or store before its timing loop, so only the repeated
// operation is measured. The frame benchmarks share one routine and differ only in whether the
// runtime's modules are installed, so their difference is what those modules add. They drive time
// by hand, advancing the virtual clock before each step.
class Spinner : public eng::Component {
    ENG_COMPONENT(Spinner, eng::Component)
public:
    float angle = 0;
    int pings = 0;
    void update() override { angle += 90.f * eng::Time::deltaTime(); }
    void Ping(int n) { pings += n; }
};
// The string "Ping" is the name BM_SendMessage_10Components sends, so both must change together.
ENG_REGISTER(Spinner) {
    b.field("angle", &Spinner::angle).message("Ping", &Spinner::Ping);
}

// The same work without the runtime: the floor a frame cannot beat.
void BM_Frame_NaiveLoop(benchmark::State& state) {
    std::vector<float> angles(1000);
    for (auto _ : state) {
        // Each pass adds 90 * 1/60 = 1.5 to each angle, the same sum Spinner::update() does for a
        // 1/60 s frame.
        for (float& a : angles) a += 90.f * (1 / 60.f);
        benchmark::DoNotOptimize(angles.data());
    }
}
BENCHMARK(BM_Frame_NaiveLoop);

// 1,000 updating components; with `everything`, every module of the runtime is installed as the
// headless player has them (null renderer with a camera, GUI, physics, silent audio, scripted
// input, device services), so the frame pays for each module's share beside the bare dispatch.
void frame1000Updating(benchmark::State& state, bool everything) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    if (everything) {
        eng::installRuntime(engine, {});
        eng::GameObject* camera = engine.createObject("Main Camera");
        camera->tag = "MainCamera";
        camera->addComponent<eng::Camera>();
    }
    for (int i = 0; i < 1000; ++i)
        engine.createObject(std::string("o").append(std::to_string(i)))->addComponent<Spinner>();
    // Runs before the allocation count is read, so what the first frames allocate stays out of
    // allocs_per_frame.
    engine.runFrames(3);
    long before = bench::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        engine.virtualClock()->advance(1.0 / 60);
        engine.step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
}

void BM_Frame_1000Updating(benchmark::State& state) {
    frame1000Updating(state, false);
}
BENCHMARK(BM_Frame_1000Updating)->Unit(benchmark::kMicrosecond);

void BM_Frame_1000Updating_EveryModule(benchmark::State& state) {
    frame1000Updating(state, true);
}
BENCHMARK(BM_Frame_1000Updating_EveryModule)->Unit(benchmark::kMicrosecond);

void BM_SendMessage_10Components(benchmark::State& state) {
    eng::Engine engine;
    eng::GameObject* o = engine.createObject("target");
    for (int i = 0; i < 10; ++i) o->addComponent<Spinner>();
    // Built once outside the loop, so making the argument is not part of the timing.
    const eng::Value arg = 1;
    for (auto _ : state) o->sendMessage("Ping", arg);
    benchmark::DoNotOptimize(o->getComponent<Spinner>()->pings);
}
BENCHMARK(BM_SendMessage_10Components);

void BM_FindByName_1000(benchmark::State& state) {
    eng::Engine engine;
    for (int i = 0; i < 1000; ++i) engine.createObject("object number " + std::to_string(i));
    int i = 0;
    std::vector<std::string> names;
    // Steps of 37 give k = 0, 37, ... 999, which is 28 names spread from the first object created
    // to the last.
    for (int k = 0; k < 1000; k += 37) names.push_back("object number " + std::to_string(k));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.find(names[i]));
        i = (i + 1) % static_cast<int>(names.size());
    }
}
BENCHMARK(BM_FindByName_1000);

void BM_SettingsDurableWrite(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "qv-bench-settings";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // The inner block destroys the store before the folder beneath it is removed.
        eng::SettingsStore store((dir / "settings.db").string());
        int i = 0;
        for (auto _ : state) {
            // Keys repeat after 1,000 writes, which bounds the number of distinct keys: write 1000
            // goes to key0 again, with the value 1000 in place of 0, so a repeated key still gets
            // a new value.
            store.setInt("key" + std::to_string(i % 1000), i);
            ++i;
        }
        // kIsRate divides the iteration count by the elapsed time.
        state.counters["writes_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsDurableWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
