// The network slots over the ads SDK: the AdMob interstitial, the shared AdMob rewarded video,
// Ad Exchange slots 0 to 3 and the Windows interstitial's hooks. Each slot keeps one ad loaded
// and shows it in two steps: the first puts it on screen, the second (after the app came back
// from it) records it as seen, logs it and loads the next one.
#include "ads/ad_player.h"
#include "engine/core/time.h"

namespace qv {

namespace {

constexpr double kLoadSpacing = 0.2;
constexpr int kMaxRetries = 4;  // the counter is never reset: at most 5 retries per run

double now() {
    return eng::Time::realtimeSinceStartup();
}

}  // namespace

// The result points at this object's own fields, so a write through it changes the orchestrator
// itself. Any number other than 1 to 3 gives slot 0.
AdPlayer::AdxSlot AdPlayer::adxSlot(int slot) {
    switch (slot) {
        case 1:
            return {&adxInterstitial1, &AdxActive1, &adxPublisherId1, &correctErrorsTimesAdx1};
        case 2:
            return {&adxInterstitial2, &AdxActive2, &adxPublisherId2, &correctErrorsTimesAdx2};
        case 3:
            return {&adxInterstitial3, &AdxActive3, &adxPublisherId3, &correctErrorsTimesAdx3};
        default:
            return {&adxInterstitial, &AdxActive, &adxPublisherId, &correctErrorsTimesAdx};
    }
}

bool AdPlayer::adxPresent(int slot) {
    AdxSlot s = adxSlot(slot);
    return *s.active && !s.unitId->empty();
}

// The ad is destroyed before the pointer is dropped, because handlers and waiting loads that still
// find the old object check `isDestroyed()`.
void AdPlayer::adxDestroy(int slot) {
    AdxSlot s = adxSlot(slot);
    if (*s.ad) (*s.ad)->destroy();
    s.ad->reset();
}

void AdPlayer::destroyAdMob() {
    if (adMobInterstitial) adMobInterstitial->destroy();
    adMobInterstitial.reset();
}

// Queues loads one spacing apart over all slots, with `waitTimeUntilStarInitGoogle` as the time of
// the last one given out. Two loads asked for at 10.0 s with nothing waiting are due at 10.2 s and
// 10.4 s.
void AdPlayer::scheduleLoad(std::function<void(const eng::ads::AdRequest&)> load) {
    const double due = std::max(now(), waitTimeUntilStarInitGoogle) + kLoadSpacing;
    waitTimeUntilStarInitGoogle = due;
    startRoutine(loadWhenDue(due, std::move(load)));
}

eng::Routine AdPlayer::loadWhenDue(double due,
                                   std::function<void(const eng::ads::AdRequest&)> load) {
    while (now() < due) co_await eng::NextFrame{};
    // The request is built when the load is due, not when it was queued, so it carries the age and
    // consent tags of that moment.
    eng::ads::AdRequestBuilder builder;
    load(setAgePermissions(builder).build());
}

// An ad that closes ends its request once, whichever of the app's resume and the closed
// event comes first: the closed event alone is enough to run the closing dispatch next frame.
// A closed event without an opened ad before it (a duplicate, or one that comes late) is
// ignored: it must not close the next ad.
void AdPlayer::adClosed() {
    if (!adOpened_) {
        debug("closed event without an open ad: ignored");
        return;
    }
    adOpened_ = false;
    delayFrames = 0;
    // If the app's resume already ran the slot's second step, `adStarted` is false and this late
    // close does not flag a second return.
    backFromPause = adStarted;
}

// An opening event handled after the second step leaves `adOpened_` false, so the close that
// follows it is ignored too.
void AdPlayer::adOpened() {
    adOpened_ = adStarted;
}

// SDK events are handled in a frame after the one they came in: the SDK's thread (or the
// stand-in's frame start) never runs orchestrator logic directly.
void AdPlayer::later(std::function<void()> handle) {
    sdkEvents_.push_back({eng::Time::frameCount(), std::move(handle)});
}

void AdPlayer::runSdkEvents() {
    if (sdkEvents_.empty()) return;
    const int frame = eng::Time::frameCount();
    std::vector<SdkEvent> due;
    // Due events leave the queue before any handler runs, so a handler that leads to `later()` can
    // add to `sdkEvents_` without disturbing the loop below. An event stamped with frame 100 runs
    // in frame 101 at the earliest.
    std::erase_if(sdkEvents_, [&](SdkEvent& e) {
        if (e.frame >= frame) return false;
        due.push_back(std::move(e));
        return true;
    });
    for (SdkEvent& e : due) e.handle();
}

// The ad must already be stored in its slot: the load time to stamp is found by comparing
// pointers, and an ad found in no Ad Exchange slot stamps `adMobLoadedAt_`.
void AdPlayer::attachInterstitialHandlers(eng::ads::InterstitialAd& ad, std::string name,
                                          std::function<void()> retry) {
    const eng::Object* owner = this;
    double* loadedAt = &adMobLoadedAt_;
    for (int slot = 0; slot < 4; ++slot)
        if (adxSlot(slot).ad->get() == &ad) loadedAt = &adxLoadedAt_[slot];
    // A load's answer that comes after its ad object was replaced is for the old object only.
    std::weak_ptr<eng::ads::Ad> weak = ad.shared_from_this();
    auto current = [weak] {
        auto a = weak.lock();
        return a && !a->isDestroyed();
    };
    ad.onAdLoaded.add(owner, [this, loadedAt, name, current] {
        later([this, loadedAt, name, current] {
            // Checked in the deferred handler, not when the event comes in, so that a replacement
            // made between the two is noticed as well.
            if (!current()) return;
            *loadedAt = now();
            debug(name + " loaded");
        });
    });
    ad.onAdFailedToLoad.add(owner, [this, name, retry, current](std::string message) {
        later([this, name, retry, current, message] {
            debug(name + " failed to load: " + message);
            if (current()) retry();
        });
    });
    ad.onAdOpening.add(owner, [this, name] {
        later([this, name] {
            debug(name + " opened");
            adOpened();
        });
    });
    ad.onAdClosed.add(owner, [this, name] {
        later([this, name] {
            debug(name + " closed");
            adClosed();
        });
    });
    ad.onAdLeavingApplication.add(
        owner, [this, name] { later([this, name] { debug(name + " left the application"); }); });
}

void AdPlayer::CreateAndLoadInterstitial() {
    if (startingUp()) return;  // no ad request before the age is known
    destroyAdMob();
    adMobInterstitial = eng::ads::InterstitialAd::create(adMobPublisherId);
    // The old ad's load time must not count for the new object; -1 stands until the new one's
    // loaded event is handled.
    adMobLoadedAt_ = -1;
    attachInterstitialHandlers(*adMobInterstitial, "admob interstitial", [this] {
        if (correctErrorsTimesAdmob > kMaxRetries) return;
        ++correctErrorsTimesAdmob;
        CreateAndLoadInterstitial();
    });
    // The waiting load holds the ad weakly: if the slot is reloaded or stopped before the load is
    // due, it lapses and the replacement brings its own.
    std::weak_ptr<eng::ads::InterstitialAd> ad = adMobInterstitial;
    scheduleLoad([ad](const eng::ads::AdRequest& request) {
        if (auto a = ad.lock(); a && !a->isDestroyed()) a->load(request);
    });
}

// `adStarted` tells the two steps apart: the first call sets it, the next one finds it set and
// finishes the ad. The flags are reset before `show()`, so that nothing left over from an earlier
// ad can pass for this one's return.
void AdPlayer::sdkSlotStep(const char* network, const std::function<void()>& show,
                           const std::function<void()>& reload) {
    if (!adStarted) {
        adStarted = true;
        adOpened_ = false;
        backFromPause = false;  // a resume before this ad came up is not its return
        delayFrames = 3;
        pausedBehindAd_ = false;
        show();
        return;
    }
    adStarted = false;
    // Moves past the entry that served the ad, for example from 2 to 3. `adSeen` then makes every
    // slot step return at its first check until it is cleared.
    ++actualAd;
    reload();
    adSeen = true;
    startRoutine(adPlayedLog(network, ""));
}

void AdPlayer::AdmobInterstitial() {
    if (!AdmobActive || adSeen) return;
    sdkSlotStep(
        "admob",
        [this] {
            if (adMobInterstitial) adMobInterstitial->show();
        },
        [this] { CreateAndLoadInterstitial(); });
}

void AdPlayer::CreateAndLoadAdx(int slot) {
    if (startingUp()) return;
    AdxSlot s = adxSlot(slot);
    // Slots 1 to 3 are optional and load nothing without an id; slot 0 is not checked.
    if (slot > 0 && s.unitId->empty()) return;
    if (badDevice() && AdxExcludeWithBadDevice) {
        *s.active = false;
        return;
    }
    adxDestroy(slot);
    *s.ad = eng::ads::InterstitialAd::create(*s.unitId);
    adxLoadedAt_[slot] = -1;
    attachInterstitialHandlers(**s.ad, "adx interstitial " + std::to_string(slot), [this, slot] {
        // Looked up again because `s` is a local that is gone when a retry runs.
        AdxSlot again = adxSlot(slot);
        if (*again.retries > kMaxRetries) return;
        ++*again.retries;
        CreateAndLoadAdx(slot);
    });
    std::weak_ptr<eng::ads::InterstitialAd> ad = *s.ad;
    scheduleLoad([ad](const eng::ads::AdRequest& request) {
        if (auto a = ad.lock(); a && !a->isDestroyed()) a->load(request);
    });
}

void AdPlayer::adxStep(int slot) {
    AdxSlot s = adxSlot(slot);
    if (!*s.active || adSeen) return;
    sdkSlotStep(
        "adx",
        [&s] {
            if (*s.ad) (*s.ad)->show();
        },
        [this, slot] { CreateAndLoadAdx(slot); });
}

// Also serves as the retry after a failed load: later calls find the handlers attached and only
// queue another load.
void AdPlayer::CreateAndLoadIncentive() {
    if (startingUp()) return;
    if (badDevice() && AdmobIncentiveExcludeWithBadDevices) {
        AdmobIncentiveActive = AdmobIncentiveActiveIOS = false;
        return;
    }
    adMobIncentive = eng::ads::RewardBasedVideoAd::instance();
    // The instance is shared for the whole run: its handlers are attached once.
    if (!incentiveHandlersAttached_) {
        incentiveHandlersAttached_ = true;
        const eng::Object* owner = this;
        adMobIncentive->onAdLoaded.add(owner, [this] {
            later([this] {
                incentiveLoadedAt_ = now();
                debug("rewarded video loaded");
            });
        });
        adMobIncentive->onAdFailedToLoad.add(owner, [this](std::string message) {
            later([this, message] {
                debug("rewarded video failed to load: " + message);
                if (correctErrorsTimesAdmobIncentive > kMaxRetries) return;
                ++correctErrorsTimesAdmobIncentive;
                CreateAndLoadIncentive();
            });
        });
        adMobIncentive->onAdOpening.add(owner, [this] {
            later([this] {
                debug("rewarded video opened");
                adOpened();
            });
        });
        adMobIncentive->onAdClosed.add(owner, [this] {
            later([this] {
                debug("rewarded video closed");
                adClosed();
            });
        });
        adMobIncentive->onAdLeavingApplication.add(
            owner, [this] { later([this] { debug("rewarded video left the application"); }); });
        adMobIncentive->onAdRewarded.add(owner, [this](std::string, double) {
            later([this] {
                debug("rewarded");
                // A reward counts only between the two steps of an incentive request; the same
                // video shown for an ordinary request sets nothing.
                if (adStarted && incentive) isRewarded = true;
            });
        });
    }
    reloadIncentive();
}

void AdPlayer::AdmobIncentive() {
    if (!AdmobIncentiveActive || adSeen) return;
    sdkSlotStep(
        "admob",
        [this] {
            // Cleared before the show so that a reward from an earlier video is not credited to
            // this one.
            isRewarded = false;
            if (adMobIncentive) adMobIncentive->show();
        },
        [this] { reloadIncentive(); });
}

bool AdPlayer::areThereIncentiveAds() const {
    // One loaded an hour ago has expired: the request would reload it rather than show it.
    return adMobIncentive && AdmobIncentiveActive && adMobIncentive->isLoaded() &&
           now() - incentiveLoadedAt_ < kAdExpirySeconds;
}

// Takes the same two steps as `sdkSlotStep`, but through the hooks. Canvas input is blocked only
// when a show hook exists, and the second step gives it back in either case.
void AdPlayer::WindowsInterstitial() {
    if (!WindowsInterstitalActive || adSeen) return;
    if (!adStarted) {
        adStarted = true;
        delayFrames = 3;
        pausedBehindAd_ = false;
        backFromPause = false;
        if (ShowWindowsInterstitialEvent) {
            ShowWindowsInterstitialEvent();
            blockCanvas();
        }
        return;
    }
    adStarted = false;
    ++actualAd;
    resumeCanvas();
    InterstitialWindowsReady = false;
    if (RequestWindowsInterstitialEvent) RequestWindowsInterstitialEvent();
    adSeen = true;
    startRoutine(adPlayedLog("windows", ""));
}

void AdPlayer::InterstitialStatusResult(std::string status) {
    debug("windows interstitial status: " + status);
    if (CloseWindowsInterstitialEvent) CloseWindowsInterstitialEvent();
    // Ends the frame wait set by the first step. `adStarted` stays set, so the next call of
    // `WindowsInterstitial` takes the second step.
    backFromPause = false;
    delayFrames = 0;
}

void AdPlayer::InterstitialErrorReceived(std::string error) {
    debug("windows interstitial error: " + error);
    backFromPause = false;
    delayFrames = 0;
}

// Each active slot queues a fresh load. With all six active and no load waiting, the last is due
// 1.2 s after the turn.
void AdPlayer::OnRotate(std::string orientation) {
    debug("rotated to " + orientation);
    OnRotateAdmob();
    OnRotateAdmobInc();
    OnRotateAdx();
    OnRotateAdx1();
    OnRotateAdx2();
    OnRotateAdx3();
}

void AdPlayer::OnRotateAdmob() {
    if (AdmobActive) CreateAndLoadInterstitial();
}

// The shared instance loads again; nothing is destroyed.
void AdPlayer::OnRotateAdmobInc() {
    if (AdmobIncentiveActive) reloadIncentive();
}

void AdPlayer::reloadIncentive() {
    if (!adMobIncentive) return;
    incentiveLoadedAt_ = -1;
    std::weak_ptr<eng::ads::RewardBasedVideoAd> ad = adMobIncentive;
    // The id is copied now, so a change of the setting while the load waits does not affect it.
    std::string unitId = adMobIncentivePublisherId;
    scheduleLoad([ad, unitId](const eng::ads::AdRequest& request) {
        if (auto a = ad.lock()) a->load(request, unitId);
    });
}

void AdPlayer::onRotateAdx(int slot) {
    if (*adxSlot(slot).active) CreateAndLoadAdx(slot);
}

void AdPlayer::AdmobStop() {
    destroyAdMob();
}

void AdPlayer::AdmobRestart() {
    CreateAndLoadInterstitial();
}

void AdPlayer::AdmobIncentiveStop() {
    // Only this reference is dropped. The handlers stay attached to the shared instance and
    // `incentiveHandlersAttached_` stays true, so a restart does not attach them twice.
    adMobIncentive.reset();
}

void AdPlayer::AdmobIncentiveRestart() {
    CreateAndLoadIncentive();
}

// `adstopped` pairs this with `RestartAllInterstitial`: a second stop, or a restart without a
// stop, does nothing. The rewarded video and the Windows hooks are left alone.
void AdPlayer::StopAllInterstitial() {
    if (adstopped) return;
    if (AdmobActive) AdmobStop();
    if (AdxActive) AdxStop();
    for (int slot = 1; slot < 4; ++slot)
        if (adxPresent(slot)) adxDestroy(slot);
    adstopped = true;
}

void AdPlayer::StopOnBadDeviceInterstitial() {
    if (badDevice()) StopAllInterstitial();
}

void AdPlayer::RestartAllInterstitial() {
    if (!adstopped) return;
    if (AdmobActive) AdmobRestart();
    if (AdxActive) AdxRestart();
    // The same test as in the stop, so slots 1 to 3 come back only if they are active and have an
    // id.
    for (int slot = 1; slot < 4; ++slot)
        if (adxPresent(slot)) CreateAndLoadAdx(slot);
    adstopped = false;
}

}  // namespace qv
