// The ads SDK stand-in: fill policy, events in later frames, the pause of a shown ad, rewards,
// banners and the requests as loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/gui/gui_system.h"
#include "engine/platform/ads/ad_display.h"
#include "engine/platform/ads/ad_screen_view.h"
#include "engine/platform/ads/ads_system.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"
#include "tools/adserver/local_ad_server.h"

namespace eng::test {
namespace {

using namespace eng::ads;

// One log shared by the ad events and the pause probe, so tests can check the order between the
// two. It outlives a single test and is cleared in SetUp.
std::vector<std::string> adCalls;

// Writes the application's pause and resume into the same log as the ad events.
class AdsPauseProbe : public Component {
    ENG_COMPONENT(AdsPauseProbe, Component)
public:
    void onApplicationPause(bool paused) override {
        adCalls.push_back(paused ? "pause" : "resume");
    }
};
ENG_REGISTER(AdsPauseProbe) {}

// Adds handlers next to those already there, so calling it twice on one ad would log each event
// twice. Events raised before the call are not seen, which some tests use to skip the load.
void record(Ad& ad) {
    ad.onAdLoaded.add([] { adCalls.push_back("loaded"); });
    ad.onAdFailedToLoad.add([](std::string m) { adCalls.push_back("failed " + m); });
    ad.onAdOpening.add([] { adCalls.push_back("opening"); });
    ad.onAdClosed.add([] { adCalls.push_back("closed"); });
    ad.onAdLeavingApplication.add([] { adCalls.push_back("left"); });
}

class AdsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must happen before anything can raise an event, since entries from an earlier test would
        // still be there.
        adCalls.clear();
        PlatformOptions o;
        o.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        installPlatform(engine(), o);
        system_ = AdsSystem::find();
        ASSERT_NE(system_, nullptr);
        FillPolicy policy;
        // A load is filled after 0.5 seconds unless its unit has its own entry. The waits in the
        // tests are chosen around this latency and the 0.2 seconds of the failing unit.
        policy.defaults = {true, 0.5, ""};
        policy.units["fail-unit"] = {false, 0.2, "Request Error: No ad to show."};
        system_->setFillPolicy(policy);
        make("probe")->addComponent<AdsPauseProbe>();
        frames(1);
    }
    // Returns the log and empties it, so each check sees just the calls made since the one before.
    std::vector<std::string> take() { return std::exchange(adCalls, {}); }
    AdsSystem* system_ = nullptr;
};

using V = std::vector<std::string>;

