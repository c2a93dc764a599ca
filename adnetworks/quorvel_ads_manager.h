#pragma once
// The ads manager on the persistent object "QuorvelAdsManager": keeps one banner on screen in
// the scenes that allow banners. It walks a priority list of banner networks (Ad Exchange,
// AdMob, the publisher's server banner, placeholders), moves on when the network in charge
// fails or does not load within a grace period, starts again from the top every 60 s while a
// banner shows, and shows the offline house banner once per offline spell. No banner is asked
// for before the player's age is known, nor in the start-up scene (it is listed among the
// scenes without banners).
//
// A network that failed is skipped by the walk for a while: 5 s (the grace) after its first
// failure, twice that after each further one, at most the rotation's 60 s; a banner it shows
// ends its back-off. A failing server is so asked a few times a minute, not every few seconds.
//
// Others switch banners off and on: the orchestrator with the messages "deactivateAds" and
// "activateAds" around full-screen ads, menus through the field `dontShowBannerNow`, the loading
// indicator through `dontShowBannerLoading`, each scene's banner controller.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/ads/ads.h"
#include "startup/loading_activity_indicator.h"

namespace qv {

class QuorvelAdMobAndroidIOSAdapter;
class QuorvelAdxAdapter;
class QuorvelBanner;
class QuorvelHouseAd;
class QuorvelWindowsPhoneAdapter;

class QuorvelAdsManager : public eng::Component {
    ENG_COMPONENT(QuorvelAdsManager, eng::Component)
public:
    static constexpr std::string_view kObjectName = "QuorvelAdsManager";
    static constexpr double kGraceSeconds = 5;

    bool debug = false, printDebugLog = false, printDebugStreamer = false;
    bool testNoNetwork = false;
    bool showTestGUIButtons = false;
    float secondsToWaitCheck = 60;
    float waitTimeToChangeAd = 0;  // game time
    bool listReceived = false;
    std::string myAdsPriorityList;
    std::vector<int> localAdsPriorityList;
    int actualPriorityBannerPosition = 0;
    std::vector<int> priorityAdsProviderCodeArray;
    int activeBanner = 0;
    bool showHouseAdBanner = false;
    std::vector<int> dontShowBannerOnLevel;
    bool dontShowBannerNow = false;
    bool activateAdmob = true, activateAdx = true, activateQuorvel = true, activateHouseAd = true;
    // End of the grace period in real seconds since start; 0 when none runs. Real time, so that
    // a paused game clock never holds a network that does not load.
    double giveTheAdSomeTime = 0;
    bool readyToShowAds = false;
    bool levelNoAds = true;
    // Set by the loading indicator while a scene loads.
    static inline eng::PerRun<bool>& dontShowBannerLoading =
        loadingActivityIndicator::dontShowBannerLoading;

    void awake() override;
    void update() override;
    void onGUI() override;
    void onDestroy() override;

    void checkBanner();
    void checkAds(int selectedAdsProvider);
    void removeAllAds(std::string noRemove);
    void deactivateAds();
    void activateAds();
    void ShouldIBeActive(std::string adSystem);

    // The position ("top", "bottom" or "nobanner") for the network adapters and the house ad.
    void setAdapterPositions(const std::string& position);
    // The list may start: no flag, a scene that shows banners and a known age.
    bool bannersAllowed() const;
    // Banners are held off now: as above, or a scene is loading.
    bool suppressed() const;
    // The status of the network case in charge.
    std::string activeStatus();

    // The children found on creation; null once gone.
    QuorvelAdMobAndroidIOSAdapter* adMob() const;
    QuorvelAdxAdapter* adx() const;
    QuorvelBanner* serverBanner() const;
    QuorvelHouseAd* houseAd() const;
    QuorvelWindowsPhoneAdapter* windowsBanner() const;

    // Whether the walk skips the network case for now, after failures.
    bool backingOff(int networkCase) const;

private:
    void restartList();
    // Walks on from `position` to the first network not backing off and starts it; false when
    // every network to the end of the list is backing off.
    bool startFrom(int position);
    void failed(int networkCase);
    bool levelWithoutBanner() const;
    void log(const std::string& line) const;
    // A tap on a child-directed banner leaves the app through the parental gate.
    eng::Routine leaveThroughGate(std::weak_ptr<eng::ads::BannerView> banner, std::string page);

    eng::Ref<QuorvelAdMobAndroidIOSAdapter> adMob_;
    eng::Ref<QuorvelAdxAdapter> adx_;
    eng::Ref<QuorvelBanner> banner_;
    eng::Ref<QuorvelHouseAd> houseAd_;
    eng::Ref<QuorvelWindowsPhoneAdapter> windows_;
    eng::SubscriptionId sceneLoaded_ = 0;
    // Per network case: the back-off after its last failure (0: none) and its end, real time.
    std::array<double, 7> backOff_{};
    std::array<double, 7> retryAt_{};
    int startedCase_ = -1;  // the case the last checkAds started
    bool resting_ = false;  // every network is backing off: the walk waits for the first
    bool kept_ = false;
};

}  // namespace qv
