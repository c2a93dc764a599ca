// Start-up rules of the orchestrator that depend on the device and the scene: the bad-device
// rule, the orientation watch outside the start-up scene, and the spacing of timed requests.
#include <gtest/gtest.h>

#include "ad_player_fixture.h"
#include "engine/render/screen.h"

namespace qv::test {
namespace {

TEST_F(AdPlayerTest, BadDeviceTakesItsAdMobIdAndDropsExcludedSlots) {
    const struct {
        int processors, memory;
        bool bad;
    } rows[] = {{8, 4096, false}, {2, 4096, true}, {8, 1024, true}, {3, 1025, false}};
    for (const auto& row : rows) {
        fresh();
        eng::DeviceProfile& device = eng::PlatformSystem::find()->profile();
        device.processorCount = row.processors;
        device.systemMemorySize = row.memory;
        configure = [](AdPlayer& a) {
            a.AdmobCodeForBadDeviceAndroid = "bad-device-id";
            a.AdxExcludeWithBadDevice = true;
        };
        startUpLoaded();
        const std::string what =
            std::to_string(row.processors) + " processors, " + std::to_string(row.memory) + " MB";
        EXPECT_EQ(player()->adMobPublisherId == "bad-device-id", row.bad) << what;
        EXPECT_EQ(player()->AdxActive, !row.bad) << what;
        EXPECT_EQ(player()->adxInterstitial == nullptr, row.bad) << what;
    }
}

TEST_F(AdPlayerTest, TurnInTheStartUpSceneIsHandledOnceAnotherSceneIsUp) {
    startUpLoaded();
    const size_t loads = ads().loads().size();
    eng::Screen::state().orientation = eng::ScreenOrientation::LandscapeLeft;
    frames(30);
    EXPECT_EQ(ads().loads().size(), loads) << "no reload in the start-up scene";
    ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
    // The AdMob interstitial and Ad Exchange slot 0 load again, 0.2 s apart.
    ASSERT_TRUE(runUntil([&] { return ads().loads().size() >= loads + 2; }));
    EXPECT_EQ(player()->actualOrientation, eng::ScreenOrientation::LandscapeLeft);
    frames(60);
    EXPECT_EQ(ads().loads().size(), loads + 2) << "one turn, one reload";
}

TEST_F(AdPlayerTest, TimedRequestWithinItsSpacingDoesNothing) {
    configure = [](AdPlayer& a) {
        a.videoTimedMinWait = 30;
        a.videoTimedMaxWait = 31;
    };
    startUpLoaded();
    seconds(31);
    request("QuorvelShowVideoAdTimed");
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
    ASSERT_TRUE(eng::ads::closeShownAd());
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 100));
    // The next one comes too early: no ad and no answer at all.
    seconds(10);
    request("QuorvelShowVideoAdTimed");
    frames(60);
    EXPECT_EQ(answers(), std::vector<bool>{true});
    EXPECT_FALSE(player()->showingAd);
    EXPECT_EQ(ads().shownAds().size(), 1u);
}

TEST_F(AdPlayerTest, FailedLoadsRetryFiveTimesThenWait) {
    eng::ads::FillPolicy policy;
    policy.units[std::string(AdPlayer::kDefaultAdMobId)] = eng::ads::AdFill{false, 0.1, "No fill"};
    eng::ads::setFillPolicy(policy);
    startUp();
    ASSERT_TRUE(runUntil([this] { return player() && !player()->startingUp(); }));
    seconds(10);
    auto admobLoads = [this] {
        size_t n = 0;
        for (const auto& load : ads().loads()) n += load.unitId == AdPlayer::kDefaultAdMobId;
        return n;
    };
    EXPECT_EQ(admobLoads(), 6u) << "the first load and five retries";
    seconds(10);
    EXPECT_EQ(admobLoads(), 6u);
    // A turn reloads the slot once more.
    ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
    eng::Screen::state().orientation = eng::ScreenOrientation::LandscapeLeft;
    seconds(2);
    EXPECT_EQ(admobLoads(), 7u);
}

TEST_F(AdPlayerTest, StoppedSlotsRestartWithTheNextRequest) {
    startUpLoaded();
    AdPlayer* p = player();
    p->StopAllInterstitial();
    EXPECT_EQ(p->adMobInterstitial, nullptr);
    EXPECT_TRUE(p->adstopped);
    p->StopAllInterstitial();
    request();
    EXPECT_FALSE(p->adstopped);
    ASSERT_NE(p->adMobInterstitial, nullptr);
    // The fresh ad is not loaded yet: this request ends without one, the next one shows it.
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }));
    EXPECT_EQ(answers(), std::vector<bool>{false});
    ASSERT_TRUE(runUntil([p] { return p->adMobInterstitial->isLoaded(); }));
    request();
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
}

}  // namespace
}  // namespace qv::test