TEST_F(AdsTest, FilledLoadRaisesLoadedAfterItsLatencyInALaterFrame) {
    auto ad = InterstitialAd::create("ca-app-pub-1/2");
    record(*ad);
    ad->load(AdRequestBuilder().build());
    // Nothing may be raised from inside load() itself; callers may still be setting up when it
    // returns.
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(ad->isLoaded());
    // The two waits bracket the latency of 0.5 seconds: nothing at 0.4, loaded by 0.6.
    seconds(0.4);
    EXPECT_TRUE(take().empty());
    seconds(0.2);
    EXPECT_EQ(take(), V{"loaded"});
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(AdsTest, FailPolicyRaisesFailedToLoadWithItsMessage) {
    auto ad = InterstitialAd::create("fail-unit");
    record(*ad);
    ad->load(AdRequestBuilder().build());
    seconds(0.3);
    EXPECT_EQ(take(), V{"failed Request Error: No ad to show."});
    EXPECT_FALSE(ad->isLoaded());

    FillPolicy silent;
    // Zero latency is the tightest case: the failure is due at once and still has to wait for the
    // next frame.
    silent.defaults = {false, 0, ""};
    setFillPolicy(silent);
    auto other = InterstitialAd::create("x");
    record(*other);
    other->load(AdRequestBuilder().build());
    EXPECT_TRUE(take().empty());  // never inside the call, even with no latency
    frames(1);
    EXPECT_EQ(take(), V{"failed No fill"});
}

TEST_F(AdsTest, ShownInterstitialPausesTheAppUntilClosed) {
    auto ad = InterstitialAd::create("/6499/example/interstitial");
    record(*ad);
    ad->load(AdRequestBuilder().build());
    seconds(1);
    take();
    ad->show();
    // show() only asks for the ad. The opening event and the pause follow in the next frame.
    EXPECT_TRUE(take().empty());
    frames(1);
    EXPECT_EQ(take(), (V{"opening", "pause"}));
    EXPECT_TRUE(engine().application().paused);
    ASSERT_TRUE(system_->shownAd());
    // The network is reported from the form of the unit id; this one starts with a slash and a
    // number.
    EXPECT_EQ(system_->shownAd()->network, "Ad Exchange");
    EXPECT_EQ(system_->shownAd()->unitId, "/6499/example/interstitial");
    EXPECT_FALSE(ad->isLoaded());  // one load shows once

    // An interstitial does not close by itself, so the app stays paused for as long as nobody
    // closes it.
    seconds(3);
    EXPECT_TRUE(engine().application().paused);
    // Returns true because an ad was up, but its events wait for the next frame. At the end of the
    // test the same call returns false, with nothing left to close.
    EXPECT_TRUE(closeShownAd());
    EXPECT_TRUE(take().empty());
    frames(1);
    EXPECT_EQ(take(), (V{"resume", "closed"}));
    EXPECT_FALSE(engine().application().paused);
    EXPECT_FALSE(system_->shownAd());
    EXPECT_FALSE(closeShownAd());
}

// An owner that goes while its ad is up (the consent withdrawal releases the orchestrator)
// takes the ad screen with it, and the app runs again; nothing of the ad comes later.
TEST_F(AdsTest, DestroyingTheShownAdTakesItsScreenAwayAndResumesTheApp) {
    auto ad = InterstitialAd::create("ca-app-pub-1/2");
    record(*ad);
    ad->load(AdRequestBuilder().build());
    seconds(1);
    ad->show();
    frames(1);
    ASSERT_TRUE(system_->shownAd());
    ASSERT_NE(engine().find("Ad Screen"), nullptr);
    // Drops the loaded, opening and pause entries, so the later check sees just what the
    // destruction causes.
    take();
    ad->destroy();
    frames(1);
    EXPECT_FALSE(system_->shownAd());
    EXPECT_EQ(engine().find("Ad Screen"), nullptr);
    EXPECT_FALSE(engine().application().paused);
    // The app resumes but no closed event comes, because the ad that would raise it has been
    // destroyed.
    EXPECT_EQ(take(), V{"resume"});
    EXPECT_FALSE(closeShownAd());
    // The history keeps an entry for the ad even though the ad itself is gone.
    ASSERT_EQ(system_->shownAds().size(), 1u);
    EXPECT_EQ(describe(system_->shownAds()[0]), "destroyed while up");
}

// Both orders of the app's resume and the closed event happen on real devices; the closed
// handler sees the app still paused in one and already running in the other, and in both the
// ad is gone by then, so the handler may show the next one.
class AdsCloseOrderTest : public AdsTest, public ::testing::WithParamInterface<CloseOrder> {};

TEST_P(AdsCloseOrderTest, ClosedEventAndResumeComeInTheSetOrder) {
    // Changes a copy of the current policy, so the latencies from SetUp stay and just the order
    // differs.
    FillPolicy policy = system_->fillPolicy();
    policy.closeOrder = GetParam();
    system_->setFillPolicy(policy);
    auto first = InterstitialAd::create("ca-app-pub-1/2");
    auto second = InterstitialAd::create("ca-app-pub-1/3");
    record(*first);
    // Stays empty if the handler never runs, and an empty value equals neither true nor false, so
    // the later comparison would fail.
    std::optional<bool> pausedWhenClosed;
    first->onAdClosed.add([&] {
        pausedWhenClosed = engine().application().paused;
        // Asks for the next ad from inside the closed handler. This works only if the first ad no
        // longer counts as shown at that moment.
        second->show();
    });
    first->load(AdRequestBuilder().build());
    second->load(AdRequestBuilder().build());
    seconds(1);
    first->show();
    frames(1);
    take();
    ASSERT_TRUE(closeShownAd());
    frames(1);
    const bool closedFirst = GetParam() == CloseOrder::ClosedFirst;
    EXPECT_EQ(take(), (closedFirst ? V{"closed", "resume"} : V{"resume", "closed"}));
    // With the closed event first, the app is still paused inside the handler; with the resume
    // first, it is already running.
    EXPECT_EQ(pausedWhenClosed, closedFirst);
    frames(1);
    ASSERT_TRUE(system_->shownAd());
    EXPECT_EQ(system_->shownAd()->unitId, "ca-app-pub-1/3");
    // The second ad was not passed to record(), so its opening leaves no entry and only the
    // probe's pause appears.
    EXPECT_EQ(take(), V{"pause"});
    ASSERT_EQ(system_->shownAds().size(), 2u);
    EXPECT_EQ(describe(system_->shownAds()[0]), "closed");
    EXPECT_EQ(describe(system_->shownAds()[1]), "still up");
}

INSTANTIATE_TEST_SUITE_P(BothOrders, AdsCloseOrderTest,
                         ::testing::Values(CloseOrder::ResumeFirst, CloseOrder::ClosedFirst),
                         [](const auto& info) {
                             return info.param == CloseOrder::ClosedFirst ? "ClosedFirst"
                                                                          : "ResumeFirst";
                         });

// A full-screen ad loaded an hour ago has expired: asked to show, it says so and fails, and the
// app goes on unpaused. One loaded a second less still shows.
TEST_F(AdsTest, FullScreenAdsExpireAnHourAfterLoading) {
    struct Case {
        bool rewarded;
        double age;
        bool shows;
    };
    // Both kinds of ad are tried on each side of the limit.
    const Case cases[] = {{false, AdsSystem::kExpirySeconds - 1, true},
                          {false, AdsSystem::kExpirySeconds, false},
                          {true, AdsSystem::kExpirySeconds - 1, true},
                          {true, AdsSystem::kExpirySeconds, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded video" : "interstitial") + " aged " +
                     std::to_string(c.age));
        // The captured log is emptied for each case, so the message looked for below cannot come
        // from an earlier one.
        log::clearCaptured();
        std::shared_ptr<Ad> ad;
        if (c.rewarded) {
            auto video = RewardBasedVideoAd::instance();
            // The video is one shared instance and keeps the handlers of the previous case, which
            // would log each event twice. The failure event carries a message and so has another
            // type, which is why it is cleared on its own.
            for (AdEvent<>* e : {&video->onAdLoaded, &video->onAdOpening, &video->onAdClosed,
                                 &video->onAdLeavingApplication})
                e->clear();
            video->onAdFailedToLoad.clear();
            video->load(AdRequestBuilder().build(), "ca-app-pub-1/rewarded");
            ad = video;
        } else {
            auto interstitial = InterstitialAd::create("ca-app-pub-1/2");
            interstitial->load(AdRequestBuilder().build());
            ad = interstitial;
        }
        record(*ad);
        seconds(1);
        ASSERT_EQ(take(), V{"loaded"});
        // The ad loaded after 0.5 of the second that has just passed, so it is already about half
        // a second old. Adding the limit less 1 leaves it half a second short of expiry, while
        // adding the full limit takes it half a second past. The clock jumps without running the
        // frames in between.
        engine().virtualClock()->advance(c.age);
        frames(1);
        if (c.rewarded)
            RewardBasedVideoAd::instance()->show();
        else
            std::static_pointer_cast<InterstitialAd>(ad)->show();
        frames(1);
        if (c.shows) {
            EXPECT_EQ(take(), (V{"opening", "pause"}));
            // Closes the ad and empties the log, so the next case starts with the app running and
            // no old entries.
            closeShownAd();
            frames(1);
            take();
        } else {
            // The failure arrives through the same event as a failed load, though this ad had
            // loaded before.
            EXPECT_EQ(take(), V{"failed " + std::string(AdsSystem::kExpiredMessage)});
            EXPECT_FALSE(engine().application().paused);
            EXPECT_FALSE(system_->shownAd());
            EXPECT_TRUE(log::contains("has expired"));
        }
    }
}

TEST_F(AdsTest, ShowBeforeLoadShowsNothing) {
    auto ad = InterstitialAd::create("ca-app-pub-1/2");
    record(*ad);
    ad->show();
    // Two frames leave room for a show that was merely put off to appear in the log.
    frames(2);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(engine().application().paused);
    EXPECT_TRUE(log::contains("before it has loaded"));
}

TEST_F(AdsTest, ClickOnTheShownAdLeavesTheApplication) {
    auto ad = InterstitialAd::create("ca-app-pub-1/2");
    record(*ad);
    ad->load(AdRequestBuilder().build());
    seconds(1);
    ad->show();
    frames(1);
    take();
    // A click sends the user out of the app but does not close the ad, so it is closed separately
    // below.
    EXPECT_TRUE(system_->clickShownAd());
    frames(1);
    EXPECT_EQ(take(), V{"left"});
    closeShownAd();
    frames(1);
    ASSERT_EQ(system_->shownAds().size(), 1u);
    EXPECT_EQ(system_->shownAds()[0].kind, AdKind::Interstitial);
    // The history joins what happened to the ad in one text, here the closing and the click.
    EXPECT_EQ(describe(system_->shownAds()[0]), "closed, clicked");
}

TEST_F(AdsTest, RewardedVideoGrantsItsRewardAfterItsLength) {
    auto video = RewardBasedVideoAd::instance();
    EXPECT_EQ(video, RewardBasedVideoAd::instance());  // one shared instance
    record(*video);
    std::vector<std::pair<std::string, double>> rewards;
    video->onAdRewarded.add(
        [&](std::string type, double amount) { rewards.emplace_back(type, amount); });
    video->load(AdRequestBuilder().build(), "ca-app-pub-1/rewarded");
    seconds(1);
    // The shared instance is created without a unit, so the id comes from the latest load.
    EXPECT_EQ(video->unitId(), "ca-app-pub-1/rewarded");
    video->show();
    // The reward is due after the full length. One second before that there is none; the next wait
    // goes 0.1 past it, which leaves room for the frame in which the video opens.
    seconds(AdsSystem::kRewardedLengthSeconds - 1);
    EXPECT_TRUE(rewards.empty());
    seconds(1.1);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].first, AdsSystem::kRewardType);
    closeShownAd();
    frames(1);
    // The log has not been emptied since the load, so this is the whole life of the video in
    // order.
    EXPECT_EQ(take(), (V{"loaded", "opening", "pause", "resume", "closed"}));
    // Closing after the reward must not grant it a second time.
    EXPECT_EQ(rewards.size(), 1u);
    ASSERT_EQ(system_->shownAds().size(), 1u);
    EXPECT_EQ(system_->shownAds()[0].unitId, "ca-app-pub-1/rewarded");
    EXPECT_EQ(describe(system_->shownAds()[0]), "closed, rewarded");
}

