/*
 * Drives the ad object through its life, from default ids and start-up to frame updates, pause and
 * resume, and release. awake settles ids, then onEnable starts a routine that waits for the global
 * state, the player's age and the server's list before it loads the slots. While an ad is up,
 * adStarted is set, and the app's return from the background leads to internalShowAd, either at
 * once or after a countdown in update. backFromPause and delayFrames carry that return between
 * appResumed and update, so their order of change matters.
 */
#include "ads/ad_player.h"

#include "consent/player_age.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/persistent_object.h"
#include "engine/core/time.h"
#include "engine/gui/gui.h"
#include "engine/platform/device.h"
#include "services/global_variables.h"
#include "services/qv_network.h"

namespace qv {

// Callers reach the messages by these strings, so renaming a method must leave its string as it
// is. Run-time state such as adStarted or delayFrames is not registered.
ENG_REGISTER(AdPlayer) {
    b.field("adOrder", &AdPlayer::adOrder)
        .field("videoTimedMinWait", &AdPlayer::videoTimedMinWait)
        .field("videoTimedMaxWait", &AdPlayer::videoTimedMaxWait)
        .field("QuorvelInterstitialActive", &AdPlayer::QuorvelInterstitialActive)
        .field("VungleActive", &AdPlayer::VungleActive)
        .field("AdmobActive", &AdPlayer::AdmobActive)
        .field("AdmobIncentiveActive", &AdPlayer::AdmobIncentiveActive)
        .field("AdmobIncentiveActiveIOS", &AdPlayer::AdmobIncentiveActiveIOS)
        .field("AdxActive", &AdPlayer::AdxActive)
        .field("AdxActive1", &AdPlayer::AdxActive1)
        .field("AdxActive2", &AdPlayer::AdxActive2)
        .field("AdxActive3", &AdPlayer::AdxActive3)
        .field("WindowsInterstitalActive", &AdPlayer::WindowsInterstitalActive)
        .field("getPrioList", &AdPlayer::getPrioList)
        .field("QuorvelNoConnectionActive", &AdPlayer::QuorvelNoConnectionActive)
        .field("adMobPublisherId", &AdPlayer::adMobPublisherId)
        .field("adMobPublisherIdAmazon", &AdPlayer::adMobPublisherIdAmazon)
        .field("adMobPublisherIdSamsung", &AdPlayer::adMobPublisherIdSamsung)
        .field("adMobPublisherIdHuawei", &AdPlayer::adMobPublisherIdHuawei)
        .field("adMobIncentivePublisherId", &AdPlayer::adMobIncentivePublisherId)
        .field("adxPublisherId", &AdPlayer::adxPublisherId)
        .field("adxPublisherId1", &AdPlayer::adxPublisherId1)
        .field("adxPublisherId2", &AdPlayer::adxPublisherId2)
        .field("adxPublisherId3", &AdPlayer::adxPublisherId3)
        .field("StopProcessorLimit", &AdPlayer::StopProcessorLimit)
        .field("StopMemoryLimit", &AdPlayer::StopMemoryLimit)
        .field("QuorvelInterstitialExcludeWithBadDevice",
               &AdPlayer::QuorvelInterstitialExcludeWithBadDevice)
        .field("AdxExcludeWithBadDevice", &AdPlayer::AdxExcludeWithBadDevice)
        .field("AdmobIncentiveExcludeWithBadDevices",
               &AdPlayer::AdmobIncentiveExcludeWithBadDevices)
        .field("AdmobCodeForBadDeviceAndroid", &AdPlayer::AdmobCodeForBadDeviceAndroid)
        .field("debugMessages", &AdPlayer::debugMessages)
        .field("testMode", &AdPlayer::testMode)
        .field("testAdx", &AdPlayer::testAdx)
        .field("blackTexture", &AdPlayer::blackTexture)
        .field("waitFramesBeforeActivating", &AdPlayer::waitFramesBeforeActivating)
        .field("AdPriorityURL", &AdPlayer::AdPriorityURL)
        .field("adPlayedLogURL", &AdPlayer::adPlayedLogURL)
        .field("listPreCachedTime", &AdPlayer::listPreCachedTime)
        .message("QuorvelShowVideoAd", &AdPlayer::QuorvelShowVideoAd)
        .message("QuorvelShowVideoAdInstant", &AdPlayer::QuorvelShowVideoAdInstant)
        .message("QuorvelShowVideoAdIncentive", &AdPlayer::QuorvelShowVideoAdIncentive)
        .message("QuorvelShowVideoAdTimed", &AdPlayer::QuorvelShowVideoAdTimed)
        .message("QuorvelShowVideoAdForReal", &AdPlayer::QuorvelShowVideoAdForReal)
        .message("KillAllAds", &AdPlayer::KillAllAds)
        .message("OnLoadingLevel", &AdPlayer::OnLoadingLevel)
        .message("internalShowAd", &AdPlayer::internalShowAd)
        .message("StopOnBadDeviceInterstitial", &AdPlayer::StopOnBadDeviceInterstitial)
        .message("StopAllInterstitial", &AdPlayer::StopAllInterstitial)
        .message("RestartAllInterstitial", &AdPlayer::RestartAllInterstitial)
        .message("OnRotate", &AdPlayer::OnRotate)
        .message("InterstitialStatusResult", &AdPlayer::InterstitialStatusResult)
        .message("InterstitialErrorReceived", &AdPlayer::InterstitialErrorReceived)
        .message("QuorvelNoConnection", &AdPlayer::QuorvelNoConnection)
        .message("blockCanvas", &AdPlayer::blockCanvas)
        .message("QuorvelInterstitial", &AdPlayer::QuorvelInterstitial)
        .message("quorvelInterstitialInit", &AdPlayer::quorvelInterstitialInit);
}

namespace {

// Build index 0 is the start-up scene. startUp lingers while it is active, and update holds back a
// screen turn until it is gone.
bool inStartUpScene() {
    return eng::Engine::current().scenes().activeScene().buildIndex() == 0;
}

bool portrait(eng::ScreenOrientation o) {
    return o == eng::ScreenOrientation::Portrait || o == eng::ScreenOrientation::PortraitUpsideDown;
}

}  // namespace

void AdPlayer::debug(const std::string& line) const {
    if (debugMessages) eng::log::info("VAD " + line);
}

// Either limit is enough, and both are inclusive. With the defaults of 2 and 1024, a device with 2
// processors counts as bad whatever its memory, and so does one with 4 processors and a memory
// size of 1024; 3 processors with 1025 passes.
bool AdPlayer::badDevice() const {
    return eng::Device::processorCount() <= StopProcessorLimit ||
           eng::Device::systemMemorySize() <= StopMemoryLimit;
}

void AdPlayer::awake() {
    gameObject().setName(std::string(kObjectName));
    // A later copy of the object stops here, so only the kept one fills ids and creates a texture.
    if (!eng::keepFirstAcrossScenes(*this)) return;

    const bool editor = eng::Application::isEditor();
    // A configured id wins. An empty one takes the fallback in every build, but the warning
    // appears only in the editor.
    auto fill = [&](std::string& id, std::string_view name, std::string_view fallback) {
        if (!id.empty()) return;
        if (editor)
            eng::log::warning("NO " + std::string(name) +
                              " in AdPlayer Video ADS FOUND!!!! - Setting id to standard id.");
        id = fallback;
    };
    // This has to come before the three store ids, which fall back to its result. Without an
    // Amazon id, for example, an Amazon build ends up with the general AdMob id when startUp swaps
    // them.
    fill(adMobPublisherId, "adMobPublisherId", kDefaultAdMobId);
    fill(adxPublisherId, "adxPublisherId", kDefaultAdxId);
    fill(adMobPublisherIdAmazon, "adMobPublisherIdAmazon", adMobPublisherId);
    fill(adMobPublisherIdSamsung, "adMobPublisherIdSamsung", adMobPublisherId);
    fill(adMobPublisherIdHuawei, "adMobPublisherIdHuawei", adMobPublisherId);
    if (editor && adMobIncentivePublisherId.empty())
        eng::log::warning(
            "NO adMobPublisherId INCENTIVE in AdPlayer Video ADS FOUND!!!! - Setting id to "
            "standard id.");
    // Runs after the fill, so the test id replaces a configured one too. adxPublisherId1 to
    // adxPublisherId3 keep their values.
    if (testAdx) adxPublisherId = kTestAdxId;
    if (!blackTexture) {
        eng::log::warning(
            "AdPlayer: no blackTexture set; a plain black one is drawn behind network ads.");
        // onGUI draws nothing without a texture; a single black pixel is enough because it is
        // stretched over the screen.
        blackTexture = std::make_shared<eng::Texture>(1, 1, eng::Color::black());
    }
}

void AdPlayer::onEnable() {
    // A duplicate rejected in awake may still get this call, and must not start a second start-up
    // routine.
    if (gameObject().isDestroying()) return;
    // Sets the baseline for update, which would otherwise compare the first frame with Unknown and
    // report a turn that never happened.
    actualOrientation = eng::Screen::orientation();
    startRoutine(startUp());
}

eng::Routine AdPlayer::startUp() {
    // Waits at most waitFramesBeforeActivating frames, 10 by default, and stops earlier once
    // another scene is active.
    for (int i = 0; i < waitFramesBeforeActivating && inStartUpScene(); ++i)
        co_await eng::EndOfFrame{};

    // The global state is made by the start-up driver; nothing here goes on without it.
    while (!GlobalVariables::find()) co_await eng::EndOfFrame{};
    // The object is looked up again on each pass because it can vanish between frames. In that
    // case the loop ends and the null test below leaves the routine, with startingUp() still true.
    while (GlobalVariables::find() && GlobalVariables::find()->global_app_name.empty())
        co_await eng::EndOfFrame{};
    GlobalVariables* global = GlobalVariables::find();
    if (!global) co_return;
    // The raw pointer and the build reference are used only up to the next co_await. After a
    // suspension the code goes through this reference and tests it first.
    myGlobalVariables = eng::Ref<GlobalVariables>(global);
    postQuery = global->global_app_query;
    ageVerification = global->ageVerification;
    familyApp = global->familyApp;

    // Later stores win: a build for Samsung and Amazon takes the Samsung id.
    const std::string& build = global->global_app_build_id;
    // The match is a case-sensitive search anywhere in the build id: "shop-amazon" matches,
    // "Amazon" does not.
    if (!adMobPublisherIdAmazon.empty() && build.find("amazon") != std::string::npos)
        adMobPublisherId = adMobPublisherIdAmazon;
    if (!adMobPublisherIdSamsung.empty() && build.find("samsung") != std::string::npos)
        adMobPublisherId = adMobPublisherIdSamsung;
    if (!adMobPublisherIdHuawei.empty() && build.find("huawei") != std::string::npos)
        adMobPublisherId = adMobPublisherIdHuawei;

    // A family app without age verification skips the whole block: no age, no list exchange, and
    // no switching off of slots when offline.
    if (ageVerification || !familyApp) {
        if (ageVerification) {
            // Year 0 means that no age has been given yet. This wait has no time limit, so no slot
            // is loaded before the player answers.
            while (myGlobalVariables && myGlobalVariables->ageVerifYear == 0)
                co_await eng::EndOfFrame{};
            if (!myGlobalVariables) co_return;
            age = myGlobalVariables->ageVerifYear;
            const PlayerAge player = playerAgeNow(age);
            // Both flags start as true and are only lowered here. They must be settled before the
            // loads below, whose requests carry the age tags.
            if (player.under13()) over13 = false;
            if (player.underAgeOfConsent()) over16 = false;
            debug("age " + std::to_string(age) + ", years " +
                  (player.years ? std::to_string(*player.years) : std::string("unknown")));
        }
        if (QVNetwork::QVOnline()) {
            // Awaited, so the exchange has ended before any slot is created.
            co_await startRoutine(startUpPriorityList());
        } else {
            // Offline at start: the seven network slots stay off for the run.
            VungleActive = AdxActive = AdxActive1 = AdxActive2 = AdxActive3 = AdmobActive =
                AdmobIncentiveActive = false;
            debug("offline at start: network slots off for the run");
        }
    }

    // Comes after the store choice and so overrides it, and before CreateAndLoadInterstitial, so
    // that the first load already has the final id.
    if (badDevice() && !AdmobCodeForBadDeviceAndroid.empty())
        adMobPublisherId = AdmobCodeForBadDeviceAndroid;

    // From here on startingUp() is false, even though the loads below have only been started.
    slotsReady_ = true;
    if (AdmobActive) CreateAndLoadInterstitial();
    if (AdmobIncentiveActive) CreateAndLoadIncentive();
    for (int slot = 0; slot < 4; ++slot)
        if (*adxSlot(slot).active) CreateAndLoadAdx(slot);
    // Not among the flags cleared when offline, so the house interstitial is still set up without
    // a connection.
    if (QuorvelInterstitialActive) quorvelInterstitialInit();
    debug("start-up done");
}

void AdPlayer::update() {
    // Comes first so that a queued close, reward or resume has changed the state before the checks
    // below read it.
    runSdkEvents();
    if (!adstopped && !showTheAd) {
        bool skip = false;
        // Counts down only after a return from the ad. The dispatch comes once the count falls
        // below 2: a delayFrames of 3 takes two updates, 1 or 2 takes one.
        if (adStarted && backFromPause && delayFrames >= 1) {
            --delayFrames;
            if (delayFrames < 2) {
                backFromPause = false;
                delayFrames = 0;
                internalShowAd();
                skip = showTheAd;
            }
        }
        // Handles a return with no frames left to wait. skip prevents a second dispatch in the
        // same update when the first one left showTheAd set.
        if (!skip && adStarted && backFromPause && delayFrames == 0) {
            // Cleared before the call, so the same return is not handled again and a value set
            // during the dispatch survives.
            backFromPause = false;
            internalShowAd();
        }
    }

    // The start-up scene leaves a turn unrecorded, so it is handled once another scene is up.
    const eng::ScreenOrientation orientation = eng::Screen::orientation();
    if (orientation != actualOrientation && !inStartUpScene()) {
        OnRotate(portrait(actualOrientation) ? "Landscape" : "Portrait");
        actualOrientation = orientation;
    }
}

void AdPlayer::onGUI() {
    if (!adStarted || interstitialNoBackground || !blackTexture) return;
    eng::GUI::setDepth(-200000000);
    // The size is read at every draw, so the cover follows a screen turn.
    eng::GUI::drawTexture(eng::Rect{0, 0, static_cast<float>(eng::Screen::width()),
                                    static_cast<float>(eng::Screen::height())},
                          blackTexture);
}

void AdPlayer::onApplicationPause(bool paused) {
    if (paused) {
        // Only the pause that the ad itself brings makes its resume the return from it.
        if (adStarted) pausedBehindAd_ = true;
        return;
    }
    // In the queue of the SDK's events, so that a reward or a close that came first is seen first.
    const bool behindAd = pausedBehindAd_;
    // Copied and cleared now, not in the queued handler, because another pause could set the flag
    // again before that handler runs.
    pausedBehindAd_ = false;
    later([this, behindAd] {
        if (behindAd)
            appResumed();
        else if (adStarted)
            debug("resume of a pause from before the ad came up: ignored");
    });
}

void AdPlayer::appResumed() {
    // The no-connection screen is not ended by a resume.
    if (QuorvelNoConnectionStarted) return;
    // Only a resume while an ad is up is the return from it; one before (the home key during the
    // list exchange) would close the next ad as soon as it came up.
    if (!adStarted) return;
    eng::AudioListener::setPause(true);
    backFromPause = true;
    // Leaves backFromPause set, which is what lets update count the remaining frames down and
    // dispatch.
    if (delayFrames >= 1) return;
    {
        delayFrames = 0;
        // Has to be cleared here: this runs from the event queue inside update, whose zero-delay
        // branch would otherwise dispatch a second time in the same frame.
        backFromPause = false;
        internalShowAd();
    }
}

void AdPlayer::onApplicationQuit() {
    if (AdxActive) adxDestroy(0);
    for (int slot = 1; slot < 4; ++slot)
        if (adxPresent(slot)) adxDestroy(slot);
    if (AdmobActive) destroyAdMob();
    if (AdmobIncentiveActive) adMobIncentive.reset();
}

void AdPlayer::onDestroy() {
    // Goes through all four slots whatever their active flags say, since a flag may have been
    // switched off after its ad was created. adxDestroy is therefore also called for slots that
    // hold no ad.
    for (int slot = 0; slot < 4; ++slot) adxDestroy(slot);
    destroyAdMob();
    // The rewarded video is the SDK's one object of the run: it is only let go.
    adMobIncentive.reset();
}

}  // namespace qv
