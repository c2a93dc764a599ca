#pragma once
// The ad orchestrator on the persistent object "QuorvelVideoAds": decides whether a full-screen
// ad is shown when the game asks for one, which network serves it and when the game gets
// control back. Callers send "QuorvelShowVideoAd" (or a variant) with their own object and get
// "QuorvelVideoAdFinished" with one bool once the request has ended: exactly once per accepted
// request, sent to the latest caller. The server's priority list orders the networks and may
// impose a pause; every network ad request is tagged with the player's age.
//
// Everything runs on the main thread: the SDK stand-in raises its events at the start of a
// later frame, and the handlers only set fields or start a reload.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/ads/ads.h"
#include "engine/platform/web_request.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

namespace qv {

class GlobalVariables;

class AdPlayer : public eng::Component {
    ENG_COMPONENT(AdPlayer, eng::Component)
public:
    static constexpr std::string_view kObjectName = "QuorvelVideoAds";
    static constexpr std::string_view kFinishedMessage = "QuorvelVideoAdFinished";
    // Default unit ids (account settings of the publisher).
    static constexpr std::string_view kDefaultAdMobId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr std::string_view kDefaultAdxId = "/6499/example/interstitial";
    static constexpr std::string_view kTestAdxId = "/6499/example/interstitial-test";
    // A loaded full-screen ad this old is taken as expired (the SDK's expire after an hour; the
    // minute's margin covers the frame between the load and its event).
    static constexpr double kAdExpirySeconds = 3600 - 60;
    // The list entries of the Ad Exchange slots 0 to 3, matched exactly.
    static constexpr std::array<std::string_view, 4> kAdxEntries{
        "adxinterstitial", "adxinterstitial1", "adxinterstitial2", "adxinterstitial3"};

    // Configuration.
    std::vector<std::string> adOrder;
    int videoTimedMinWait = 200, videoTimedMaxWait = 500;
    bool QuorvelInterstitialActive = true;
    bool VungleActive = false;
    bool AdmobActive = true;
    bool AdmobIncentiveActive = false;
    bool AdmobIncentiveActiveIOS = false;
    bool AdxActive = true, AdxActive1 = true, AdxActive2 = true, AdxActive3 = true;
    bool WindowsInterstitalActive = true;
    bool getPrioList = true;
    bool QuorvelNoConnectionActive = false;
    std::string adMobPublisherId;
    std::string adMobPublisherIdAmazon, adMobPublisherIdSamsung, adMobPublisherIdHuawei;
    std::string adMobIncentivePublisherId;
    std::string adxPublisherId;
    std::string adxPublisherId1, adxPublisherId2, adxPublisherId3;
    int StopProcessorLimit = 2;
    int StopMemoryLimit = 1024;
    bool QuorvelInterstitialExcludeWithBadDevice = false;
    bool AdxExcludeWithBadDevice = false;
    bool AdmobIncentiveExcludeWithBadDevices = false;
    std::string AdmobCodeForBadDeviceAndroid;
    bool debugMessages = false;
    bool testMode = false;
    bool testAdx = false;
    std::shared_ptr<eng::Texture> blackTexture;
    int waitFramesBeforeActivating = 10;
    std::string AdPriorityURL;   // empty: the Android host's priority-list script
    std::string adPlayedLogURL;  // without scheme; empty: the Android host's ad-played script
    float listPreCachedTime = 0;

