#pragma once
// A test suite with the local ad server on loopback as its peer: the server starts once per
// suite, each test begins with the server's default replies and an empty request log, and the
// runtime it installs trusts the server, is online and has the framework's hosts pointing at it.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/runtime.h"
#include "services/ad_server.h"
#include "support/engine_fixture.h"
#include "tools/adserver/local_ad_server.h"

namespace qv::test {

class LocalServerTest : public eng::test::EngineTest {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<adserver::LocalAdServer>();
        ASSERT_TRUE(server_->start({})) << server_->lastError();
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(server_ && server_->running());
        serverConfig("{}");
        server_->clearRequests();
    }

    // Runtime options that trust the server and are online; a test may add its own.
    static eng::RuntimeOptions serverRuntime() {
        eng::RuntimeOptions options;
        options.platform.caFile = server_->caFile();
        options.platform.reachability = eng::NetworkReachability::ReachableViaLocalAreaNetwork;
        return options;
    }

    static void pointHostsAtServer() {
        AdServerHosts& hosts = AdServer::hosts();
        hosts.android = server_->baseUrl(adserver::Host::Android);
        hosts.androidTls = server_->baseUrl(adserver::Host::AndroidTls);
        hosts.ios = server_->baseUrl(adserver::Host::IOS);
        hosts.windowsPhone = server_->baseUrl(adserver::Host::WindowsPhone);
    }

    // The runtime over the server, and the build list of a start-up scene made by `startUp`
    // followed by "home" and "test", each only a marker object ("home marker", "test marker").
    void installStartUpScenes(std::function<void(eng::Engine&)> startUp) {
        eng::installRuntime(engine(), serverRuntime());
        pointHostsAtServer();
        eng::SceneManager& scenes = engine().scenes();
        scenes.setBuildList({"PrePostAd", "home", "test"});
        scenes.registerBuilder("PrePostAd", std::move(startUp));
        for (const char* name : {"home", "test"})
            scenes.registerBuilder(
                name, [name](eng::Engine& e) { e.createObject(std::string(name) + " marker"); });
    }

    // Plays frames until `done` holds, at most `maxFrames`. The game's clock stays virtual; each
    // frame gives the server and the load workers a little real time, more while a web transfer
    // is in flight, so that replies arrive within the frames a test allows.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frames(1);
            const bool transferring = eng::find("QVWebInstance") != nullptr;
            std::this_thread::sleep_for(std::chrono::microseconds(transferring ? 4000 : 100));
        }
        return done();
    }

    void serverConfig(const std::string& json) {
        std::string error;
        ASSERT_TRUE(server_->applyConfig(json, &error)) << error;
    }

    static inline std::unique_ptr<adserver::LocalAdServer> server_;
};

}  // namespace qv::test
