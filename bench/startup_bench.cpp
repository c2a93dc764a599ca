// The start-up: launch to the first frame of "home" through the shipped start-up scene, with the
// pre-ad picture in the media cache and the local ad server on loopback, measured in wall time
// beside the game time the pre-ad itself waits (its request and the eleven frames before the
// picture shows); and the speed test's own cost per frame while it counts down.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/platform.h"
#include "engine/runtime.h"
#include "services/ad_server.h"
#include "services/global_variables.h"
#include "services/qv_save.h"
#include "startup/call_java_bridge.h"
#include "startup/check_optimization.h"
#include "tools/adserver/local_ad_server.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> shippedBuildList(const eng::Engine& engine) {
    std::ifstream in(engine.contentPath("scenes/build_list.json"));
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    if (j.is_object() && j["scenes"].is_array())
        for (auto& n : j["scenes"]) names.push_back(n.get<std::string>());
    return names;
}

// One launch on `data` of a returning adult; answers false when home was not reached.
// `preAdSeconds` is the game time from launch until the picture showed.
bool launch(adserver::LocalAdServer& server, const std::string& data, double& preAdSeconds) {
    eng::EngineConfig config;
    config.dataDir = data;
    eng::Engine engine(config);
    eng::RuntimeOptions options;
    options.platform.caFile = server.caFile();
    options.platform.reachability = eng::NetworkReachability::ReachableViaLocalAreaNetwork;
    eng::installRuntime(engine, options);
    qv::AdServerHosts& hosts = qv::AdServer::hosts();
    hosts.android = server.baseUrl(adserver::Host::Android);
    hosts.androidTls = server.baseUrl(adserver::Host::AndroidTls);
    engine.scenes().setBuildList(shippedBuildList(engine));
    // A returning adult: no year of birth to answer and no consent dialog waiting for a tap.
    engine.settings().setInt("QVAVerification", 1980);
    engine.settings().setInt("QVGDPRset", 1);
    if (!engine.scenes().loadSceneNow("PrePostAd")) return false;
    for (int frame = 0; frame < 5000; ++frame) {
        engine.runFrames(1);
        if (engine.scenes().activeScene().name() == "home") return true;
        eng::GameObject* preAd = engine.find(qv::CallJavaBridge::kObjectName);
        auto* driver = preAd ? preAd->getComponent<qv::CallJavaBridge>() : nullptr;
        if (driver && driver->preadAlreadyShown && preAdSeconds < 0) {
            preAdSeconds = engine.time().time;
            driver->nextStepAfterPreAd();  // the player's tap on the lower area
        }
        // The request is on loopback: give it the moment a device's network would take.
        if (engine.find("QVWebInstance"))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

void BM_LaunchToHomeWithACachedPicture(benchmark::State& state) {
    adserver::LocalAdServer server;
    adserver::Options options;
    options.stateDir = (fs::temp_directory_path() / "startup_bench_server").string();
    options.configJson = R"({"replies": {"/android/ad/pread/pread.pl":
        {"body": "{base}/android/ad/pread/img/com.quorvel.pirateships.jpg\n"}}})";
    if (!server.start(options)) {
        state.SkipWithError(server.lastError().c_str());
        return;
    }
    const std::string data = (fs::temp_directory_path() / "startup_bench_data").string();
    fs::remove_all(data);
    double warm = -1;
    if (!launch(server, data, warm)) {  // downloads the picture into the cache
        state.SkipWithError("the first launch did not reach home");
        return;
    }
    double preAdSeconds = 0;
    for (auto _ : state) {
        double shown = -1;
        if (!launch(server, data, shown)) {
            state.SkipWithError("a launch did not reach home");
            return;
        }
        preAdSeconds = shown;
    }
    state.counters["preAdGameSeconds"] = preAdSeconds;
    server.stop();
}
BENCHMARK(BM_LaunchToHomeWithACachedPicture)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The ten-frame check's per-frame work while it counts down.
void BM_SpeedTestFrame(benchmark::State& state) {
    eng::Engine engine;
    engine.createObject(std::string(qv::GlobalVariables::kObjectName))
        ->addComponent<qv::GlobalVariables>()
        ->global_postpread = "pread";
    eng::GameObject* o = engine.createObject("Background Screen Optimizer");
    auto* check = o->addComponent<qv::CheckOptimization>();
    for (int i = 0; i < 200; ++i) engine.createObject("Scenery " + std::to_string(i));
    check->memoryFreed = true;
    check->passedFrames = 1 << 30;
    for (auto _ : state) check->update();
    benchmark::DoNotOptimize(check->passedFrames);
}
BENCHMARK(BM_SpeedTestFrame)->Unit(benchmark::kNanosecond);

}  // namespace