    // Run-time state.
    bool interstitialNoBackground = false;
    bool incentive = false;
    bool isRewarded = false;
    bool familyApp = false;
    bool adstopped = false;
    bool adSeen = false;
    int actualAd = 0;
    bool showTheAd = false;
    bool showingAd = false;
    bool adStarted = false;
    int delayFrames = 0;
    bool backFromPause = false;
    std::string postQuery;
    bool setQuitMenu = false;
    eng::Ref<eng::GameObject> quitMenuObject;
    bool setQuitButtonController = false;
    eng::Ref<eng::GameObject> quitControllerObject;
    std::shared_ptr<eng::ads::InterstitialAd> adMobInterstitial, adxInterstitial, adxInterstitial1,
        adxInterstitial2, adxInterstitial3;
    std::shared_ptr<eng::ads::RewardBasedVideoAd> adMobIncentive;
    eng::Ref<eng::GameObject> MessageBackObject;
    double waitStartTimeSave = 0;
    double timeToWaitTillNewList = 0;
    double playStartTime = 0;
    bool loadingActivated = false;
    std::function<void()> ShowWindowsInterstitialEvent, CloseWindowsInterstitialEvent,
        RequestWindowsInterstitialEvent;
    bool InterstitialWindowsReady = false;
    bool playNow = false;
    bool QuorvelNoConnectionStarted = false;
    int age = 0;
    bool ageVerification = false;
    bool over13 = true, over16 = true;
    eng::Ref<GlobalVariables> myGlobalVariables;
    double waitTimeUntilStarInitGoogle = 0;
    eng::ScreenOrientation actualOrientation = eng::ScreenOrientation::Unknown;
    eng::Ref<eng::GameObject> myQuitMenu;
    bool waitActivateQuitSet = false;
    int correctErrorsTimesAdmobIncentive = 0, correctErrorsTimesAdmob = 0,
        correctErrorsTimesAdx = 0, correctErrorsTimesAdx1 = 0, correctErrorsTimesAdx2 = 0,
        correctErrorsTimesAdx3 = 0;
    std::vector<eng::Ref<eng::Component>> grObjects;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onGUI() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    // The SDK objects go with the orchestrator (the consent withdrawal releases it).
    void onDestroy() override;

    // Requests (messages with the caller's object).
    void QuorvelShowVideoAd(eng::Ref<eng::GameObject> caller);
    void QuorvelShowVideoAdInstant(eng::Ref<eng::GameObject> caller);
    void QuorvelShowVideoAdIncentive(eng::Ref<eng::GameObject> caller);
    void QuorvelShowVideoAdTimed(eng::Ref<eng::GameObject> caller);
    void QuorvelShowVideoAdForReal(eng::Ref<eng::GameObject> caller);
    void KillAllAds(eng::Ref<eng::GameObject> caller);
    void OnLoadingLevel();
    // The dispatch: walks the list from actualAd and calls the first ready slot's step.
    void internalShowAd();

    // Age and consent tags on a fresh request builder, before every network slot load.
    eng::ads::AdRequestBuilder& setAgePermissions(eng::ads::AdRequestBuilder& builder) const;

    // Network slots.
    bool areThereIncentiveAds() const;
    void StopOnBadDeviceInterstitial();
    void StopAllInterstitial();
    void RestartAllInterstitial();
    void OnRotate(std::string orientation);
    // Per slot: the turn's reload, and the stop and restart of its ad object.
    void OnRotateAdmob();
    void OnRotateAdmobInc();
    void OnRotateAdx() { onRotateAdx(0); }
    void OnRotateAdx1() { onRotateAdx(1); }
    void OnRotateAdx2() { onRotateAdx(2); }
    void OnRotateAdx3() { onRotateAdx(3); }
    void AdmobStop();
    void AdmobRestart();
    void AdmobIncentiveStop();
    void AdmobIncentiveRestart();
    void AdxStop() { adxDestroy(0); }
    void AdxStop1() { adxDestroy(1); }
    void AdxStop2() { adxDestroy(2); }
    void AdxStop3() { adxDestroy(3); }
    void AdxRestart() { CreateAndLoadAdx(0); }
    void AdxRestart1() { CreateAndLoadAdx(1); }
    void AdxRestart2() { CreateAndLoadAdx(2); }
    void AdxRestart3() { CreateAndLoadAdx(3); }
    void AdmobInterstitial();
    void AdmobIncentive();
    void AdxInterstitial() { adxStep(0); }
    void AdxInterstitial1() { adxStep(1); }
    void AdxInterstitial2() { adxStep(2); }
    void AdxInterstitial3() { adxStep(3); }
    void WindowsInterstitial();
    void CreateAndLoadInterstitial();
    void CreateAndLoadIncentive();
    void CreateAndLoadAdx(int slot);
    void InterstitialStatusResult(std::string status);
    void InterstitialErrorReceived(std::string error);
    // The no-connection screen's two steps; and its end when it could not be shown.
    void QuorvelNoConnection();
    void noConnectionNotShown();
    // The house interstitial on the child object: enabled at the end of the start-up, its
    // two-step show and close, and whether it has a picture ready.
    void quorvelInterstitialInit();
    void QuorvelInterstitial();
    bool quorvelInterstitialReady() const;
    void VunglePlayVideo() {}
    void TremorInit() {}
    void TremorPlayVideo() {}

