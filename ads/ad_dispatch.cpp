// Requests, their acceptance, the dispatch walk over the priority list, the end of a request
// with its one answer, and what is held off while an ad is up: banners, the quit menu, the quit
// controller and UI input. Also the age and consent tags of every network ad request.
#include <utility>

#include "ads/ad_player.h"
#include "ads/raycaster_block.h"
#include "consent/player_age.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "services/global_variables.h"
#include "services/qv_network.h"

namespace qv {

namespace {

constexpr double kWalkLimitSeconds = 20;
constexpr float kQuitMenuBackAfter = 0.3f;

double now() {
    return eng::Time::realtimeSinceStartup();
}

// The Ad Exchange slot a list entry names, or -1.
int adxSlotOf(std::string_view entry) {
    for (size_t slot = 0; slot < AdPlayer::kAdxEntries.size(); ++slot)
        if (entry == AdPlayer::kAdxEntries[slot]) return static_cast<int>(slot);
    return -1;
}

}  // namespace

// A request kind's flags are set only for a fresh request: a running one keeps its kind (a
// rewarded video turned into a plain request could not be closed), and only its answer moves.
void AdPlayer::QuorvelShowVideoAd(eng::Ref<eng::GameObject> caller) {
    if (showingAd) return QuorvelShowVideoAdForReal(caller);
    playNow = incentive = isRewarded = false;
    QuorvelShowVideoAdForReal(caller);
}

void AdPlayer::QuorvelShowVideoAdInstant(eng::Ref<eng::GameObject> caller) {
    if (showingAd) return QuorvelShowVideoAdForReal(caller);
    playNow = true;
    incentive = isRewarded = false;
    QuorvelShowVideoAdForReal(caller);
}

void AdPlayer::QuorvelShowVideoAdIncentive(eng::Ref<eng::GameObject> caller) {
    if (showingAd) return QuorvelShowVideoAdForReal(caller);
    playNow = incentive = true;
    isRewarded = false;
    QuorvelShowVideoAdForReal(caller);
}

void AdPlayer::QuorvelShowVideoAdTimed(eng::Ref<eng::GameObject> caller) {
    const int wait = eng::Random::range(videoTimedMinWait, videoTimedMaxWait);
    if (now() < waitStartTimeSave + wait) return;
    waitStartTimeSave = now();
    if (showingAd) return QuorvelShowVideoAdForReal(caller);
    playNow = incentive = isRewarded = false;
    QuorvelShowVideoAdForReal(caller);
}

void AdPlayer::KillAllAds(eng::Ref<eng::GameObject>) {}

void AdPlayer::OnLoadingLevel() {
    waitStartTimeSave = now();
}

void AdPlayer::QuorvelShowVideoAdForReal(eng::Ref<eng::GameObject> caller) {
    if (adstopped) RestartAllInterstitial();
    // A later caller takes over the answer of a running request.
    MessageBackObject = caller;
    if (showingAd) return;
    adSeen = adStarted = backFromPause = false;
    actualAd = delayFrames = 0;
    showingAd = showTheAd = true;
    waitStartTimeSave = playStartTime = now();
    if (QVNetwork::QVOnline() || QuorvelNoConnectionActive) {
        startRoutine(GetMyAdsPriorityList());
        return;
    }
    debug("offline: request refused");
    showingAd = showTheAd = false;
    eng::AudioListener::setPause(false);
    sendAnswer();
}

void AdPlayer::sendAnswer() {
    const bool answer = incentive ? isRewarded : adSeen;
    debug(std::string("answer ") + (answer ? "true" : "false"));
    if (MessageBackObject) MessageBackObject->sendMessage(kFinishedMessage, answer);
}

void AdPlayer::internalShowAd() {
    showTheAd = false;
    const bool online = QVNetwork::QVOnline();
    bool stepCalled = false;
    // An ad on screen is closed through its slot even offline: otherwise its request would end
    // below without an answer, with banners and quit menu still off.
    if ((!online && !adStarted) || QuorvelNoConnectionStarted) {
        if (QuorvelNoConnectionActive) {
            loadingStatus();
            QuorvelNoConnection();
        }
    } else {
        eng::AudioListener::setPause(true);
        auto loaded = [this](const std::shared_ptr<eng::ads::InterstitialAd>& ad, double loadedAt,
                             const std::function<void()>& rebuild) {
            if (adStarted) return true;
            if (!ad || ad->isDestroyed()) {
                // A missing ad object is rebuilt and its entry passed over; not before the
                // start-up has reached the slots (the age may not be known yet).
                if (!startingUp()) rebuild();
                return false;
            }
            if (ad->isLoaded() && now() - loadedAt >= kAdExpirySeconds) {
                debug("loaded ad expired: reloading");
                rebuild();
                return false;
            }
            return ad->isLoaded();
        };
        if (!adStarted && eng::ads::fullScreenAdShowing()) {
            // Another full-screen ad is still on screen: this request ends without one rather
            // than asking for a second ad over it. Nothing of ours should leave one up.
            eng::log::warning(
                "AdPlayer: another full-screen ad is still on screen; the request "
                "ends without an ad.");
            stepCalled = true;
        }
        while (actualAd >= 0 && actualAd < static_cast<int>(adOrder.size()) && !stepCalled) {
            if (now() - playStartTime > kWalkLimitSeconds && !adStarted) break;
            const std::string& entry = adOrder[static_cast<size_t>(actualAd)];
            std::function<void()> step;
            if (entry == "admobincentive") {
                if (incentive && AdmobIncentiveActive) {
                    bool ready = adStarted;
                    if (!ready) {
                        if (!adMobIncentive) {
                            if (!startingUp()) CreateAndLoadIncentive();
                        } else if (adMobIncentive->isLoaded() &&
                                   now() - incentiveLoadedAt_ >= kAdExpirySeconds) {
                            debug("loaded rewarded video expired: reloading");
                            CreateAndLoadIncentive();
                        } else {
                            ready = adMobIncentive->isLoaded();
                        }
                    }
                    if (ready) step = [this] { AdmobIncentive(); };
                }
            } else if (entry == "admobinterstitial") {
                if (!incentive && AdmobActive && loaded(adMobInterstitial, adMobLoadedAt_, [this] {
                        CreateAndLoadInterstitial();
                    }))
                    step = [this] { AdmobInterstitial(); };
            } else if (const int slot = adxSlotOf(entry); slot >= 0) {
                AdxSlot s = adxSlot(slot);
                if (!incentive && *s.active && !s.unitId->empty() &&
                    loaded(*s.ad, adxLoadedAt_[slot], [this, slot] { CreateAndLoadAdx(slot); }))
                    step = [this, slot] { adxStep(slot); };
            } else if (entry == "windowsinterstitial") {
                if (!incentive && WindowsInterstitalActive && InterstitialWindowsReady)
                    step = [this] { WindowsInterstitial(); };
            } else if (entry == "quorvelinterstitial") {
                if (!incentive && QuorvelInterstitialActive &&
                    (adStarted || quorvelInterstitialReady()))
                    step = [this] { QuorvelInterstitial(); };
            }
            if (step) {
                loadingStatus();
                step();
                stepCalled = true;
            } else {
                ++actualAd;
            }
        }
    }

    endRequestUnlessAdUp(online);
}

void AdPlayer::endRequestUnlessAdUp(bool online) {
    if (!adStarted) {
        loadingActivated = false;
        activateBanners();
        activateQuitMenu();
        showingAd = false;
        eng::AudioListener::setPause(false);
        sendAnswer();
    }
    if (adSeen || (!online && !QuorvelNoConnectionStarted)) {
        showingAd = adSeen = showTheAd = adStarted = backFromPause = loadingActivated = false;
        actualAd = delayFrames = 0;
        activateQuitMenu();
    }
}

void AdPlayer::loadingStatus() {
    if (loadingActivated) return;
    deactivateQuitMenu();
    deactivateBanners();
    loadingActivated = true;
}

void AdPlayer::deactivateQuitMenu() {
    // A request accepted while the previous one's give-back is still waiting holds the menu
    // from there on: the waiting give-back lapses, and the menu, still off because of us, comes
    // back when this request ends.
    ++quitMenuTurn_;
    const eng::Ref<eng::GameObject> pending = std::exchange(myQuitMenu, {});
    setQuitMenu = false;
    quitMenuObject = eng::Ref<eng::GameObject>(eng::find("Quit Menu"));
    if (quitMenuObject && quitMenuObject->activeSelf()) {
        // The quit menu skips its resume screen once when it comes back.
        quitMenuObject->sendMessage("doNotShowResume", true);
        quitMenuObject->setActive(false);
        setQuitMenu = true;
    } else if (pending && pending.get() == quitMenuObject.get()) {
        setQuitMenu = true;
    }
}

void AdPlayer::activateQuitMenu() {
    if (quitMenuObject) {
        if (setQuitMenu) {
            myQuitMenu = quitMenuObject;
            startRoutine(activateQuitMenuLater(myQuitMenu));
        }
        quitMenuObject = {};
    }
    setQuitMenu = false;
}

eng::Routine AdPlayer::activateQuitMenuLater(eng::Ref<eng::GameObject> menu) {
    const int turn = quitMenuTurn_;
    co_await eng::WaitRealSeconds{kQuitMenuBackAfter};
    if (turn != quitMenuTurn_) co_return;
    if (menu) menu->setActive(true);
    myQuitMenu = {};
}

void AdPlayer::deactivateBanners() {
    if (eng::GameObject* manager = eng::find("QuorvelAdsManager"))
        manager->sendMessage("deactivateAds");
}

void AdPlayer::activateBanners() {
    if (eng::GameObject* manager = eng::find("QuorvelAdsManager"))
        manager->sendMessage("activateAds");
}

void AdPlayer::deactivateQuitButtonController() {
    // A screen that comes up while the previous one's give-back is still waiting holds the
    // controller from there on: the waiting give-back lapses, and the controller, still off
    // because of us, is given back when this screen closes.
    ++quitControllerTurn_;
    const eng::Ref<eng::GameObject> held =
        setQuitButtonController ? quitControllerObject : eng::Ref<eng::GameObject>();
    setQuitButtonController = false;
    quitControllerObject = eng::Ref<eng::GameObject>(eng::find("QuitController"));
    if (quitControllerObject && quitControllerObject->activeSelf()) {
        quitControllerObject->setActive(false);
        setQuitButtonController = true;
    } else if (held && held.get() == quitControllerObject.get()) {
        setQuitButtonController = true;
    }
}

void AdPlayer::activateQuitButtonController() {
    if (waitActivateQuitSet) return;
    if (quitControllerObject) {
        if (setQuitButtonController) quitControllerObject->setActive(true);
        quitControllerObject = {};
    }
    setQuitButtonController = false;
}

eng::Routine AdPlayer::waitActivateQuitMenu() {
    const int turn = ++quitControllerTurn_;
    waitActivateQuitSet = true;
    loadingActivated = false;
    co_await eng::WaitSeconds{kQuitMenuBackAfter};
    // A later screen or a later give-back has taken over.
    if (turn != quitControllerTurn_) co_return;
    waitActivateQuitSet = false;
    activateQuitButtonController();
}

void AdPlayer::blockCanvas() {
    blockRaycasters(grObjects);
}

void AdPlayer::resumeCanvas() {
    resumeRaycasters(grObjects);
}

eng::ads::AdRequestBuilder& AdPlayer::setAgePermissions(eng::ads::AdRequestBuilder& builder) const {
    if (familyApp) builder.addExtra("is_designed_for_families", "true");
    const GlobalVariables* global = GlobalVariables::find();
    if ((global && global->TagForChildDirectedTreatment) || !over13)
        builder.tagForChildDirectedTreatment(true);
    else if (!over16)
        builder.addExtra("tag_for_under_age_of_consent", "true");
    // Without the age gate there is no age: the rating is the adults'.
    const std::string_view rating = ageVerification ? playerAgeNow(age).maxAdContentRating() : "MA";
    builder.addExtra("max_ad_content_rating", std::string(rating));
    return builder;
}

}  // namespace qv
