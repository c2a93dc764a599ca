// Each fault of the ad server on the orchestrator's two exchanges (the request-time list and
// the ad-played log), for ordinary and rewarded requests: the request still ends with one
// answer and the game goes on.
#include <gtest/gtest.h>

#include "ad_player_fixture.h"

namespace qv::test {
namespace {

struct Fault {
    const char* name;
    std::string reply;  // the configuration of one script's reply
    bool tlsHost = false;
    bool received = false;  // a reply that reads as a list naming no slot: no ad, answer false
    // So large that a slow or busy machine may not fetch it within the limits; the list in
    // force then stays. Which of the two happened is read from the list afterwards.
    bool mayTimeOut = false;
};

std::string huge() {
    return std::string(10 * 1024 * 1024, 'a');
}

class AdServerFaults : public AdPlayerTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(AdServerFaults, RequestEndsWithOneAnswer) {
    const Fault& fault = GetParam();
    configure = [](AdPlayer& a) {
        a.AdmobIncentiveActive = true;
        a.adMobIncentivePublisherId = "ca-app-pub-3940256099942544/5224354917";
    };
    startUpLoaded();
    for (const char* script :
         {"/android/ad/videoad/videoad_zunta_android.pl", "/android/ad/videoad/adnw_zunta.pl"})
        for (const char* kind : {"QuorvelShowVideoAd", "QuorvelShowVideoAdIncentive"}) {
            SCOPED_TRACE(std::string(script) + " " + kind);
            const bool rewarded = std::string_view(kind).ends_with("Incentive");
            std::string config =
                R"({"replies": {")" + std::string(script) + R"(": )" + fault.reply + "}";
            if (fault.tlsHost) config += R"(, "hosts": {"android": {"fault": "tls"}})";
            serverConfig(config + "}");
            const size_t before = answers().size();
            player()->timeToWaitTillNewList = 0;
            request(kind);
            // A shown ad is closed; a failed list leaves the start-up list, which names AdMob.
            for (int i = 0; i < 3000 && answers().size() == before; ++i) {
                if (ads().shownAd()) eng::ads::closeShownAd();
                frames(1);
                std::this_thread::sleep_for(
                    std::chrono::microseconds(eng::find("QVWebInstance") ? 4000 : 50));
            }
            ASSERT_EQ(answers().size(), before + 1);
            const bool listScript = std::string_view(script).ends_with("videoad_zunta_android.pl");
            bool listReplaced = fault.received && listScript;
            if (fault.mayTimeOut && listScript)
                listReplaced = !player()->adOrder.empty() && player()->adOrder[0].size() > 1024;
            // A rewarded video closed at once earns nothing.
            EXPECT_EQ(answers().back(), !listReplaced && !rewarded);
            ASSERT_TRUE(runUntil([] { return !eng::find("QVWebInstance"); }));
            frames(30);
            EXPECT_EQ(answers().size(), before + 1);
            EXPECT_FALSE(player()->showingAd);
            ASSERT_TRUE(runUntil([this] {
                return player()->adMobInterstitial && player()->adMobInterstitial->isLoaded() &&
                       player()->areThereIncentiveAds();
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
                      Fault{"tenMegabytes", R"({"body": ")" + huge() + R"("})", false, true, true},
                      Fault{"tlsFailure", "{}", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
