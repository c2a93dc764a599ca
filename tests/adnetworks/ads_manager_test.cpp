// The ads manager over the real adapters and the ads stand-in: the order it tries networks in,
// the grace period, the code table, suppression, the offline house banner and the moments it
// must not ask for a banner at all.
#include <gtest/gtest.h>

#include "banner_fixture.h"
#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "promo/parental_gate.h"
#include "support/scripted_mouse.h"
#include "tests/support/parental_gate_keys.h"

namespace qv::test {
namespace {

// Drives the ads manager through simulated time and checks which network is asked, when, and what
// is visible. A test first scripts a network's answer and delay with fill, then adds the manager
// and starts the walk with checkBanner; the fill has to come before the request it is meant for.
// Time then moves on through frames, seconds or runUntil, and the recorded loads and visible
// banners are compared. In activeBanner, 6 stands for Ad Exchange and 0 for AdMob, the first two
// networks of the default order.
class AdsManager : public BannerRig {};

// A child's tap on a banner of a child-directed request leaves the app only once a grown-up
// has passed the parental gate; a closed gate keeps the child in the app.
TEST_F(AdsManager, AChildDirectedBannerLeavesTheAppOnlyThroughTheParentalGate) {
    global->TagForChildDirectedTreatment = true;
    auto* gate = make("Parental Gate")->addComponent<QVParentalGate>();
    fill(adxId(), true, 0.1);
    addManager()->checkBanner();
    ASSERT_TRUE(runUntil([] { return !visible().empty(); }));
    ASSERT_EQ(loadsOf(adxId()).back().request.childDirected, std::optional<bool>(true));
    int left = 0;
    // Counts real departures from the app, so that a tap that merely opens the gate can be told
    // from one that leaves.
    adx->bannerView->onAdLeavingApplication.add([&] { ++left; });
    const float h = static_cast<float>(eng::Screen::height());
    const auto tapBanner = [&] {
        const glm::vec2 at = visible()[0].rect.center();
        // Banner rectangles count y from the top and the mouse from the bottom, hence the flip: a
        // centre at y = 25 on a 1920 high screen is clicked at 1895.
        eng::test::mouseClick(engine(), {at.x, h - at.y});
        frames(2);
    };
    const auto gateButton = [&](const eng::Rect& r, double hold) {
        const glm::vec2 at = r.center();
        eng::scriptedInput()->mouseDown({at.x, h - at.y});
        seconds(hold);
        eng::scriptedInput()->mouseUp({at.x, h - at.y});
        frames(2);
    };

    tapBanner();
    ASSERT_TRUE(gate->showing());
    EXPECT_EQ(left, 0);
    // Closing the gate must neither report a departure nor open a page.
    gateButton(gate->closeRect(), 0.05);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(eng::Device::openedURLs().empty());

    // The second tap shows that a closed gate is not remembered as an answer: the banner asks
    // again, and passing leads to exactly one departure.
    tapBanner();
    eng::test::passGate(engine(), *gate);
    EXPECT_EQ(eng::Device::openedURLs(),
              std::vector<std::string>{eng::ads::AdsSystem::kTestLandingPage});
    EXPECT_EQ(left, 1);
}

TEST_F(AdsManager, AdExchangeIsTriedFirstAndAdMobInTheFrameItFails) {
    fill(adxId(), false, 0.2);
    addManager()->checkBanner();
    EXPECT_EQ(manager->activeBanner, 6);
    ASSERT_EQ(loadsOf(adxId()).size(), 1u);
    EXPECT_TRUE(loadsOf(adMobId()).empty());
    // Starts at -1, which is no frame number, so the comparison below also fails if the failure
    // event does not come.
    int failedInFrame = -1;
    adx->bannerView->onAdFailedToLoad.add(
        [&](std::string) { failedInFrame = eng::Time::frameCount(); });
    ASSERT_TRUE(runUntil([&] { return manager->activeBanner != 6; }));
    EXPECT_EQ(manager->activeBanner, 0);
    const auto adMobLoads = loadsOf(adMobId());
    ASSERT_EQ(adMobLoads.size(), 1u);
    EXPECT_EQ(adMobLoads[0].frame, failedInFrame)
        << "AdMob is asked in the frame Ad Exchange failed";
}

TEST_F(AdsManager, ANetworkThatDoesNotLoadGetsFiveSeconds) {
    // A delay of 1000 s means the network neither loads nor fails during the test, so only the
    // grace period can end its turn. The checks at 4.9 s and 5.1 s enclose the five seconds.
    fill(adxId(), true, 1000);
    addManager()->checkBanner();
    seconds(4.9);
    EXPECT_EQ(manager->activeBanner, 6) << adx->CheckAd();
    EXPECT_TRUE(loadsOf(adMobId()).empty());
    seconds(0.2);
    EXPECT_EQ(manager->activeBanner, 0);
    EXPECT_EQ(loadsOf(adMobId()).size(), 1u);
}

TEST_F(AdsManager, AShowingBannerIsRefreshedFromTheTopEverySixtySeconds) {
    fill(adxId(), true, 0.1);
    addManager()->checkBanner();
    ASSERT_TRUE(runUntil([&] { return adx->CheckAd() == "adOK"; }));
    // Counted after the first banner is up, so the later checks see only refreshes. The waits of
    // 58 s and then 3 s lie on either side of the sixty-second mark.
    const size_t first = loadsOf(adxId()).size();
    seconds(58);
    EXPECT_EQ(loadsOf(adxId()).size(), first);
    seconds(3);
    EXPECT_EQ(loadsOf(adxId()).size(), first + 1)
        << "the list restarts and Ad Exchange is asked again";
    EXPECT_EQ(manager->activeBanner, 6);
}

TEST_F(AdsManager, CodesBeyondTheTableSelectAdMobAndCodesBelowOneDoNothing) {
    addManager();
    manager->priorityAdsProviderCodeArray.clear();
    manager->checkBanner();
    EXPECT_EQ(manager->activeBanner, 0) << "with an empty table the first code, 7, is AdMob";
    EXPECT_EQ(loadsOf(adMobId()).size(), 1u);
    EXPECT_TRUE(loadsOf(adxId()).empty());

    // With the full table back, each code below one starts from activeBanner 6, so a switch to any
    // other network or an extra load would show.
    manager->priorityAdsProviderCodeArray = {1, 2, 3, 4, 5, 6, 7};
    for (int code : {0, -1, -7}) {
        SCOPED_TRACE(code);
        manager->activeBanner = 6;
        const size_t before = loads();
        manager->checkAds(code);
        EXPECT_EQ(manager->activeBanner, 6);
        EXPECT_EQ(loads(), before);
        EXPECT_TRUE(manager->readyToShowAds);
    }
    // Code 5 names no network and leaves the one in charge as it is.
    manager->activeBanner = 1;
    manager->checkAds(5);
    EXPECT_EQ(manager->activeBanner, 1);
}

TEST_F(AdsManager, AnUnreadablePriorityTextShowsNothingAndDoesNotCrash) {
    addManager();
    // The list is put in by hand, as if it had been received. None of the texts holds a code:
    // "a1=x&a2=" has a word and an empty value, and "=7" has no name before its number.
    manager->listReceived = true;
    for (std::string text : {"", "&&&", "a1=x&a2=", "=7"}) {
        SCOPED_TRACE(text);
        // Reset in each round, so that a true value can only come from the text under test.
        manager->readyToShowAds = false;
        manager->myAdsPriorityList = text;
        manager->checkBanner();
        frames(3);
        EXPECT_FALSE(manager->readyToShowAds);
        EXPECT_EQ(loads(), 0u);
    }
}

// A scene listed without banners hides them once and clears nothing else; the flags also clear
// the rotation timer so that the list restarts when they go.
TEST_F(AdsManager, SuppressionHidesBannersOnceAndTheFlagsClearTheTimer) {
    auto& scenes = engine().scenes();
    scenes.setBuildList({"PrePostAd", "home", "test"});
    // The builders create nothing, so the manager and the global state must be carried from scene
    // to scene by dontDestroyOnLoad.
    for (const char* name : {"PrePostAd", "home", "test"})
        scenes.registerBuilder(name, [](eng::Engine&) {});
    fill(adxId(), true, 0.1);
    addManager();
    eng::Engine::current().scenes().dontDestroyOnLoad(&manager->gameObject());
    eng::Engine::current().scenes().dontDestroyOnLoad(&global->gameObject());
    // The numbers are places in the build list: 0 is PrePostAd and 2 is test, which leaves home,
    // 1, with banners.
    manager->dontShowBannerOnLevel = {0, 2};
    scenes.loadSceneNow("home");
    ASSERT_TRUE(runUntil([&] { return visible().size() == 1; }));

    scenes.loadSceneNow("test");
    frames(2);
    EXPECT_TRUE(visible().empty());
    EXPECT_TRUE(manager->levelNoAds);
    // Removed once: a banner shown again inside the scene is not removed a second time.
    adx->RefreshAd();
    // Long enough for many manager updates, any of which would hide the banner if removal were
    // repeated.
    seconds(1);
    EXPECT_EQ(visible().size(), 1u);
    EXPECT_NE(manager->waitTimeToChangeAd, 0) << "a listed scene keeps the timer";

    scenes.loadSceneNow("home");
    ASSERT_TRUE(runUntil([&] { return !manager->levelNoAds && visible().size() == 1; }, 10));

    manager->dontShowBannerNow = true;
    frames(1);
    EXPECT_TRUE(visible().empty());
    EXPECT_EQ(manager->waitTimeToChangeAd, 0);
    manager->dontShowBannerNow = false;
    EXPECT_TRUE(runUntil([&] { return visible().size() == 1; }, 2));
}

// A scene loads behind the loading indicator: its banner comes once the indicator has gone.
TEST_F(AdsManager, ASceneLoadedWhileTheIndicatorShowsGetsItsBannerAfterwards) {
    fill(adxId(), true, 0.1);
    addManager();
    // A static flag, which outlasts this test's manager. The checks up to its reset are EXPECTs,
    // so a failure among them does not skip the reset.
    QuorvelAdsManager::dontShowBannerLoading = true;
    manager->checkBanner();
    EXPECT_TRUE(manager->readyToShowAds);
    seconds(2);
    EXPECT_TRUE(visible().empty());
    EXPECT_EQ(manager->waitTimeToChangeAd, 0);
    QuorvelAdsManager::dontShowBannerLoading = false;
    EXPECT_TRUE(runUntil([&] { return visible().size() == 1; }, 2));
}

TEST_F(AdsManager, TheHouseBannerShowsOncePerOfflineSpell) {
    fill(adxId(), true, 0.1);
    addManager();
    // Picture and link are matched lists with one entry each.
    house->houseAdBanner = {std::make_shared<eng::Texture>(320, 50)};
    house->houseAdBannerLink = {"com.quorvel.dinoeggs"};
    manager->checkBanner();
    ASSERT_TRUE(runUntil([&] { return adx->CheckAd() == "adOK"; }));

    setOnline(false);
    ASSERT_TRUE(runUntil([&] { return house->showHouseAdBanner; }, 10));
    // Two flags are at work: the manager's marks that this offline spell has had its house banner,
    // the house object's says whether the banner is on screen.
    EXPECT_TRUE(manager->showHouseAdBanner);
    EXPECT_TRUE(visible().empty()) << "the network banner goes while offline";
    // Hidden by someone else during the same spell: the manager does not show it again.
    house->showHouseAdBanner = false;
    seconds(6);
    EXPECT_FALSE(house->showHouseAdBanner);

    setOnline(true);
    // The limit of 70 s leaves room for a full sixty-second round before the network banner
    // returns.
    ASSERT_TRUE(runUntil([&] { return !manager->showHouseAdBanner; }, 70));
    EXPECT_EQ(adx->CheckAd(), "adOK");

    // Hidden by hand first, so that a true value afterwards proves a new showing and not a
    // leftover of the first spell.
    house->showHouseAdBanner = false;
    setOnline(false);
    ASSERT_TRUE(runUntil([&] { return house->showHouseAdBanner; }, 10))
        << "a new spell shows it again";
}

TEST_F(AdsManager, TestNoNetworkBehavesAsOffline) {
    addManager();
    house->houseAdBanner = {std::make_shared<eng::Texture>(320, 50)};
    house->houseAdBannerLink = {"com.quorvel.dinoeggs"};
    manager->checkBanner();
    manager->testNoNetwork = true;
    frames(1);
    EXPECT_TRUE(house->showHouseAdBanner);
    // Counted once the offline state has taken hold, so that the load made by checkBanner does not
    // matter.
    const size_t before = loads();
    seconds(10);
    EXPECT_EQ(loads(), before) << "no network is tried while offline";
}

TEST_F(AdsManager, NoBannerIsAskedForBeforeTheAgeIsKnownOrInTheStartUpScene) {
    auto& scenes = engine().scenes();
    scenes.setBuildList({"PrePostAd", "home"});
    for (const char* name : {"PrePostAd", "home"})
        scenes.registerBuilder(name, [](eng::Engine&) {});
    addManager();
    scenes.dontDestroyOnLoad(&manager->gameObject());
    scenes.dontDestroyOnLoad(&global->gameObject());
    scenes.loadSceneNow("PrePostAd");
    seconds(2);
    EXPECT_EQ(loads(), 0u) << "the start-up scene is listed";

    // Year 0 means the age is not known. The home scene is used because it carries banners, so the
    // age alone must hold them back.
    global->ageVerifYear = 0;
    scenes.loadSceneNow("home");
    seconds(2);
    EXPECT_EQ(loads(), 0u) << "the age gate has not answered";
    EXPECT_FALSE(manager->readyToShowAds);

    global->ageVerifYear = 2000;
    manager->checkBanner();
    EXPECT_EQ(loadsOf(adxId()).size(), 1u);
}

TEST_F(AdsManager, ShouldIBeActiveHidesALateBannerOfANetworkNoLongerInCharge) {
    fill(adxId(), true, 2);
    addManager()->checkBanner();
    // With a delay of 2 s Ad Exchange is still loading at this point, so its banner arrives when
    // AdMob is already in charge.
    manager->checkAds(1);  // AdMob takes over before Ad Exchange's banner has loaded
    ASSERT_TRUE(runUntil([&] { return adx->adLoaded; }));
    // The late banner counts as loaded, but not as the one to show.
    EXPECT_FALSE(adx->adOK);
    for (const auto& b : visible()) EXPECT_NE(b.unitId, adxId());
}

TEST_F(AdsManager, DeactivateHidesEverythingUntilActivate) {
    fill(adxId(), true, 0.1);
    addManager()->checkBanner();
    ASSERT_TRUE(runUntil([&] { return visible().size() == 1; }));
    manager->gameObject().sendMessage("deactivateAds");
    frames(1);
    EXPECT_TRUE(visible().empty());
    EXPECT_FALSE(manager->readyToShowAds);
    // Longer than both the five-second grace period and the sixty-second refresh, so a timer still
    // running would bring a banner back.
    seconds(70);
    EXPECT_TRUE(visible().empty());
    manager->gameObject().sendMessage("activateAds");
    ASSERT_TRUE(runUntil([&] { return visible().size() == 1; }, 5));
}

class WindowsStore : public BannerRig {
    void configure(eng::EngineConfig& config) override {
        // The base settings go first, so that they cannot overwrite the platform chosen here.
        BannerRig::configure(config);
        config.platform = eng::Platform::WSAPlayerX64;
    }
};

TEST_F(WindowsStore, NoNetworkBannerIsStarted) {
    addManager();
    manager->myAdsPriorityList = "a1=1&a2=6";
    manager->listReceived = true;
    manager->checkBanner();
    // Twelve seconds cover two grace periods of five, enough for both listed codes, 1 and 6, to
    // have had their turn.
    seconds(12);
    EXPECT_EQ(loads(), 0u);
}

}  // namespace
}  // namespace qv::test
