// The built-in demo as the headless player plays it (the embedded ad server, the virtual clock),
// with each frame's main-thread time taken around the engine's step. Reported per run, in
// milliseconds: the longest frame of each scene switch (the frames from five before to five after
// the new scene's activation, so the frame that asked for the load and the new scene's first
// frames count, and every frame since the previous switch that a background load was under way
// in), the longest frame outside the switches and the longest of the whole demo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "app/embedded_server.h"
#include "app/player_host.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gui/gui_labels.h"
#include "engine/platform/platform.h"
#include "engine/render/screen.h"
#include "engine/runtime.h"

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh data folder per run, as the player's demo has: a first start every time.
struct DataDir {
    std::string path;
    DataDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qv-demo-frames-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path = made;
    }
    ~DataDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

struct Switch {
    std::string scene;
    int frame;
};

struct DemoRun {
    std::vector<double> frameMs;
    std::vector<bool> loading;  // a background load was under way when the frame began
    std::vector<Switch> switches;
    std::string failure;
};

DemoRun playDemo() {
    DemoRun run;
    DataDir dir;
    eng::EngineConfig config;
    config.dataDir = dir.path;
    player::ParseError parseError;
    std::optional<player::Script> script =
        player::parseScript(readText(config.contentDir + "/scripts/demo.txt"), parseError);
    if (!script) {
        run.failure = "the demo script does not parse: " + parseError.message;
        return run;
    }
    player::EmbeddedServer server;
    std::string error;
    server.start("embedded", dir.path, "");
    if (!server.ready(error)) {
        run.failure = error;
        return run;
    }
    eng::RuntimeOptions runtime;
    runtime.window = runtime.sdlInput = runtime.sdlAudio = runtime.platform.mayLaunchLinks = false;
    runtime.platform.caFile = server.caFile();
    runtime.platform.reachability = eng::NetworkReachability::ReachableViaLocalAreaNetwork;

    eng::Engine engine(config);
    eng::ScreenState& screen = eng::Screen::state();
    screen.width = screen.windowWidth = runtime.platform.profile.screenWidth;
    screen.height = screen.windowHeight = runtime.platform.profile.screenHeight;
    screen.dpi = runtime.platform.profile.screenDpi;
    eng::installRuntime(engine, runtime);
    server.configure(engine, true);
    std::vector<std::string> builds;
    const nlohmann::json buildList = nlohmann::json::parse(
        readText(config.contentDir + "/scenes/build_list.json"), nullptr, false);
    if (buildList.is_object() && buildList["scenes"].is_array())
        for (auto& n : buildList["scenes"]) builds.push_back(n.get<std::string>());
    if (builds.empty()) {
        run.failure = "content/scenes/build_list.json names no scene";
        return run;
    }
    engine.scenes().setBuildList(builds);
    engine.scenes().onSceneLoaded([&](eng::Scene& s) {
        run.switches.push_back({s.name(), static_cast<int>(run.frameMs.size())});
    });
    engine.scenes().loadSceneNow(builds.front());

    player::Host host(engine, dir.path, server, "");
    player::ScriptRunner runner(std::move(*script), host);
    eng::GuiLabels::setRecording(true);
    auto* platform = eng::PlatformSystem::find();
    while (!engine.quitRequested()) {
        runner.beforeFrame();
        if (runner.failed()) {
            run.failure = runner.failure();
            break;
        }
        if (runner.finished()) break;
        // As the player does: the virtual clock stands still while a reply is on its way and
        // while a scene's content is made ready.
        if (platform) platform->web().awaitReplies(0.5);
        engine.scenes().awaitLoads(eng::Engine::kLoadWaitSeconds);
        engine.virtualClock()->advance(config.frameStep);
        run.loading.push_back(engine.scenes().isLoading());
        const auto start = std::chrono::steady_clock::now();
        engine.step();
        run.frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return run;
}

void BM_DemoFrames(benchmark::State& state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    for (auto _ : state) {
        DemoRun run = playDemo();
        if (!run.failure.empty()) {
            state.SkipWithError(run.failure.c_str());
            return;
        }
        const int frames = static_cast<int>(run.frameMs.size());
        std::vector<bool> inSwitch(run.frameMs.size(), false);
        for (size_t i = 0; i < run.switches.size(); ++i) {
            const Switch& s = run.switches[i];
            const int previous = i ? run.switches[i - 1].frame : 0;
            double worst = 0;
            for (int f = 0; f < frames; ++f) {
                const bool near = f >= s.frame - 5 && f <= s.frame + 5;
                const bool loadingFor = f > previous && f <= s.frame && run.loading[f];
                if (!near && !loadingFor) continue;
                worst = std::max(worst, run.frameMs[f]);
                inSwitch[f] = true;
            }
            char name[96];
            std::snprintf(name, sizeof name, "switch%zu_%s_ms", i + 1, s.scene.c_str());
            state.counters[name] = worst;
        }
        double outside = 0;
        for (int f = 0; f < frames; ++f)
            if (!inSwitch[f]) outside = std::max(outside, run.frameMs[f]);
        state.counters["worst_outside_switches_ms"] = outside;
        state.counters["first_frame_ms"] = run.frameMs.empty() ? 0 : run.frameMs.front();
        state.counters["worst_frame_ms"] =
            run.frameMs.empty() ? 0 : *std::max_element(run.frameMs.begin(), run.frameMs.end());
        state.counters["frames_over_33ms"] = static_cast<double>(std::count_if(
            run.frameMs.begin(), run.frameMs.end(), [](double ms) { return ms > 33; }));
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_DemoFrames)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
