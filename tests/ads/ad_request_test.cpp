// Request kinds and their answers: rewarded videos with and without the reward, a second
// caller taking over the answer, the server's pause, entries passed over, the ad-played reply.
#include <gtest/gtest.h>

#include "ad_player_fixture.h"
#include "ads/example.h"

namespace qv::test {
namespace {

constexpr const char* kRewardedUnit = "ca-app-pub-3940256099942544/5224354917";

class AdRequest : public AdPlayerTest {
protected:
    void SetUp() override {
        AdPlayerTest::SetUp();
        configure = [](AdPlayer& a) {
            a.AdmobIncentiveActive = true;
            a.adMobIncentivePublisherId = kRewardedUnit;
        };
    }
    void startUpWithRewarded() {
        startUpLoaded();
        ASSERT_TRUE(runUntil([this] { return player()->areThereIncentiveAds(); }));
    }
};

TEST_F(AdRequest, RewardedAnswerIsTheRewardNotTheShowing) {
    // Closed at once, before the stand-in grants the reward; then closed after it.
    for (bool waitForReward : {false, true}) {
        fresh();
        startUpWithRewarded();
        request("QuorvelShowVideoAdIncentive");
        ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
        EXPECT_EQ(ads().shownAd()->kind, eng::ads::AdKind::RewardedVideo);
        if (waitForReward) seconds(eng::ads::AdsSystem::kRewardedLengthSeconds + 1);
        ASSERT_TRUE(eng::ads::closeShownAd());
        ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 100));
        frames(10);
        EXPECT_EQ(answers(), std::vector<bool>{waitForReward})
            << "waited for the reward: " << waitForReward;
        // The shared video loads its next ad.
        EXPECT_TRUE(runUntil([this] { return player()->areThereIncentiveAds(); }));
    }
}

TEST_F(AdRequest, RewardedRequestNeverFallsBackToAnInterstitial) {
    configure = nullptr;  // no rewarded slot
    startUpLoaded();
    request("QuorvelShowVideoAdIncentive");
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }));
    EXPECT_EQ(answers(), std::vector<bool>{false});
    EXPECT_TRUE(ads().shownAds().empty());
}

TEST_F(AdRequest, SecondCallerTakesTheAnswerAndNoSecondAdShows) {
    startUpLoaded();
    eng::GameObject* second = make("Second Caller");
    second->addComponent<AdAnswerRecorder>();
    request();
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
    eng::find(AdPlayer::kObjectName)
        ->sendMessage("QuorvelShowVideoAd", eng::Ref<eng::GameObject>(second));
    frames(5);
    ASSERT_TRUE(eng::ads::closeShownAd());
    ASSERT_TRUE(
        runUntil([&] { return !second->getComponent<AdAnswerRecorder>()->answers.empty(); }, 100));
    frames(10);
    EXPECT_TRUE(answers().empty());
    EXPECT_EQ(second->getComponent<AdAnswerRecorder>()->answers, std::vector<bool>{true});
    EXPECT_EQ(ads().shownAds().size(), 1u);
}

TEST_F(AdRequest, ServerPauseEndsOrdinaryRequestsAtOnceButNotInstantOnes) {
    startUpLoaded();
    serverConfig(
        R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"body": "pause:600,vungle"}}})");
    // The list names no ready slot: no ad, and the pause is in force.
    request();
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }));
    const int listsAfterFirst = requestsTo("videoad_zunta_android.pl");
    // Within the pause an ordinary request ends in the same call, with no list asked for and
    // the banners left alone.
    auto* banners = make("QuorvelAdsManager")->addComponent<BannerProbe>();
    request();
    EXPECT_EQ(answers(), (std::vector<bool>{false, false}));
    EXPECT_EQ(banners->switchedOff, 0);
    EXPECT_EQ(requestsTo("videoad_zunta_android.pl"), listsAfterFirst);
    // An instant request goes ahead and asks for a list.
    serverConfig(
        R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"body": "vungle,admobinterstitial"}}})");
    request("QuorvelShowVideoAdInstant");
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
    EXPECT_EQ(player()->actualAd, 1) << "vungle passed over";
}

TEST_F(AdRequest, AdPlayedReplySetsThePause) {
    const struct {
        std::string reply;
        double pauseFrom, pauseTo;  // seconds from the answer
    } rows[] = {
        {"30", 25, 31},
        {"00", -1e9, 0},
        {"none", -1e9, 0},
        {"5", 2, 7.5},  // one character: a failed retrieval, the 7 s pause stays
    };
    for (const auto& row : rows) {
        fresh();
        configure = nullptr;
        serverConfig(R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {"body": ")" + row.reply +
                     R"("}}})");
        startUpLoaded();
        request();
        ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); })) << row.reply;
        ASSERT_TRUE(eng::ads::closeShownAd());
        ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 100)) << row.reply;
        ASSERT_TRUE(runUntil([] { return !eng::find("QVWebInstance"); })) << row.reply;
        const double pause = player()->timeToWaitTillNewList - eng::Time::realtimeSinceStartup();
        EXPECT_GE(pause, row.pauseFrom) << row.reply;
        EXPECT_LE(pause, row.pauseTo) << row.reply;
    }
}

TEST_F(AdPlayerTest, SampleCallerGoesOnToBuildIndexTwoAfterItsAd) {
    startUpLoaded();
    eng::GameObject* sample = make("Sample");
    sample->addComponent<example>();
    engine().scenes().dontDestroyOnLoad(sample);
    eng::find(AdPlayer::kObjectName)
        ->sendMessage("QuorvelShowVideoAd", eng::Ref<eng::GameObject>(sample));
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
    EXPECT_EQ(engine().scenes().activeScene().buildIndex(), 0);
    ASSERT_TRUE(eng::ads::closeShownAd());
    ASSERT_TRUE(
        runUntil([this] { return engine().scenes().activeScene().buildIndex() == 2; }, 100));
    EXPECT_EQ(eng::log::count("I'm Back. Video Played? True"), 1);
}

}  // namespace
}  // namespace qv::test
