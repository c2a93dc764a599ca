#pragma once
// The shipped start-up scene with its age gate and consent dialog, on the full headless runtime
// with the local ad server as its peer and the device's calendar on a fixed day. "home" and
// "test" are small marker scenes.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "consent/age_gate.h"
#include "engine/core/calendar.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/platform/platform.h"
#include "engine/runtime.h"
#include "services/ad_server.h"
#include "services/global_variables.h"
#include "support/engine_fixture.h"
#include "support/local_server_test.h"
#include "tools/adserver/local_ad_server.h"

namespace qv::test {

// The device calendar's year in these tests.
inline constexpr int kYear = 2026;

class ConsentScene : public LocalServerTest {
protected:
    void configure(eng::EngineConfig& c) override {
        c.calendarStart = eng::ticksOf({calendarYear, 6, 15, 12});
    }

    void SetUp() override {
        LocalServerTest::SetUp();
        if (HasFatalFailure()) return;
        eng::RuntimeOptions options = serverRuntime();
        options.platform.profile.systemLanguage = language;
        options.platform.profile.locale = locale;
        options.platform.profile.screenWidth = screenWidth;
        options.platform.profile.screenHeight = screenHeight;
        options.platform.profile.screenDpi = screenDpi;
        eng::installRuntime(engine(), options);
        pointHostsAtServer();
        eng::SceneManager& scenes = engine().scenes();
        scenes.setBuildList({"PrePostAd", "home", "test"});
        for (const char* name : {"home", "test"})
            scenes.registerBuilder(
                name, [name](eng::Engine& e) { e.createObject(std::string(name) + " marker"); });
    }

    // A new engine on an empty settings store, for one row of a table.
    void fresh() {
        TearDown();
        SetUp();
        eng::Settings::deleteAll();
    }

    // Loads the shipped start-up scene and runs a few frames.
    void launch() {
        ASSERT_TRUE(engine().scenes().loadSceneNow("PrePostAd"));
        frames(3);
    }

    const std::string& sceneName() { return engine().scenes().activeScene().name(); }

    // An object by its path "Root/Child/..." (find() takes single names).
    eng::GameObject* at(std::string_view path) {
        const auto slash = path.find('/');
        eng::GameObject* root = engine().find(path.substr(0, slash));
        if (!root || slash == std::string_view::npos) return root;
        eng::Transform* t = root->transform().find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    bool active(std::string_view path) {
        eng::GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }

    static constexpr std::string_view kGate = "Quorvel Age Verification";
    static constexpr std::string_view kPanel = "Quorvel Age Verification/Age Panel";
    static constexpr std::string_view kPlay = "Quorvel Age Verification/Age Panel/Play Button";

    PlayButton* playButton() {
        eng::GameObject* o = at(kPlay);
        return o ? o->getComponent<PlayButton>() : nullptr;
    }
    CellYear* cell(int year) {
        eng::GameObject* o = engine().find("YEAR " + std::to_string(year));
        return o ? o->getComponent<CellYear>() : nullptr;
    }

    // Launches and confirms a player of 30 in the age gate: the consent dialog opens.
    void openConsentDialog() {
        launch();
        ASSERT_NE(cell(kYear - 30), nullptr);
        cell(kYear - 30)->OnClick();
        playButton()->OnClick();
        frames(2);
        ASSERT_TRUE(active("GDPR"));
    }

    std::vector<adserver::RequestRecord> requestsTo(std::string_view path) {
        std::vector<adserver::RequestRecord> out;
        for (const auto& r : server_->requests())
            if (r.path == path) out.push_back(r);
        return out;
    }

    int calendarYear = kYear;
    eng::SystemLanguage language = eng::SystemLanguage::English;
    std::string locale = "en_US";
    int screenWidth = 1080, screenHeight = 1920;
    float screenDpi = 420;
};

}  // namespace qv::test
