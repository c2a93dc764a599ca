#pragma once
// The ad orchestrator on the full headless runtime with the local ad server as its peer: a
// start-up scene with the global state (its app name set as the driver sets it) and
// "QuorvelVideoAds", and a caller that records every answer it gets.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_player.h"
#include "ads/quorvel_no_connection.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/calendar.h"
#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/platform/ads/ads_system.h"
#include "engine/platform/platform.h"
#include "engine/runtime.h"
#include "services/ad_server.h"
#include "services/global_variables.h"
#include "support/engine_fixture.h"
#include "support/local_server_test.h"
#include "tools/adserver/local_ad_server.h"

namespace qv::test {

// Records the answers "QuorvelVideoAdFinished" brings.
class AdAnswerRecorder : public eng::Component {
    ENG_COMPONENT(AdAnswerRecorder, eng::Component)
public:
    std::vector<bool> answers;
    void QuorvelVideoAdFinished(bool played) { answers.push_back(played); }
};

// Stands for the ads manager: its banners are off between deactivateAds and activateAds.
class BannerProbe : public eng::Component {
    ENG_COMPONENT(BannerProbe, eng::Component)
public:
    bool bannersOn = true;
    int switchedOff = 0;
    void deactivateAds() {
        bannersOn = false;
        ++switchedOff;
    }
    void activateAds() { bannersOn = true; }
};

class AdPlayerTest : public LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        if (HasFatalFailure()) return;
        installStartUpScenes([this](eng::Engine& e) { buildStartUp(e); });
        engine().calendar().set(*eng::parseLocalDateTime("2026-06-01"));
    }

    // A new engine for one row of a table.
    void fresh() {
        TearDown();
        SetUp();
    }

    void buildStartUp(eng::Engine& e) {
        eng::GameObject* g = e.createObject(std::string(GlobalVariables::kObjectName));
        auto* global = g->addComponent<GlobalVariables>();
        global->global_app_query = appQuery;
        global->global_app_build_id = buildId;
        global->ageVerification = ageVerification;
        global->familyApp = familyApp;
        global->TagForChildDirectedTreatment = childDirected;
        global->ageVerifYear = birthYear;
        global->global_app_name = "Surprise Eggs";
        eng::GameObject* o = e.createObject("Video Ads");
        o->setActive(false);
        auto* ads = o->addComponent<AdPlayer>();
        ads->adOrder = {"admobinterstitial"};
        ads->blackTexture = std::make_shared<eng::Texture>(4, 4, eng::Color::black());
        if (configure) configure(*ads);
        o->setActive(true);
        e.createObject("Caller")->addComponent<AdAnswerRecorder>();
    }

    void startUp() {
        ASSERT_TRUE(engine().scenes().loadSceneNow("PrePostAd"));
        frames(1);
    }
    // Start-up through to the loaded slots.
    void startUpLoaded() {
        startUp();
        ASSERT_TRUE(runUntil([this] { return player() && !player()->startingUp(); }));
        ASSERT_TRUE(runUntil([this] {
            return player()->adMobInterstitial && player()->adMobInterstitial->isLoaded();
        }));
    }

    // The no-connection screen as the start-up scene carries it: below the orchestrator's
    // object, a canvas switched off with the timer's fill image inside it.
    void addNoConnectionScreen(eng::GameObject& orchestrator) {
        eng::GameObject* holder = make("No Connection", &orchestrator);
        auto* screen = holder->addComponent<quorvelNoConnection>();
        eng::GameObject* canvas = make("No Connection Canvas", holder);
        canvas->addComponent<eng::Canvas>();
        canvas->setActive(false);
        eng::GameObject* timer = make("Timer", canvas);
        timer->addComponent<eng::RectTransform>();
        auto* image = timer->addComponent<eng::Image>();
        image->filled = true;
        image->fillAmount = 0;
        timer->addComponent<quorvelTimer>();
        screen->adCanvas = eng::Ref<eng::GameObject>(canvas);
        screen->timer = eng::Ref<eng::GameObject>(timer);
    }

    AdPlayer* player() {
        eng::GameObject* o = eng::find(AdPlayer::kObjectName);
        return o ? o->getComponent<AdPlayer>() : nullptr;
    }
    eng::GameObject* caller() { return eng::find("Caller"); }
    const std::vector<bool>& answers() {
        return caller()->getComponent<AdAnswerRecorder>()->answers;
    }
    void request(std::string_view kind = "QuorvelShowVideoAd") {
        eng::find(AdPlayer::kObjectName)->sendMessage(kind, eng::Ref<eng::GameObject>(caller()));
    }
    eng::ads::AdsSystem& ads() { return *eng::ads::AdsSystem::find(); }

    int requestsTo(const std::string& pathPart) {
        int n = 0;
        for (const auto& r : server_->requests())
            if (r.path.find(pathPart) != std::string::npos) ++n;
        return n;
    }
    void goOffline() {
        eng::PlatformSystem::find()->reachability().force(eng::NetworkReachability::NotReachable);
    }

    std::string appQuery = "app_name=Surprise Eggs&own_apps=abc&os=android";
    std::string buildId = "com.quorvel.surpriseeggs";
    bool ageVerification = false, familyApp = false, childDirected = false;
    int birthYear = 0;
    std::function<void(AdPlayer&)> configure;
};

}  // namespace qv::test