TEST_F(AdsTest, RewardedVideoClosedEarlyGrantsNothing) {
    auto video = RewardBasedVideoAd::instance();
    bool rewarded = false;
    video->onAdRewarded.add([&](std::string, double) { rewarded = true; });
    video->load(AdRequestBuilder().build(), "ca-app-pub-1/rewarded");
    seconds(1);
    video->show();
    seconds(2);
    closeShownAd();
    // Waits beyond the full length after the early close, so a reward timer left running would
    // show up here.
    seconds(AdsSystem::kRewardedLengthSeconds + 1);
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(engine().application().paused);
}

TEST_F(AdsTest, RequestsAreLoggedWithTheirExtrasAndTags) {
    auto ad = InterstitialAd::create("ca-app-pub-1/2");
    ad->load(AdRequestBuilder()
                 .addExtra("is_designed_for_families", "true")
                 .addExtra("max_ad_content_rating", "PG")
                 .addExtra("max_ad_content_rating", "G")
                 .tagForChildDirectedTreatment(true)
                 .addTestDevice("TEST-DEVICE")
                 .build());
    RewardBasedVideoAd::instance()->load(AdRequestBuilder().build(), "ca-app-pub-1/rewarded");
    // Read without running a frame: requests are recorded when load() is called, not when the ad
    // arrives.
    ASSERT_EQ(system_->loads().size(), 2u);
    const AdLoadRecord& first = system_->loads()[0];
    EXPECT_EQ(first.kind, AdKind::Interstitial);
    EXPECT_EQ(first.unitId, "ca-app-pub-1/2");
    // A key added twice appears once, with the later value: PG is replaced by G. The keys keep the
    // order in which they were first added.
    EXPECT_EQ(first.request.extras,
              (std::vector<std::pair<std::string, std::string>>{
                  {"is_designed_for_families", "true"}, {"max_ad_content_rating", "G"}}));
    EXPECT_EQ(first.request.extra("max_ad_content_rating"), "G");
    EXPECT_EQ(first.request.childDirected, true);
    EXPECT_EQ(first.request.testDevices, std::vector<std::string>{"TEST-DEVICE"});
    const AdLoadRecord& second = system_->loads()[1];
    EXPECT_EQ(second.kind, AdKind::RewardedVideo);
    // A tag that was never set stays empty, which is different from a tag set to false.
    EXPECT_FALSE(second.request.childDirected.has_value());
    EXPECT_FALSE(second.request.extra("max_ad_content_rating"));
}