    // The quit controller off around the house interstitial and the no-connection screen, and
    // back on 0.3 s of game time after their closing step started waitActivateQuitMenu.
    void deactivateQuitButtonController();
    void activateQuitButtonController();
    eng::Routine waitActivateQuitMenu();

    // UI input of every canvas off, and back on.
    void blockCanvas();
    void resumeCanvas();

    // Ad-played log: tells the server which network served the completed ad; its answer sets
    // the pause of ordinary requests.
    eng::Routine adPlayedLog(std::string adnetwork, std::string ad_id);
    // The request-time list exchange; ends the request itself in the pause case.
    eng::Routine GetMyAdsPriorityList();

    // True while the start-up routine has not yet reached slot creation.
    bool startingUp() const { return !slotsReady_; }
    // A device with few processors or little memory.
    bool badDevice() const;

private:
    struct AdxSlot {
        std::shared_ptr<eng::ads::InterstitialAd>* ad;
        bool* active;
        std::string* unitId;
        int* retries;
    };
    AdxSlot adxSlot(int slot);
    void adxStep(int slot);
    // The two steps an SDK slot takes: the first puts its ad on screen (`show`); the second,
    // after the return from it, counts it as seen, loads the next one (`reload`) and logs it.
    void sdkSlotStep(const char* network, const std::function<void()>& show,
                     const std::function<void()>& reload);
    void onRotateAdx(int slot);
    // A load of the shared rewarded video on its one instance.
    void reloadIncentive();
    bool adxPresent(int slot);
    void adxDestroy(int slot);
    void destroyAdMob();
    void attachInterstitialHandlers(eng::ads::InterstitialAd& ad, std::string name,
                                    std::function<void()> retry);
    void scheduleLoad(std::function<void(const eng::ads::AdRequest&)> load);
    eng::Routine loadWhenDue(double due, std::function<void(const eng::ads::AdRequest&)> load);
    void adClosed();
    void adOpened();
    void appResumed();
    void later(std::function<void()> handle);
    void runSdkEvents();

    eng::Routine startUp();
    eng::Routine startUpPriorityList();
    eng::WebForm priorityForm(bool startUpExchange) const;
    std::string priorityUrl() const;

    void endWithoutAd();
    // The dispatch's end: the answer when no ad is up, the reset once one was seen.
    void endRequestUnlessAdUp(bool online);
    void sendAnswer();
    void loadingStatus();
    void deactivateQuitMenu();
    void activateQuitMenu();
    void deactivateBanners();
    void activateBanners();
    eng::Routine activateQuitMenuLater(eng::Ref<eng::GameObject> menu);
    void debug(const std::string& line) const;

    bool slotsReady_ = false;
    double adMobLoadedAt_ = -1, incentiveLoadedAt_ = -1;
    double adxLoadedAt_[4] = {-1, -1, -1, -1};
    bool incentiveHandlersAttached_ = false;
    bool adOpened_ = false;  // the shown network ad's opening event came, its closed one not yet
    bool pausedBehindAd_ = false;  // the app went into the background after the ad came up
    int quitControllerTurn_ = 0;   // each hold and give-back of the quit controller takes a turn
    int quitMenuTurn_ = 0;         // each hold of the quit menu voids a give-back still waiting
    struct SdkEvent {
        int frame;
        std::function<void()> handle;
    };
    std::vector<SdkEvent> sdkEvents_;
};

}  // namespace qv
