// The no-connection screen and its progress fill, and the orchestrator's step that shows it
// and, when it closes, ends the request as a completed ad.
#include "ads/quorvel_no_connection.h"

#include "ads/ad_player.h"
#include "ads/house_ads_shown.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/gui/canvas.h"
#include "engine/platform/reachability.h"

namespace qv {

ENG_REGISTER(quorvelNoConnection) {
    b.field("timerSeconds", &quorvelNoConnection::timerSeconds)
        .field("started", &quorvelNoConnection::started)
        .field("adCanvas", &quorvelNoConnection::adCanvas)
        .field("timer", &quorvelNoConnection::timer)
        .field("debugMessages", &quorvelNoConnection::debugMessages)
        .field("pauseCounting", &quorvelNoConnection::pauseCounting);
}

ENG_REGISTER(quorvelTimer) {
    b.field("time_", &quorvelTimer::time_).field("pauseCounting", &quorvelTimer::pauseCounting);
}

namespace {

// Only the direct parent is searched; a child at the scene root, or one whose parent has no
// AdPlayer, gives null, and both callers check for it.
AdPlayer* orchestratorAbove(const eng::Component& child) {
    eng::Transform* parent = child.transform().parent();
    return parent ? parent->gameObject().getComponent<AdPlayer>() : nullptr;
}

}  // namespace

void quorvelNoConnection::debug(const std::string& line) const {
    if (debugMessages) eng::log::info("VAD no connection: " + line);
}

// One screen per process: a copy enabled after the first one removes its own object.
void quorvelNoConnection::onEnable() {
    // A screen that has already claimed its place skips the search, so switching its object off
    // and on again never makes it remove itself.
    if (started) return;
    for (quorvelNoConnection* other :
         eng::Engine::current().findComponents<quorvelNoConnection>(true)) {
        // A holder that is itself being destroyed does not count, so its successor may take over.
        if (other != this && other->started && !other->gameObject().isDestroying()) {
            eng::Engine::current().destroy(&gameObject());
            return;
        }
    }
    started = true;
}

void quorvelNoConnection::showNoConnectionInterstitial() {
    startRoutine(screen());
}

// Runs the screen from start to end: set the fill time, show the canvas, count down in game time,
// hide the canvas, then call the orchestrator's step a second time to end the request.
eng::Routine quorvelNoConnection::screen() {
    if (eng::Time::timeScale() < 1) {
        // Game time runs slow or stands still: the countdown could not end. The orchestrator's
        // first step finishes before the request is ended.
        debug("time scale below 1: not shown");
        // QuorvelNoConnectionStarted is set only after showNoConnectionInterstitial returns, and
        // noConnectionNotShown does nothing while it is false, so the callback has to wait a
        // frame.
        co_await eng::NextFrame{};
        if (AdPlayer* player = orchestratorAbove(*this)) player->noConnectionNotShown();
        co_return;
    }
    started = true;
    // Set before the canvas goes active, because fill() takes its first end time from time_ as
    // soon as it starts.
    if (timer)
        if (auto* fill = timer->getComponent<quorvelTimer>()) fill->time_ = timerSeconds;
    if (adCanvas)
        adCanvas->setActive(true);
    else
        eng::log::warning("quorvelNoConnection: no adCanvas set; the countdown runs unseen.");
    HouseAdsShown::current().opened("no-connection screen", "");
    bool online = false;
    double stop = eng::Time::time() + timerSeconds;
    while (stop > eng::Time::time()) {
        bool restarted = false;
        // While paused the end keeps moving: with 15 seconds, a countdown begun at game time 100
        // and still paused at 106 ends at 121 instead of 115.
        if (pauseCounting) {
            stop = eng::Time::time() + timerSeconds;
            restarted = true;
        }
        co_await eng::WaitSeconds{eng::Time::deltaTime()};
        // A pass that began paused does not look at reachability; the first pass after it does.
        if (!restarted &&
            eng::Reachability::internetReachability() != eng::NetworkReachability::NotReachable) {
            debug("online again");
            online = true;
            // An end time of 0 fails the loop condition, so the countdown stops at its next check.
            stop = 0;
        }
    }
    if (adCanvas) adCanvas->setActive(false);
    HouseAdsShown::current().ended(online ? "closed when the device came online" : "timed out");
    if (AdPlayer* player = orchestratorAbove(*this))
        player->QuorvelNoConnection();
    else
        eng::log::warning("quorvelNoConnection: no AdPlayer on the parent object; nothing to end.");
}

void quorvelTimer::onEnable() {
    startRoutine(fill());
}

// Without a pause the fill is elapsed time over time_: 3 seconds into 15 gives 0.2. The loop is
// entered only when the end lies ahead of the start, so the divisor is above zero.
eng::Routine quorvelTimer::fill() {
    double stop = eng::Time::time() + time_;
    const double start = eng::Time::time();
    eng::Image* image = gameObject().getComponent<eng::Image>();
    while (stop > eng::Time::time()) {
        if (pauseCounting)
            stop = eng::Time::time() + time_;
        else if (image)
            image->fillAmount = static_cast<float>((eng::Time::time() - start) / (stop - start));
        co_await eng::WaitSeconds{eng::Time::deltaTime()};
    }
}

// Called twice for each ad, with adStarted telling the calls apart: the orchestrator's call puts
// the screen up, and the call from screen() closes the request. Once adSeen is set, further calls
// return at the guard.
void AdPlayer::QuorvelNoConnection() {
    if (!QuorvelNoConnectionActive || adSeen) return;
    if (!adStarted) {
        auto* screen = gameObject().getComponentInChildren<quorvelNoConnection>(true);
        if (!screen || !screen->isActiveAndEnabled()) {
            // Nothing could close it again: the request ends without an ad.
            eng::log::warning(
                "AdPlayer: QuorvelNoConnectionActive but no active quorvelNoConnection "
                "below QuorvelVideoAds; the request ends without an ad.");
            return;
        }
        deactivateQuitButtonController();
        interstitialNoBackground = true;
        screen->showNoConnectionInterstitial();
        QuorvelNoConnectionStarted = true;
        adStarted = true;
        return;
    }
    interstitialNoBackground = false;
    QuorvelNoConnectionStarted = false;
    adStarted = false;
    ++actualAd;
    // Set before internalShowAd runs, so that this step would return at once if it were reached
    // again from there.
    adSeen = true;
    internalShowAd();
    startRoutine(adPlayedLog("quorvelnoconnection", "no connection interstitial shown"));
    eng::AudioListener::setPause(false);
    startRoutine(waitActivateQuitMenu());
}

// The way out when the countdown could not run: it undoes the first call's flags but leaves
// actualAd and adSeen alone, since no ad was seen.
void AdPlayer::noConnectionNotShown() {
    if (!QuorvelNoConnectionStarted) return;
    interstitialNoBackground = false;
    QuorvelNoConnectionStarted = false;
    adStarted = false;
    startRoutine(waitActivateQuitMenu());
    endRequestUnlessAdUp(false);
}

}  // namespace qv
