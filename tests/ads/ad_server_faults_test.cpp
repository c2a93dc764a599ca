// Each fault of the ad server on the orchestrator's two exchanges (the request-time list and
// the ad-played log): the request still ends with one answer and the game goes on.
#include <gtest/gtest.h>

#include "ad_player_fixture.h"

namespace qv::test {
namespace {

struct Fault {
    const char* name;
    std::string reply;  // the configuration of one script's reply
    bool tlsHost = false;
    bool received = false;  // a reply that reads as a list naming no slot: no ad, answer false
};

std::string huge() {
    return std::string(10 * 1024 * 1024, 'a');
}

// Far more than a loopback reply of ten megabytes takes on a loaded machine, far less than the
// held reply that runs past the time limits.
constexpr double kReplyWait = 5;

class AdServerFaults : public AdPlayerTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(AdServerFaults, RequestEndsWithOneAnswer) {
    const Fault& fault = GetParam();
    startUpLoaded();
    for (const char* script :
         {"/android/ad/videoad/videoad_zunta_android.pl", "/android/ad/videoad/adnw_zunta.pl"}) {
        SCOPED_TRACE(script);
        std::string config =
            R"({"replies": {")" + std::string(script) + R"(": )" + fault.reply + "}";
        if (fault.tlsHost) config += R"(, "hosts": {"android": {"fault": "tls"}})";
        serverConfig(config + "}");
        const size_t before = answers().size();
        player()->timeToWaitTillNewList = 0;
        request();
        // A shown ad is closed; a failed list leaves the start-up list, which names AdMob.
        // Game time stands still while a reply is on its way (up to kReplyWait of real time),
        // so that a slow machine does not time out the ten megabytes that a fast one reads.
        for (int i = 0; i < 3000 && answers().size() == before; ++i) {
            if (ads().shownAd()) eng::ads::closeShownAd();
            eng::PlatformSystem::find()->web().awaitReplies(kReplyWait);
            frames(1);
        }
        ASSERT_EQ(answers().size(), before + 1);
        const bool listReplaced =
            fault.received && std::string(script).ends_with("videoad_zunta_android.pl");
        EXPECT_EQ(answers().back(), !listReplaced);
        ASSERT_TRUE(runUntil([] { return !eng::find("QVWebInstance"); }));
        frames(30);
        EXPECT_EQ(answers().size(), before + 1);
        EXPECT_FALSE(player()->showingAd);
        ASSERT_TRUE(runUntil([this] {
            return player()->adMobInterstitial && player()->adMobInterstitial->isLoaded();
        }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Server, AdServerFaults,
    ::testing::Values(Fault{"delayPastTheLimit", R"({"fault": "noAnswer", "holdMs": 20000})"},
                      Fault{"status500", R"({"fault": "status", "status": 500})"},
                      Fault{"notFound", R"({"fault": "notFound"})"},
                      Fault{"oneChar", R"({"fault": "oneChar", "body": "7"})"},
                      Fault{"garbage", R"({"body": "\u0001\u00ff,:::,,\u0000x"})", false, true},
                      Fault{"tenMegabytes", R"({"body": ")" + huge() + R"("})", false, true},
                      Fault{"tlsFailure", "{}", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
