#pragma once
// An engine with the device services installed, the local ad server on loopback as its peer and
// the ad server hosts pointing at it.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/platform.h"
#include "services/ad_server.h"
#include "services/qv_web.h"
#include "support/engine_fixture.h"
#include "tools/adserver/local_ad_server.h"
#include "support/ad_server_hosts.h"

namespace qv::test {

class QVWebTest : public eng::test::EngineTest {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<adserver::LocalAdServer>();
        ASSERT_TRUE(server_->start({})) << server_->lastError();
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(server_ && server_->running());
        std::string error;
        ASSERT_TRUE(server_->applyConfig("{}", &error)) << error;
        server_->clearRequests();
        eng::PlatformOptions options;
        options.caFile = server_->caFile();
        options.reachability = eng::NetworkReachability::ReachableViaLocalAreaNetwork;
        eng::installPlatform(engine(), options);
        pointHostsAt(*server_);
    }

    void serverConfig(const std::string& json) {
        std::string error;
        ASSERT_TRUE(server_->applyConfig(json, &error)) << error;
    }

    // Frames until the retrieval has finished. The short real pause per frame keeps the virtual
    // clock from outrunning loopback transfers.
    void waitFor(const eng::Ref<QVWeb>& web, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && web && !web->status; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ASSERT_TRUE(web && web->status) << "the retrieval did not finish";
    }

    static eng::WebForm appForm() {
        return eng::WebForm{}.add("own_apps", "").add("app_ver", "1.0").add("app_id", "com.quorvel.surpriseeggs");
    }

    static std::unique_ptr<adserver::LocalAdServer> server_;
};

inline std::unique_ptr<adserver::LocalAdServer> QVWebTest::server_;

}  // namespace qv::test
