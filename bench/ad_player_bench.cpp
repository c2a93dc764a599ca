// The ad orchestrator's per-frame cost while idle, with every network slot loaded: the
// return-from-ad test and the orientation watch that run each frame. Baseline: a frame's
// call on a component that does nothing.
#include <benchmark/benchmark.h>

#include "ads/ad_player.h"
#include "engine/core/log.h"
#include "engine/runtime.h"
#include "services/global_variables.h"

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