TEST_F(AdsTest, DestroyedAdsAndDeadOwnersHearNothing) {
    auto ad = InterstitialAd::create("ca-app-pub-1/2");
    record(*ad);
    ad->load(AdRequestBuilder().build());
    // Destroyed before its latency has passed, so the waiting load must be dropped without an
    // event.
    ad->destroy();
    seconds(1);
    EXPECT_TRUE(take().empty());

    auto second = InterstitialAd::create("ca-app-pub-1/2");
    GameObject* listener = make("listener");
    int heard = 0;
    // The handler is tied to the listener object, so it must fall silent when that object is
    // destroyed, although the ad lives on.
    second->onAdLoaded.add(listener, [&] { ++heard; });
    second->load(AdRequestBuilder().build());
    engine().destroy(listener);
    seconds(1);
    EXPECT_EQ(heard, 0);
    // The dead handler is also removed from the event, not merely skipped.
    EXPECT_EQ(second->onAdLoaded.size(), 0u);
}

TEST_F(AdsTest, NewerLoadVoidsAnOlderOne) {
    FillPolicy slow;
    slow.defaults = {true, 1.0, ""};
    system_->setFillPolicy(slow);
    auto ad = InterstitialAd::create("ca-app-pub-1/2");
    record(*ad);
    ad->load(AdRequestBuilder().build());
    // The first load is due at 1.0 and the second, made at 0.5, at 1.5. At 1.2 nothing may have
    // come, which shows that the first was dropped; at 1.6 there is exactly one event.
    seconds(0.5);
    ad->load(AdRequestBuilder().build());
    seconds(0.7);
    EXPECT_TRUE(take().empty());
    seconds(0.4);
    EXPECT_EQ(take(), V{"loaded"});
}

