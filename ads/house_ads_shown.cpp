/*
 * Keeps a per-run list of the app's own ads, in which only the last entry can still be open.
 */
#include "ads/house_ads_shown.h"

#include "engine/platform/ads/ads_system.h"

namespace qv {

HouseAdsShown& HouseAdsShown::current() {
    static eng::PerRun<HouseAdsShown> shown;
    return shown;
}

void HouseAdsShown::opened(std::string kind, std::string name) {
    const auto* sdk = eng::ads::AdsSystem::find();
    shown_.push_back(
        {std::move(kind), std::move(name), "still up", false, sdk ? sdk->shownAds().size() : 0});
    up_ = true;
}

void HouseAdsShown::clicked() {
    // `up_` is set only after an entry was added, so `back()` is valid here.
    if (up_) shown_.back().clicked = true;
}

void HouseAdsShown::ended(std::string ending) {
    if (!up_) return;
    shown_.back().ending = std::move(ending);
    up_ = false;
}

}  // namespace qv
