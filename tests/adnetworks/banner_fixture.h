/*
 * Builds the objects that the banner tests share and reads back what reached the ads system. SetUp
 * makes only the global state; a test calls addManager, or makes its own adapters, when its fill
 * and flags are ready. Requests and banners are then checked through loadsOf, loads and visible,
 * while runUntil moves the engine on frame by frame until a condition holds.
 */
#pragma once
// The ads manager with its five children on a headless runtime, an adult player of known age
// (the device calendar stands in 2026) and the ads stand-in's fill set per network.
#include <string>
#include <vector>

#include "adnetworks/admob_banner_adapter.h"
#include "adnetworks/adx_banner_adapter.h"
#include "adnetworks/quorvel_ads_manager.h"
#include "adnetworks/quorvel_banner.h"
#include "adnetworks/quorvel_house_ad.h"
#include "adnetworks/windows_adapters.h"
#include "engine/platform/ads/ads_system.h"
#include "engine/platform/platform.h"
#include "services/global_variables.h"
#include "support/engine_fixture.h"

namespace qv::test {

class BannerRig : public eng::test::RuntimeTest {
protected:
    static constexpr int kYear = 2026;

    void configure(eng::EngineConfig& config) override {
        // A fixed date keeps the ages that follow from a birth year the same whenever the tests
        // run: 1990 below makes the player 36 this year.
        config.calendarStart = eng::ticksOf({kYear, 6, 15, 12});
    }
    void SetUp() override {
        RuntimeTest::SetUp();
        global = make(std::string(GlobalVariables::kObjectName))->addComponent<GlobalVariables>();
        global->ageVerifYear = 1990;
        global->ageVerification = true;
    }

    // The children first: the manager finds them when it is created.
    QuorvelAdsManager* addManager() {
        eng::GameObject* object = make(std::string(QuorvelAdsManager::kObjectName));
        adMob = make(std::string(QuorvelAdMobAndroidIOSAdapter::kObjectName), object)
                    ->addComponent<QuorvelAdMobAndroidIOSAdapter>();
        adx = make(std::string(QuorvelAdxAdapter::kObjectName), object)
                  ->addComponent<QuorvelAdxAdapter>();
        banner =
            make(std::string(QuorvelBanner::kObjectName), object)->addComponent<QuorvelBanner>();
        banner->MiddleBottom = true;
        house =
            make(std::string(QuorvelHouseAd::kObjectName), object)->addComponent<QuorvelHouseAd>();
        windows = make(std::string(QuorvelWindowsPhoneAdapter::kObjectName), object)
                      ->addComponent<QuorvelWindowsPhoneAdapter>();
        manager = object->addComponent<QuorvelAdsManager>();
        // Entry and code are equal here, so the table leaves each code from 1 to 7 as it is.
        manager->priorityAdsProviderCodeArray = {1, 2, 3, 4, 5, 6, 7};
        // Build index 0 is the place where tests that list scenes put the start-up scene.
        manager->dontShowBannerOnLevel = {0};
        frames(1);  // the children's start
        return manager;
    }

    // Fill for one network's banner: loads answer after `latency` seconds.
    static void fill(const std::string& unitId, bool fills, double latency = 0.1) {
        // Starts from the policy in force and changes one unit, so that settings made for another
        // network stay.
        eng::ads::FillPolicy policy = eng::ads::AdsSystem::find()->fillPolicy();
        policy.units[unitId] = {fills, latency, fills ? "" : "No fill"};
        eng::ads::setFillPolicy(policy);
    }
    static std::string adxId() { return std::string(QuorvelAdxAdapter::kDefaultAndroidId); }
    static std::string adMobId() {
        return std::string(QuorvelAdMobAndroidIOSAdapter::kDefaultAndroidId);
    }

    // Returns copies in the order of the requests, so a result kept by a test does not grow with
    // later loads.
    static std::vector<eng::ads::AdLoadRecord> loadsOf(const std::string& unitId) {
        std::vector<eng::ads::AdLoadRecord> out;
        for (const auto& r : eng::ads::AdsSystem::find()->loads())
            if (r.unitId == unitId) out.push_back(r);
        return out;
    }
    static size_t loads() { return eng::ads::AdsSystem::find()->loads().size(); }
    static std::vector<eng::ads::BannerScreen> visible() {
        return eng::ads::AdsSystem::find()->visibleBanners();
    }

    static void setOnline(bool online) {
        eng::PlatformSystem::find()->reachability().force(
            online ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                   : eng::NetworkReachability::NotReachable);
    }

    // Frames until `done` or `seconds` of clock have passed.
    bool runUntil(const std::function<bool()>& done, double seconds = 20) {
        // The deadline uses the engine's clock. The condition is tested before the time, so one
        // that already holds returns true without a frame passing, and one met in the last frame
        // still counts.
        const double until = eng::Time::realtimeSinceStartup() + seconds;
        while (!done()) {
            if (eng::Time::realtimeSinceStartup() > until) return false;
            frames(1);
        }
        return true;
    }

    // These pointers do not own anything. A test that changes scenes must keep the objects with
    // dontDestroyOnLoad, or the pointers are left dangling. All but global stay null until
    // addManager or the test sets them.
    GlobalVariables* global = nullptr;
    QuorvelAdsManager* manager = nullptr;
    QuorvelAdMobAndroidIOSAdapter* adMob = nullptr;
    QuorvelAdxAdapter* adx = nullptr;
    QuorvelBanner* banner = nullptr;
    QuorvelHouseAd* house = nullptr;
    QuorvelWindowsPhoneAdapter* windows = nullptr;
};

}  // namespace qv::test