TEST_F(AdsTest, BannerShowsOnceLoadedAndHides) {
    // The smart banner takes its width and height from these values, so they are set before it is
    // created.
    Screen::state().width = 1080;
    Screen::state().height = 1920;
    Screen::state().dpi = 420;
    auto banner =
        BannerView::create("ca-app-pub-1/banner", AdSize::SmartBanner, AdPosition::Bottom);
    record(*banner);
    banner->load(AdRequestBuilder().build());
    // A banner appears by itself once loaded; no call to show() is needed the first time.
    EXPECT_FALSE(banner->isVisible());
    seconds(1);
    EXPECT_EQ(take(), V{"loaded"});
    ASSERT_EQ(system_->visibleBanners().size(), 1u);
    EXPECT_EQ(system_->visibleBanners()[0].widthPixels, 1080);
    // At 420 dpi one dp is 420 / 160 = 2.625 pixels, so 90 dp is 236.25, cut to 236.
    EXPECT_EQ(system_->visibleBanners()[0].heightPixels, 236);  // 90 dp at 420 dpi
    banner->hide();
    // Hiding acts at once, without a frame, unlike showing a full-screen ad. Destroying does the
    // same further down.
    EXPECT_TRUE(system_->visibleBanners().empty());
    frames(1);
    banner->show();
    EXPECT_TRUE(banner->isVisible());
    frames(1);
    banner->destroy();
    EXPECT_TRUE(system_->visibleBanners().empty());
    // Banners share the screen with the game and never paused it here.
    EXPECT_FALSE(engine().application().paused);
    // Shown twice: once loaded, once again after the hide.
    ASSERT_EQ(system_->bannersShown().size(), 1u);
    EXPECT_EQ(system_->bannersShown()[0].unitId, "ca-app-pub-1/banner");
    EXPECT_EQ(system_->bannersShown()[0].shown, 2);
    EXPECT_EQ(system_->bannersShown()[0].taps, 0);
}

