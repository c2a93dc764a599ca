// The app spot and the shop spot on screen between picks (the state they spend nearly all their
// time in): a frame with both against the same frame without them. And the weighted pick over
// a 30-name list, beside a naive pick list of name copies.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui_system.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "promo/app_spot.h"
#include "promo/shop_spot.h"
#include "services/global_variables.h"

namespace qv {
namespace {

void SpotsIdleFrame(benchmark::State& state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    eng::installRendering(engine, eng::RenderBackendKind::Null);
    eng::installGui(engine);
    eng::PlatformOptions options;
    options.reachability = eng::NetworkReachability::NotReachable;
    eng::installPlatform(engine, options);
    // Pre-downloaded pictures: the spots show without the network.
    auto* global = engine.createObject(std::string(GlobalVariables::kObjectName))
                       ->addComponent<GlobalVariables>();
    const auto icon = std::make_shared<eng::Texture>(128, 128, eng::Color::white());
    global->appSpotlistArrayAndroid = global->shopSpotlistArrayAndroid = {"a", "b"};
    global->appSpotNumberAndroid = global->shopSpotNumberAndroid = 120;
    global->appSpotsImgAndroid = global->shopSpotsImgAndroid = {icon, icon};
    const bool withSpots = state.range(0) != 0;
    appSpot* app = nullptr;
    shopSpot* shop = nullptr;
    if (withSpots) {
        auto* spot = engine.createObject("App Spot Android")->addComponent<appSpot>();
        spot->RightTop = true;
        app = spot;
        eng::GameObject* canvas = engine.createObject("Canvas");
        canvas->addComponent<eng::Canvas>();
        eng::GameObject* element = engine.createObject("Shop Spot Picture", &canvas->transform());
        element->addComponent<eng::RectTransform>();
        auto* image = element->addComponent<eng::Image>();
        eng::GameObject* o = engine.createObject("Shop Spot Android");
        o->setActive(false);
        shop = o->addComponent<shopSpot>();
        shop->shopSpotButton = image;
        o->setActive(true);
    }
    engine.runSeconds(5);  // past the first cycle and the grow-in
    if (withSpots && (!app->picture() || !shop->picture())) {
        state.SkipWithError("the spots did not show");
        return;
    }
    for (auto _ : state) engine.step();
}
BENCHMARK(SpotsIdleFrame)->ArgName("spots")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::vector<std::string> names30() {
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back("com.quorvel.app" + std::to_string(i));
    return names;
}

void WeightedPickOf30(benchmark::State& state) {
    const std::vector<std::string> names = names30();
    const WeightedPick pick(names.size());
    eng::RandomSource random(1);
    for (auto _ : state) {
        std::string file = names[pick.pick(random)] + ".png";
        benchmark::DoNotOptimize(file);
    }
}
BENCHMARK(WeightedPickOf30)->Unit(benchmark::kNanosecond);

void WeightedPickBuildOf30(benchmark::State& state) {
    const std::vector<std::string> names = names30();
    for (auto _ : state) {
        WeightedPick pick(names.size());
        benchmark::DoNotOptimize(pick);
    }
}
BENCHMARK(WeightedPickBuildOf30)->Unit(benchmark::kNanosecond);

// Naive: the pick list as 55 copies of the names, built and picked from.
void NaivePickListOf30(benchmark::State& state) {
    const std::vector<std::string> names = names30();
    eng::RandomSource random(1);
    for (auto _ : state) {
        std::vector<std::string> list;
        for (size_t i = 0; i < 10 && i < names.size(); ++i)
            for (size_t c = 0; c < 10 - i; ++c) list.push_back(names[i]);
        std::string file =
            list[static_cast<size_t>(random.range(0, static_cast<int>(list.size())))] + ".png";
        benchmark::DoNotOptimize(file);
    }
}
BENCHMARK(NaivePickListOf30)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace qv
