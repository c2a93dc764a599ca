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
#include "support/local_server_test.h"
#include "tools/adserver/local_ad_server.h"

namespace qv::test {

class QVWebTest : public LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        if (HasFatalFailure()) return;
        eng::installPlatform(engine(), serverRuntime().platform);
        pointHostsAtServer();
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
        return eng::WebForm{}
            .add("own_apps", "")
            .add("app_ver", "1.0")
            .add("app_id", "com.quorvel.surpriseeggs");
    }
};

}  // namespace qv::test