// Where the SDK puts a banner, in the device's display pixels: neither the game's render
// resolution nor the size of the desktop window that shows the device moves or resizes it.
TEST_F(AdsTest, BannersSitAtTheirPositionInDisplayPixels) {
    struct Case {
        AdPosition position;
        AdSize size;
        // Worked out from the display size. The 840-pixel banner is centred at (1080 - 840) / 2 =
        // 120, starts at 1080 - 840 = 240 on the right, and sits at 1920 - 131 = 1789 at the
        // bottom. In the centre, 894.5 is cut to 894.
        Rect rect;
    };
    // 1080 x 1920 at 420 dpi: 320 x 50 dp is 840 x 131 pixels; the smart banner 1080 x 236.
    const Case cases[] = {
        {AdPosition::Top, AdSize::Banner, {120, 0, 840, 131}},
        {AdPosition::Bottom, AdSize::Banner, {120, 1789, 840, 131}},
        {AdPosition::TopLeft, AdSize::Banner, {0, 0, 840, 131}},
        {AdPosition::TopRight, AdSize::Banner, {240, 0, 840, 131}},
        {AdPosition::BottomLeft, AdSize::Banner, {0, 1789, 840, 131}},
        {AdPosition::BottomRight, AdSize::Banner, {240, 1789, 840, 131}},
        {AdPosition::Center, AdSize::Banner, {120, 894, 840, 131}},
        {AdPosition::Bottom, AdSize::SmartBanner, {0, 1684, 1080, 236}},
        {AdPosition::Top, AdSize::SmartBanner, {0, 0, 1080, 236}},
    };
    ScreenState& screen = Screen::state();
    screen.windowWidth = 1080;
    screen.windowHeight = 1920;
    screen.dpi = 420;
    // Halves just the render resolution. The expected rects stay in full display pixels.
    Screen::setResolution(540, 960, true);  // the optimiser's half resolution
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(positionName(c.position)) + " " + c.size.describe());
        auto banner = BannerView::create("ca-app-pub-1/banner", c.size, c.position);
        banner->load(AdRequestBuilder().build());
        seconds(1);
        auto shown = system_->visibleBanners();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rect, c.rect);
        // Removed before the next case, which expects to find exactly one visible banner.
        banner->destroy();
    }
    // A desktop window showing the phone at 0.5 or at an odd size: the same banner on the
    // device, which the GUI draws at half size in the half-resolution render.
    for (glm::ivec2 window : {glm::ivec2{540, 960}, glm::ivec2{333, 777}}) {
        SCOPED_TRACE("window " + std::to_string(window.x) + "x" + std::to_string(window.y));
        // The second size, 333 x 777, does not even have the display's shape, so a rect derived
        // from the window would come out wrong.
        screen.windowWidth = window.x;
        screen.windowHeight = window.y;
        auto banner =
            BannerView::create("ca-app-pub-1/banner", AdSize::SmartBanner, AdPosition::Bottom);
        banner->load(AdRequestBuilder().build());
        seconds(1);
        ASSERT_EQ(system_->visibleBanners().size(), 1u);
        EXPECT_EQ(system_->visibleBanners()[0].rect, (Rect{0, 1684, 1080, 236}));
        // The width in dp is the display's width: 1080 / 2.625 = 411.4, shown as 411.
        EXPECT_EQ(AdSize::SmartBanner.describe(), "smart 411x90");
        // Takes the banner's top right corner from display pixels to GUI pixels. The render is
        // half the display in both directions, so 1080 and 1684 become 540 and 842 whatever the
        // window's size.
        const glm::vec4 gui = displayToGui() * glm::vec4(1080, 1684, 0, 1);
        EXPECT_FLOAT_EQ(gui.x, 540);
        EXPECT_FLOAT_EQ(gui.y, 842);
        banner->destroy();
    }
}

