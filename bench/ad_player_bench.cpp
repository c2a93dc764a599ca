// The ad orchestrator's per-frame cost while idle, with every network slot loaded: the
// return-from-ad test and the orientation watch that run each frame. Baseline: a frame's
// call on a component that does nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "ads/ad_player.h"
#include "engine/core/log.h"
#include "engine/platform/ads/ads_system.h"
#include "engine/runtime.h"
#include "services/ad_server.h"
#include "services/global_variables.h"
#include "services/qv_web.h"
#include "tools/adserver/local_ad_server.h"

namespace {

class IdleComponent : public eng::Component {
    ENG_COMPONENT(IdleComponent, eng::Component)
public:
    void update() override {}
};
ENG_REGISTER(IdleComponent) {}

void BM_AdPlayerIdleFrame(benchmark::State& state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    eng::installRuntime(engine, {});
    auto* global = engine.createObject(std::string(qv::GlobalVariables::kObjectName))
                       ->addComponent<qv::GlobalVariables>();
    global->familyApp = true;  // no list asked for: the slots load as configured
    global->global_app_name = "Surprise Eggs";
    eng::GameObject* o = engine.createObject("Video Ads");
    o->setActive(false);
    auto* ads = o->addComponent<qv::AdPlayer>();
    ads->AdmobIncentiveActive = true;
    ads->adMobIncentivePublisherId = "ca-app-pub-3940256099942544/5224354917";
    ads->adxPublisherId1 = "/6499/example/one";
    ads->adxPublisherId2 = "/6499/example/two";
    ads->adxPublisherId3 = "/6499/example/three";
    o->setActive(true);
    engine.runSeconds(5);
    const bool allLoaded = ads->adMobInterstitial && ads->adMobInterstitial->isLoaded() &&
                           ads->adxInterstitial3 && ads->adxInterstitial3->isLoaded() &&
                           ads->areThereIncentiveAds();
    if (!allLoaded) {
        state.SkipWithError("the slots did not load");
        return;
    }
    for (auto _ : state) {
        ads->update();
        ads->onGUI();
    }
}
BENCHMARK(BM_AdPlayerIdleFrame);

void BM_IdleComponentFrame(benchmark::State& state) {
    eng::Engine engine;
    auto* idle = engine.createObject("Idle")->addComponent<IdleComponent>();
    for (auto _ : state) {
        idle->update();
        benchmark::DoNotOptimize(idle);
    }
}
BENCHMARK(BM_IdleComponentFrame);

}  // namespace

// Frames after the one in which the priority list's reply came in (its retrieval reports it at
// that frame's end) up to the one in which the ad is on screen (the SDK stand-in's opening),
// with the slots ready: the list from the local ad server over HTTPS, and with the list fetch
// off (counted from the request). The time is that of those frames; the counter "frames" is
// their mean and "framesMax" the worst.
namespace {

struct OrchestratorRig {
    std::unique_ptr<adserver::LocalAdServer> server;
    std::unique_ptr<eng::Engine> engine;
    qv::AdPlayer* ads = nullptr;
    eng::GameObject* caller = nullptr;

    bool start(bool listFetch, std::string& error) {
        server = std::make_unique<adserver::LocalAdServer>();
        if (!server->start({})) return error = server->lastError(), false;
        engine = std::make_unique<eng::Engine>();
        eng::RuntimeOptions options;
        options.platform.caFile = server->caFile();
        options.platform.reachability = eng::NetworkReachability::ReachableViaLocalAreaNetwork;
        eng::installRuntime(*engine, options);
        qv::AdServerHosts& hosts = qv::AdServer::hosts();
        hosts.android = server->baseUrl(adserver::Host::Android);
        auto* global = engine->createObject(std::string(qv::GlobalVariables::kObjectName))
                           ->addComponent<qv::GlobalVariables>();
        global->global_app_name = "Surprise Eggs";
        global->global_app_query = "app_name=Surprise Eggs&os=android";
        eng::GameObject* o = engine->createObject("Video Ads");
        o->setActive(false);
        ads = o->addComponent<qv::AdPlayer>();
        ads->adOrder = {"admobinterstitial"};
        ads->getPrioList = listFetch;
        ads->blackTexture = std::make_shared<eng::Texture>(1, 1, eng::Color::black());
        o->setActive(true);
        caller = engine->createObject("Caller");
        if (!runUntil([this] { return !ads->startingUp() && slotsLoaded(); }))
            return error = "the slots did not load", false;
        return true;
    }
    bool slotsLoaded() const {
        return ads->adMobInterstitial && ads->adMobInterstitial->isLoaded() &&
               ads->adxInterstitial && ads->adxInterstitial->isLoaded();
    }
    bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine->runFrames(1);
            if (engine->find("QVWebInstance"))
                std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    // One request to the ad on screen: the frames after the reply, and their wall time.
    bool oneAd(int& frames, double& seconds) {
        eng::ads::AdsSystem& sdk = *eng::ads::AdsSystem::find();
        const size_t shownBefore = sdk.shownAds().size();
        ads->timeToWaitTillNewList = 0;
        engine->find(qv::AdPlayer::kObjectName)
            ->sendMessage("QuorvelShowVideoAd", eng::Ref<eng::GameObject>(caller));
        eng::Ref<qv::QVWeb> list(engine->findComponent<qv::QVWeb>());
        if (!runUntil([&] { return !list || list->status; })) return false;
        const auto start = std::chrono::steady_clock::now();
        frames = 0;
        while (sdk.shownAds().size() == shownBefore && frames < 100) {
            engine->runFrames(1);
            ++frames;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (sdk.shownAds().size() == shownBefore) return false;
        sdk.closeShownAd();
        return runUntil(
            [this] { return !ads->showingAd && !engine->find("QVWebInstance") && slotsLoaded(); });
    }
};

void BM_ListReplyToAdShown(benchmark::State& state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    OrchestratorRig rig;
    std::string error;
    if (!rig.start(state.range(0) != 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int worst = 0;
    double total = 0;
    for (auto _ : state) {
        int frames = 0;
        double seconds = 0;
        if (!rig.oneAd(frames, seconds)) {
            state.SkipWithError("no ad came on screen");
            return;
        }
        state.SetIterationTime(seconds);
        worst = std::max(worst, frames);
        total += frames;
    }
    state.counters["frames"] = total / static_cast<double>(state.iterations());
    state.counters["framesMax"] = worst;
}
BENCHMARK(BM_ListReplyToAdShown)
    ->ArgName("listFetch")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(30);

}  // namespace
