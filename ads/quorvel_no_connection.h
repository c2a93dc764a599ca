#pragma once
// The no-connection screen: when the game asks for an ad while offline, an orchestrator with
// `QuorvelNoConnectionActive` shows this full-screen canvas for `timerSeconds` of game time, or
// until the device reports reachability again; the request then ends as a completed ad. It
// lives on a child object of "QuorvelVideoAds" and calls the orchestrator's step
// `QuorvelNoConnection` back when it closes. A screen that cannot run (time scale below 1, so
// its countdown would never end) ends the step at once without an ad.
//
// `quorvelTimer` fills the screen's progress image over `time_` seconds each time its object
// is switched on. A pause (the app in the background) starts both countdowns over.
#include "engine/core/engine.h"

namespace qv {

class quorvelNoConnection : public eng::Component {
    ENG_COMPONENT(quorvelNoConnection, eng::Component)
public:
    float timerSeconds = 15;
    bool started = false;
    eng::Ref<eng::GameObject> adCanvas;
    eng::Ref<eng::GameObject> timer;
    bool debugMessages = false;
    bool pauseCounting = false;

    void onEnable() override;
    void onApplicationPause(bool paused) override { pauseCounting = paused; }
    // Called by the orchestrator's first step.
    void showNoConnectionInterstitial();

private:
    eng::Routine screen();
    void debug(const std::string& line) const;
};

class quorvelTimer : public eng::Component {
    ENG_COMPONENT(quorvelTimer, eng::Component)
public:
    float time_ = 15;
    bool pauseCounting = false;

    void onEnable() override;
    void onApplicationPause(bool paused) override { pauseCounting = paused; }

private:
    eng::Routine fill();
};

}  // namespace qv