// Adds rendering with the null backend and the GUI, so the ad screen and banners can receive taps
// without drawing a real picture.
class AdsScreenTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        installRendering(engine(), RenderBackendKind::Null);
        installGui(engine());
    }
    // Presses in one frame and releases in the next. The last call clears the release so that a
    // later frame does not see it again. Events caused by the tap may need one more frame, which
    // callers run themselves.
    void tap(glm::vec2 at) {
        GUI::setPointer({at, true, true, false});
        frames(1);
        GUI::setPointer({at, false, false, true});
        frames(1);
        GUI::setPointer({at, false, false, false});
    }
};

TEST_F(AdsScreenTest, CloseButtonOfTheShownAdClosesIt) {
    auto ad = InterstitialAd::create("ca-app-pub-1/2");
    record(*ad);
    ad->load(AdRequestBuilder().build());
    seconds(1);
    take();
    ad->show();
    frames(2);
    ASSERT_NE(engine().find("Ad Screen"), nullptr);
    EXPECT_EQ(take(), (V{"opening", "pause"}));
    // A tap beside the button does nothing.
    tap({10, 10});
    // The tap near the corner missed the button, so the app must still be paused.
    EXPECT_TRUE(engine().application().paused);
    // The button's place comes from the view's own layout function, so the test still finds it if
    // the layout changes.
    Rect close = AdScreenView::closeButton(float(Screen::width()), float(Screen::height()));
    tap(close.center());
    frames(1);
    EXPECT_EQ(take(), (V{"resume", "closed"}));
    EXPECT_EQ(engine().find("Ad Screen"), nullptr);
}

TEST_F(AdsScreenTest, BannerUnderTheShownAdTakesNoTap) {
    auto banner =
        BannerView::create("ca-app-pub-1/banner", AdSize::SmartBanner, AdPosition::Bottom);
    auto ad = InterstitialAd::create("ca-app-pub-1/2");
    banner->load(AdRequestBuilder().build());
    ad->load(AdRequestBuilder().build());
    seconds(1);
    // Recorded after the load, so the log starts without a loaded entry.
    record(*banner);
    ad->show();
    frames(2);
    // The rect is in display pixels and is used unscaled as the GUI position. at() throws if no
    // banner is visible, instead of reading past the end.
    const glm::vec2 onBanner = system_->visibleBanners().at(0).rect.center();
    tap(onBanner);
    frames(1);
    // The interstitial is not recorded, so just the pause is expected; an opening or left entry
    // would mean that the tap went through to the banner.
    EXPECT_EQ(take(), V{"pause"});
    closeShownAd();
    frames(1);
    take();
    // The same point works once the ad is gone, which shows that the first tap was aimed
    // correctly.
    tap(onBanner);
    frames(1);
    EXPECT_EQ(take(), (V{"opening", "left"}));
}

