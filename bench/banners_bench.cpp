// The ads manager with a banner on screen while nothing changes (the state banners spend
// nearly all their time in): a frame with the manager and a shown server banner, or a shown
// Ad Exchange banner of the ads stand-in, against the same frame without them. The stand-in
// draws its banners through the GUI, which a device's native banner view does not; the frame
// with a bare stand-in banner and no manager shows that share apart.
#include <benchmark/benchmark.h>

#include <string>

#include "adnetworks/admob_banner_adapter.h"
#include "adnetworks/adx_banner_adapter.h"
#include "adnetworks/quorvel_ads_manager.h"
#include "adnetworks/quorvel_banner.h"
#include "adnetworks/quorvel_house_ad.h"
#include "engine/core/log.h"
#include "engine/gui/gui_system.h"
#include "engine/platform/ads/ads_system.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "services/global_variables.h"

namespace qv {
namespace {

enum Shown { None = 0, ServerBanner = 1, AdExchange = 2, BareStandInBanner = 3 };

void BannerIdleFrame(benchmark::State& state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    eng::installRendering(engine, eng::RenderBackendKind::Null);
    eng::installGui(engine);
    eng::PlatformOptions options;
    options.reachability = eng::NetworkReachability::ReachableViaLocalAreaNetwork;
    eng::installPlatform(engine, options);
    auto* global = engine.createObject(std::string(GlobalVariables::kObjectName))
                       ->addComponent<GlobalVariables>();
    global->ageVerifYear = 1990;
    const auto shown = static_cast<Shown>(state.range(0));
    QuorvelAdsManager* manager = nullptr;
    QuorvelBanner* banner = nullptr;
    std::shared_ptr<eng::ads::BannerView> bare;
    if (shown == BareStandInBanner) {
        bare = eng::ads::BannerView::create("/6499/example/banner", eng::ads::AdSize::SmartBanner,
                                            eng::ads::AdPosition::Bottom);
        bare->load({});
    }
    if (shown == ServerBanner || shown == AdExchange) {
        eng::GameObject* object = engine.createObject(std::string(QuorvelAdsManager::kObjectName));
        auto child = [&](std::string_view name) {
            return engine.createObject(std::string(name), &object->transform());
        };
        child(QuorvelAdMobAndroidIOSAdapter::kObjectName)
            ->addComponent<QuorvelAdMobAndroidIOSAdapter>();
        child(QuorvelAdxAdapter::kObjectName)->addComponent<QuorvelAdxAdapter>();
        banner = child(QuorvelBanner::kObjectName)->addComponent<QuorvelBanner>();
        banner->MiddleBottom = true;
        child(QuorvelHouseAd::kObjectName)->addComponent<QuorvelHouseAd>();
        manager = object->addComponent<QuorvelAdsManager>();
        manager->priorityAdsProviderCodeArray = {1, 2, 3, 4, 5, 6, 7};
        engine.runFrames(1);
    }
    if (shown == ServerBanner) {
        // A picture as the server sends it, without the network.
        manager->checkAds(2);
        banner->stopAllRoutines();
        banner->tempImage = std::make_shared<eng::Texture>(320, 50, eng::Color::white());
        banner->imageWidth = 320;
        banner->imageHeight = 50;
        banner->bannerCreated = banner->showBanner = banner->adOK = true;
        banner->loadingStatus = false;
    } else if (shown == AdExchange) {
        manager->checkAds(7);
    }
    if (manager) manager->waitTimeToChangeAd = 1e9f;  // no rotation inside the measurement
    engine.runSeconds(3);
    if (shown == ServerBanner && banner->CheckAd() != "adOK")
        state.SkipWithError("the server banner is not up");
    if ((shown == AdExchange || shown == BareStandInBanner) &&
        eng::ads::AdsSystem::find()->visibleBanners().size() != 1)
        state.SkipWithError("the Ad Exchange banner is not up");
    if (manager && manager->activeStatus() != "adOK")
        state.SkipWithError("the manager does not see its banner");
    for (auto _ : state) engine.step();
}
BENCHMARK(BannerIdleFrame)
    ->ArgName("shown")
    ->Arg(None)
    ->Arg(ServerBanner)
    ->Arg(AdExchange)
    ->Arg(BareStandInBanner)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
