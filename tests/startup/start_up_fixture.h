#pragma once
// The start-up scene built in code around a configurable driver, on the full headless runtime
// with the local ad server as its peer. "home" and "test" are small marker scenes.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/gui/gui.h"
#include "engine/platform/platform.h"
#include "engine/render/screen.h"
#include "engine/runtime.h"
#include "services/ad_server.h"
#include "services/global_variables.h"
#include "services/qv_save.h"
#include "startup/about.h"
#include "startup/call_java_bridge.h"
#include "startup/check_optimization.h"
#include "startup/loading_activity_indicator.h"
#include "startup/optimize_screen.h"
#include "support/engine_fixture.h"
#include "support/local_server_test.h"
#include "support/scripted_mouse.h"
#include "tools/adserver/local_ad_server.h"

namespace qv::test {

class StartUpTest : public LocalServerTest {
protected:
    // A content folder of the test's own: no shipped pictures unless a test puts them there.
    void configure(eng::EngineConfig& config) override {
        config.contentDir = dir_.path() + "/content";
        config.generatedDir = dir_.path() + "/generated";
        std::filesystem::create_directories(config.contentDir + "/resources");
    }
    std::string resourcesFolder() const { return config_.contentDir + "/resources"; }

    void SetUp() override {
        LocalServerTest::SetUp();
        if (HasFatalFailure()) return;
        installStartUpScenes([this](eng::Engine& e) { buildStartUp(e); });
    }

    // A new engine on an empty settings store, for one row of a table.
    void fresh() {
        TearDown();
        SetUp();
        eng::Settings::deleteAll();
    }

    static std::shared_ptr<eng::Texture> picture(int w, int h) {
        auto t = std::make_shared<eng::Texture>(w, h);
        return t;
    }

    // The start-up scene's objects; `setUpDriver` sets the driver's fields before it wakes.
    void buildStartUp(eng::Engine& e) {
        if (withAbout) e.createObject("About")->addComponent<About>();
        if (withOptimizer) {
            eng::GameObject* o = e.createObject(std::string(OptimizeScreen::kObjectName));
            auto* optimizer = o->addComponent<OptimizeScreen>();
            optimizer->loadImage = picture(64, 64);
            if (configureOptimizer) configureOptimizer(*optimizer);
            auto* check =
                e.createObject("Background Screen Optimizer")->addComponent<CheckOptimization>();
            if (configureCheck) configureCheck(*check);
        }
        if (withIndicator)
            e.createObject(std::string(loadingActivityIndicator::kObjectName))
                ->addComponent<loadingActivityIndicator>()
                ->loadImage = picture(64, 64);
        if (withAgeGate) e.createObject("Quorvel Age Verification");
        eng::GameObject* preAd = e.createObject(std::string(CallJavaBridge::kObjectName));
        preAd->setActive(false);
        auto* d = preAd->addComponent<CallJavaBridge>();
        d->myAppName = "Surprise Eggs";
        d->myAppVersion = "1.0.0";
        d->myBundleIdentifierAndroid = "com.quorvel.surpriseeggs";
        d->myBundleVersion = "1.0";
        d->myBundleVersionCode = 1;
        d->ageVerification = false;
        d->loadingImage = picture(64, 64);
        d->exitButton = picture(32, 32);
        d->GlobalVariables = "";
        if (setUpDriver) setUpDriver(*d);
        preAd->setActive(true);
    }

    // Loads the start-up scene and runs its first frame (the driver starts).
    void startUp() {
        ASSERT_TRUE(engine().scenes().loadSceneNow("PrePostAd"));
        frames(1);
    }

    CallJavaBridge* driver() {
        eng::GameObject* o = eng::find(CallJavaBridge::kObjectName);
        return o ? o->getComponent<CallJavaBridge>() : nullptr;
    }
    OptimizeScreen* optimizer() {
        eng::GameObject* o = eng::find(OptimizeScreen::kObjectName);
        return o ? o->getComponent<OptimizeScreen>() : nullptr;
    }
    const std::string& sceneName() { return engine().scenes().activeScene().name(); }

    // Until the driver shows its picture (the 11th frame with it).
    bool untilPictureShows() {
        return runUntil([this] { return driver() && driver()->preadAlreadyShown; });
    }

    // A tap at a GUI point (top-left origin).
    void tapGui(glm::vec2 at) {
        eng::test::mouseClick(engine(), {at.x, static_cast<float>(eng::Screen::height()) - at.y});
    }

    int requestsTo(const std::string& pathPart) {
        int n = 0;
        for (const auto& r : server_->requests())
            if (r.path.find(pathPart) != std::string::npos) ++n;
        return n;
    }
    std::optional<adserver::RequestRecord> lastRequestTo(const std::string& pathPart) {
        std::optional<adserver::RequestRecord> found;
        for (const auto& r : server_->requests())
            if (r.path.find(pathPart) != std::string::npos) found = r;
        return found;
    }

    // The pre-ad cache folder of this run, and a picture stored there under `name`.
    std::string cacheFolder() { return QVSave::createdirectories("prepostad"); }
    void cachePicture(const std::string& name, int w = 54, int h = 96) {
        std::vector<uint8_t> png = eng::Texture(w, h, eng::Color::white()).encodeToPNG();
        std::ofstream(cacheFolder() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }
    std::vector<std::string> cachedNames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(cacheFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void goOffline() {
        eng::PlatformSystem::find()->reachability().force(eng::NetworkReachability::NotReachable);
    }
    // Landscape, as a tablet turned on its side or the phone held across.
    void landscape(int w = 1920, int h = 1080) {
        eng::ScreenState& s = eng::Screen::state();
        s.width = s.windowWidth = w;
        s.height = s.windowHeight = h;
        s.orientation = eng::ScreenOrientation::LandscapeLeft;
    }

    std::function<void(CallJavaBridge&)> setUpDriver;
    std::function<void(OptimizeScreen&)> configureOptimizer;
    std::function<void(CheckOptimization&)> configureCheck;
    bool withAbout = true;
    bool withOptimizer = true;
    bool withIndicator = true;
    // An empty stand-in for the age gate: the driver waits for the age only when it has one.
    bool withAgeGate = false;
};

}  // namespace qv::test