// The height in pixels is first turned into dp by 160 / dpi, and the limits are 400 and 720 dp.
// For example, 1000 pixels at 420 dpi is 381 dp and gives 32, while 1920 is 731 dp and gives 90. A
// dpi of 0 counts as 160, so 600 pixels gives 50.
TEST(AdsSize, SmartBannerHeightFollowsTheScreenHeight) {
    struct Case {
        int heightPixels;
        float dpi;
        int dp;
    };
    const Case cases[] = {{400, 160, 32},  {401, 160, 50},  {720, 160, 50}, {721, 160, 90},
                          {1000, 420, 32}, {1920, 420, 90}, {800, 240, 50}, {600, 0, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heightPixels);
        EXPECT_EQ(smartBannerHeightDp(c.heightPixels, c.dpi), c.dp);
    }
    // 50 * 320 / 160 = 100. With an unknown dpi of 0, one dp is one pixel.
    EXPECT_EQ(dpToPixels(50, 320), 100);
    EXPECT_EQ(dpToPixels(50, 0), 50);
}

// The player's path: fetch the policy from the server's control endpoint, then parse it.
TEST_F(AdsTest, ParsesTheFillPolicyTheServerServes) {
    adserver::LocalAdServer server;
    adserver::Options options;
    // The server keeps its state under the test's own directory.
    options.stateDir = dir_.path() + "/adserver";
    ASSERT_TRUE(server.start(options)) << server.lastError();
    std::string error;
    ASSERT_TRUE(server.setFillPolicy(
        R"({"default": {"fill": true, "latencySeconds": 0.25, "failureMessage": ""},
            "units": {"ca-app-pub-1/2": {"fill": false, "latencySeconds": 1, "failureMessage": "Network Error"}}})",
        &error))
        << error;
    auto reply = Web::get(server.controlUrl() + "/control/fill");
    // The reply travels in real time while frames move the engine's clock, so each round also
    // sleeps for a millisecond. The limit of 5000 rounds keeps a lost reply from hanging the test.
    for (int i = 0; i < 5000 && !reply->isDone(); ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopped before the assertions, since a failing one leaves the test at once.
    server.stop();
    ASSERT_EQ(reply->error(), "");
    auto policy = parseFillPolicy(reply->text(), &error);
    ASSERT_TRUE(policy) << error;
    EXPECT_TRUE(policy->defaults.fill);
    EXPECT_DOUBLE_EQ(policy->defaults.latencySeconds, 0.25);
    EXPECT_FALSE(policy->forUnit("ca-app-pub-1/2").fill);
    EXPECT_EQ(policy->forUnit("ca-app-pub-1/2").failureMessage, "Network Error");
    // A unit without an entry of its own falls back to the default.
    EXPECT_TRUE(policy->forUnit("other").fill);

    // Puts the parsed policy to use: the unit's own latency of 1 second applies, not the default
    // 0.25, and its message reaches the event.
    system_->setFillPolicy(*policy);
    auto ad = InterstitialAd::create("ca-app-pub-1/2");
    record(*ad);
    ad->load(AdRequestBuilder().build());
    seconds(1.1);
    EXPECT_EQ(take(), V{"failed Network Error"});
}

// The bad inputs include a wrong top-level type, wrong value types, a negative latency, an unknown
// key and an unknown close order. Each must give no policy and a message saying why.
TEST(AdsFillPolicy, RejectsBadPolicies) {
    for (const char* bad :
         {"", "[]", R"({"default": {"fill": "yes"}})", R"({"default": {"latencySeconds": -1}})",
          R"({"units": {"a": 3}})", R"({"extra": {}})", R"({"closeOrder": "later"})",
          R"({"closeOrder": 1})"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(parseFillPolicy(bad, &error));
        EXPECT_FALSE(error.empty());
    }
    auto closedFirst = parseFillPolicy(R"({"closeOrder": "closedFirst"})");
    ASSERT_TRUE(closedFirst);
    EXPECT_EQ(closedFirst->closeOrder, CloseOrder::ClosedFirst);
    // An empty object is valid and leaves the defaults in place, with the resume before the closed
    // event.
    EXPECT_EQ(parseFillPolicy("{}")->closeOrder, CloseOrder::ResumeFirst);
}

}  // namespace
}  // namespace eng::test
