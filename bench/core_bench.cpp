// Runtime core hot paths: a frame of updating components, messages, look-ups by name, and
// durable settings writes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/core/engine.h"
#include "engine/core/log.h"

// The replaced global allocation functions below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Spinner : public eng::Component {
    ENG_COMPONENT(Spinner, eng::Component)
public:
    float angle = 0;
    int pings = 0;
    void update() override { angle += 90.f * eng::Time::deltaTime(); }
    void Ping(int n) { pings += n; }
};
ENG_REGISTER(Spinner) { b.field("angle", &Spinner::angle).message("Ping", &Spinner::Ping); }

// The same work without the runtime: the floor a frame cannot beat.
void BM_Frame_NaiveLoop(benchmark::State& state) {
    std::vector<float> angles(1000);
    for (auto _ : state) {
        for (float& a : angles) a += 90.f * (1 / 60.f);
        benchmark::DoNotOptimize(angles.data());
    }
}
BENCHMARK(BM_Frame_NaiveLoop);

void BM_Frame_1000Updating(benchmark::State& state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    for (int i = 0; i < 1000; ++i) engine.createObject(std::string("o").append(std::to_string(i)))->addComponent<Spinner>();
    engine.runFrames(3);
    long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.virtualClock()->advance(1.0 / 60);
        engine.step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_Frame_1000Updating)->Unit(benchmark::kMicrosecond);

void BM_SendMessage_10Components(benchmark::State& state) {
    eng::Engine engine;
    eng::GameObject* o = engine.createObject("target");
    for (int i = 0; i < 10; ++i) o->addComponent<Spinner>();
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
        eng::SettingsStore store((dir / "settings.db").string());
        int i = 0;
        for (auto _ : state) {
            store.setInt("key" + std::to_string(i % 1000), i);
            ++i;
        }
        state.counters["writes_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsDurableWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
