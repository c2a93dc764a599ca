/*
 * Looks the manager up by name at each step and keeps only the switch's value between calls, so
 * restoreBannerSwitch() has something to give back only after hold() has found the manager.
 */
#include "promo/ads_manager_hold.h"

#include "engine/core/bool_field.h"
#include "engine/core/engine.h"

namespace qv {

namespace {

constexpr std::string_view kAdsManager = "QuorvelAdsManager", kBannerSwitch = "dontShowBannerNow";

}  // namespace

void AdsManagerHold::hold() {
    eng::GameObject* manager = eng::find(kAdsManager);
    if (!manager) return;
    saved_ = eng::boolField(*manager, kBannerSwitch);
    manager->sendMessage("deactivateAds");
}

void AdsManagerHold::activateAds() {
    if (eng::GameObject* manager = eng::find(kAdsManager)) manager->sendMessage("activateAds");
}

void AdsManagerHold::restoreBannerSwitch() {
    if (!saved_) return;
    if (eng::GameObject* manager = eng::find(kAdsManager))
        eng::setBoolField(*manager, kBannerSwitch, *saved_);
    // Emptied even when the manager is gone, so a second call changes nothing.
    saved_.reset();
}

}  // namespace qv
