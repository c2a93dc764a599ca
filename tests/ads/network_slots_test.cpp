// The orchestrator's network slots over the ads SDK stand-in: loads spaced 0.2 s apart,
// rotation reloads, slots without a unit id, the shared rewarded video, the Windows hooks and
// the Ad Exchange id by the device language.
#include <gtest/gtest.h>

#include "ad_player_fixture.h"
#include "ads/adx_code_changer.h"
#include "engine/gui/canvas.h"
#include "engine/render/screen.h"

namespace qv::test {
namespace {

constexpr const char* kRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kAdx1 = "/6499/example/slot1";
// The start-up list and a request's list are both answered from this path, so a test that wants
// them to differ calls serverConfig again between the two.
constexpr const char* kList = "/android/ad/videoad/videoad_zunta_android.pl";

// The body goes into the JSON unescaped, so it must hold no quotes or backslashes. For
// "admobincentive" the result is a "replies" object with kList as its key and {"body":
// "admobincentive"} as the value.
std::string listReply(const std::string& body) {
    return R"({"replies": {")" + std::string(kList) + R"(": {"body": ")" + body + R"("}}})";
}

// Loading a scene destroys the objects not marked to outlive it. A test that loads "home" and then
// waits for an answer must call keepCaller first, or the object that is to receive the answer is
// gone.
class NetworkSlots : public AdPlayerTest {
protected:
    // The tests below turn the screen in "home": the caller goes along.
    void keepCaller() { engine().scenes().dontDestroyOnLoad(caller()); }
};

TEST_F(NetworkSlots, LoadsAskedForTogetherGoOutFifthsOfASecondApartInTheirOrder) {
    configure = [](AdPlayer& a) { a.adxPublisherId1 = kAdx1; };
    serverConfig(listReply("admobinterstitial,adxinterstitial,adxinterstitial1"));
    startUp();
    ASSERT_TRUE(runUntil([this] { return player() && !player()->startingUp(); }));
    // The slots were made at the end of the frame just run, at most one frame ago.
    const double created = eng::Time::realtimeSinceStartup();
    const double frame = engine().config().frameStep;
    ASSERT_TRUE(runUntil([this] { return ads().loads().size() >= 3; }));
    // Runs on past the third load so that a surplus fourth one would be recorded before the exact
    // count is checked.
    frames(60);
    const auto& loads = ads().loads();
    ASSERT_EQ(loads.size(), 3u);
    // The test sets an id for slot 1 alone; AdMob and Ad Exchange slot 0 are expected to load with
    // the player's defaults.
    const std::string order[] = {std::string(AdPlayer::kDefaultAdMobId),
                                 std::string(AdPlayer::kDefaultAdxId), kAdx1};
    for (size_t i = 0; i < 3; ++i) {
        // For i = 0, 1, 2 the loads are due 0.2, 0.4 and 0.6 s after creation.
        const double due = created + 0.2 * static_cast<double>(i + 1);
        EXPECT_EQ(loads[i].unitId, order[i]) << i;
        // The creation time may have been read up to one frame late, so a load may seem that much
        // early. The wider upper bound allows for waits that can end only on a frame.
        EXPECT_GE(loads[i].time, due - frame) << i;
        EXPECT_LE(loads[i].time, due + 2 * frame) << i;
    }
}

TEST_F(NetworkSlots, SlotWithoutUnitIdIsNeverMadeAndItsEntryPassedOver) {
    configure = [](AdPlayer& a) {
        a.adxPublisherId1 = kAdx1;
        a.adxPublisherId2 = "";
    };
    serverConfig(listReply("adxinterstitial2,adxinterstitial3,admobinterstitial,adxinterstitial1"));
    startUpLoaded();
    keepCaller();
    AdPlayer* p = player();
    EXPECT_TRUE(p->AdxActive2) << "the list names it; only its missing id keeps it off";
    // Neither start-up, a turn, a stop and restart nor the dispatch make one.
    ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
    eng::Screen::state().orientation = eng::ScreenOrientation::LandscapeLeft;
    frames(5);
    // The answer to the request after the stop is awaited but its value left open. AdMob must then
    // be loaded again before the second request, which has to show it.
    p->StopAllInterstitial();
    request();
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }));
    ASSERT_TRUE(runUntil([p] { return p->adMobInterstitial && p->adMobInterstitial->isLoaded(); }));
    request();
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
    // The position in the list counts from 0: adxinterstitial2 is 0, adxinterstitial3 is 1 and
    // admobinterstitial is 2.
    EXPECT_EQ(p->actualAd, 2) << "both entries without an id passed over";
    EXPECT_EQ(ads().shownAd()->unitId, p->adMobPublisherId);
    EXPECT_EQ(p->adxInterstitial2, nullptr);
    EXPECT_EQ(p->adxInterstitial3, nullptr);
    // The null checks above see only the end state; the load record also gives away a slot that
    // was made without an id and dropped again in between.
    for (const auto& load : ads().loads()) EXPECT_FALSE(load.unitId.empty());
    ASSERT_TRUE(eng::ads::closeShownAd());
    ASSERT_TRUE(runUntil([this] { return answers().size() == 2; }, 100));
}

// A turn replaces each interstitial with a new object and destroys the old one, while the rewarded
// video stays the same object and merely loads again. Three interstitials and one video make the
// four extra loads.
TEST_F(NetworkSlots, TurnReloadsEachSlotAndTheRewardedVideoOnItsOwnInstance) {
    configure = [](AdPlayer& a) {
        a.adxPublisherId1 = kAdx1;
        a.AdmobIncentiveActive = true;
        a.adMobIncentivePublisherId = kRewardedUnit;
    };
    serverConfig(listReply("admobinterstitial,admobincentive,adxinterstitial,adxinterstitial1"));
    startUpLoaded();
    AdPlayer* p = player();
    ASSERT_TRUE(runUntil([p] {
        return p->areThereIncentiveAds() && p->adxInterstitial && p->adxInterstitial->isLoaded() &&
               p->adxInterstitial1 && p->adxInterstitial1->isLoaded();
    }));
    // These copies keep the old ads alive after the player drops them, so isDestroyed() can still
    // be asked and a new ad cannot reuse an old address and pass for the same one.
    const std::shared_ptr<eng::ads::InterstitialAd> before[] = {
        p->adMobInterstitial, p->adxInterstitial, p->adxInterstitial1};
    const auto rewarded = p->adMobIncentive;
    const size_t loads = ads().loads().size();

    ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
    eng::Screen::state().orientation = eng::ScreenOrientation::LandscapeLeft;
    ASSERT_TRUE(runUntil([&] { return ads().loads().size() >= loads + 4; }));
    frames(60);
    ASSERT_EQ(ads().loads().size(), loads + 4);
    const std::shared_ptr<eng::ads::InterstitialAd> after[] = {
        p->adMobInterstitial, p->adxInterstitial, p->adxInterstitial1};
    for (size_t i = 0; i < std::size(before); ++i) {
        EXPECT_TRUE(before[i]->isDestroyed()) << i;
        ASSERT_NE(after[i], nullptr) << i;
        EXPECT_NE(after[i], before[i]) << i;
        EXPECT_TRUE(after[i]->isLoaded()) << i;
    }
    EXPECT_EQ(p->adMobIncentive, rewarded);
    EXPECT_TRUE(p->areThereIncentiveAds());
    // In the order of the turn's reloads: AdMob, the rewarded video, Ad Exchange 0 and 1.
    EXPECT_EQ(ads().loads()[loads].unitId, p->adMobPublisherId);
    EXPECT_EQ(ads().loads()[loads + 1].kind, eng::ads::AdKind::RewardedVideo);
    EXPECT_EQ(ads().loads()[loads + 2].unitId, p->adxPublisherId);
    EXPECT_EQ(ads().loads()[loads + 3].unitId, kAdx1);
}

TEST_F(NetworkSlots, RewardedVideoHandlersOnceAndRewardClearedWhenShown) {
    configure = [](AdPlayer& a) {
        a.AdmobIncentiveActive = true;
        a.adMobIncentivePublisherId = kRewardedUnit;
    };
    serverConfig(listReply("admobincentive"));
    eng::ads::FillPolicy failing;
    // Refuses the rewarded unit by its id, so that the player goes through its retry path.
    failing.units[kRewardedUnit] = eng::ads::AdFill{false, 0.1, "No fill"};
    eng::ads::setFillPolicy(failing);
    startUp();
    ASSERT_TRUE(runUntil([this] { return player() && !player()->startingUp(); }));
    keepCaller();
    AdPlayer* p = player();
    // Failed loads (each a full create and load), a restart and a turn all take the shared
    // instance again.
    seconds(5);
    // Shows that the retries really took place. Each one takes the shared video again and would
    // add another set of handlers if the player did not guard against it.
    EXPECT_EQ(p->correctErrorsTimesAdmobIncentive, 5);
    // Lifts the refusal before the restart, as the video has to load for the request further down.
    eng::ads::setFillPolicy({});
    p->AdmobIncentiveRestart();
    ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
    eng::Screen::state().orientation = eng::ScreenOrientation::LandscapeLeft;
    frames(60);
    const auto& video = ads().rewardedVideo();
    // The video outlives each round of create and load, so handlers would pile up on it, and one
    // closing or reward would then be handled several times.
    EXPECT_EQ(video->onAdRewarded.size(), 1u);
    EXPECT_EQ(video->onAdClosed.size(), 1u);
    EXPECT_EQ(video->onAdFailedToLoad.size(), 1u);
    ASSERT_TRUE(runUntil([p] { return p->areThereIncentiveAds(); }));

    request("QuorvelShowVideoAdIncentive");
    // A reward that arrives during the list exchange is not this video's.
    p->isRewarded = true;
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
    EXPECT_FALSE(p->isRewarded);
    ASSERT_TRUE(eng::ads::closeShownAd());
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 100));
    EXPECT_EQ(answers(), std::vector<bool>{false});
}

TEST_F(NetworkSlots, ThereAreIncentiveAdsOnlyWhenTheRewardedSlotIsOnAndLoaded) {
    configure = [](AdPlayer& a) {
        a.AdmobIncentiveActive = true;
        a.adMobIncentivePublisherId = kRewardedUnit;
    };
    serverConfig(listReply("admobinterstitial"));
    startUpLoaded();
    AdPlayer* p = player();
    // configure switched the slot on; the start-up list switches it off again because it lacks the
    // name.
    EXPECT_FALSE(p->AdmobIncentiveActive) << "the start-up list does not name it";
    EXPECT_EQ(p->adMobIncentive, nullptr);
    EXPECT_FALSE(p->areThereIncentiveAds());
    p->AdmobIncentiveActive = true;
    p->CreateAndLoadIncentive();
    EXPECT_FALSE(p->areThereIncentiveAds()) << "not loaded yet";
    ASSERT_TRUE(runUntil([p] { return p->areThereIncentiveAds(); }));
    // The switch alone hides a video that is loaded and ready.
    p->AdmobIncentiveActive = false;
    EXPECT_FALSE(p->areThereIncentiveAds());
    // A video loaded an hour ago has expired, as the request would find it.
    p->AdmobIncentiveActive = true;
    // The video's age comes to about 10 s short of the limit here and about 10 s past it after the
    // next step, which leaves room for the frames run since it loaded.
    seconds(AdPlayer::kAdExpirySeconds - 10);
    EXPECT_TRUE(p->areThereIncentiveAds());
    seconds(20);
    // The SDK still reports the video as loaded, so the refusal on the next line comes from the
    // player's own check of its age.
    EXPECT_TRUE(p->adMobIncentive->isLoaded());
    EXPECT_FALSE(p->areThereIncentiveAds());
}

// List entries name the Ad Exchange slots exactly, in the start-up list and in a request's:
// "adxinterstitial" is slot 0 and "adxinterstitial0" names no slot.
TEST_F(NetworkSlots, AnAdExchangeEntryIsReadExactlyAtStartUpAndInARequest) {
    serverConfig(listReply("admobinterstitial,adxinterstitial0"));
    startUpLoaded();
    // Gives a slot switched on by a misread name time to be made, so that the null check means
    // something.
    frames(60);
    EXPECT_FALSE(player()->AdxActive) << "the start-up list names no Ad Exchange slot";
    EXPECT_EQ(player()->adxInterstitial, nullptr);

    fresh();
    serverConfig(listReply("admobinterstitial,adxinterstitial"));
    startUpLoaded();
    AdPlayer* p = player();
    ASSERT_TRUE(p->AdxActive);
    ASSERT_TRUE(runUntil([p] { return p->adxInterstitial && p->adxInterstitial->isLoaded(); }));
    // Slot 0 holds a loaded ad by now, so a loose match on the name would show it. The answer
    // false with no ad shown proves the exact reading.
    serverConfig(listReply("adxinterstitial0"));
    request();
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }));
    EXPECT_EQ(answers(), std::vector<bool>{false});
    EXPECT_TRUE(ads().shownAds().empty());
}

TEST_F(NetworkSlots, BadDeviceSwitchesOffEveryAdExchangeSlotWithAnId) {
    configure = [](AdPlayer& a) {
        a.AdxExcludeWithBadDevice = true;
        a.adxPublisherId1 = kAdx1;
        a.adxPublisherId3 = "/6499/example/slot3";
    };
    serverConfig(
        listReply("admobinterstitial,adxinterstitial,adxinterstitial1,adxinterstitial2,"
                  "adxinterstitial3"));
    eng::DeviceProfile& device = eng::PlatformSystem::find()->profile();
    // Set before start-up, which is when the player judges the device and switches the slots off.
    device.processorCount = 2;
    startUpLoaded();
    AdPlayer* p = player();
    EXPECT_FALSE(p->AdxActive);
    EXPECT_FALSE(p->AdxActive1);
    EXPECT_TRUE(p->AdxActive2) << "no id: refused before the device is looked at";
    EXPECT_FALSE(p->AdxActive3);
    frames(60);
    for (const auto& load : ads().loads()) EXPECT_EQ(load.unitId, p->adMobPublisherId);
}

// The hooks play the part of the Windows host. The request calls the show hook and blocks canvas
// input; the host's "closed" status calls the close hook; once the app resumes, the caller gets
// its answer, input works again and the host has been asked for another ad.
TEST_F(NetworkSlots, WindowsSlotShowsThroughItsHooksAndBlocksCanvasInput) {
    serverConfig(listReply("windowsinterstitial,admobinterstitial"));
    startUpLoaded();
    AdPlayer* p = player();
    auto* receiver = make("Canvas")->addComponent<eng::GraphicRaycaster>();
    int shows = 0, closes = 0, requests = 0;
    p->ShowWindowsInterstitialEvent = [&] { ++shows; };
    p->CloseWindowsInterstitialEvent = [&] { ++closes; };
    p->RequestWindowsInterstitialEvent = [&] { ++requests; };
    // The host's word that it has an ad. Without it the entry would be passed over and the request
    // would go on to AdMob.
    p->InterstitialWindowsReady = true;

    request();
    ASSERT_TRUE(runUntil([p] { return p->adStarted; }));
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(receiver->enabled());
    EXPECT_FALSE(ads().shownAd().has_value()) << "the Windows host shows it, not the SDK";
    // The host's ad pauses the app; its status comes before the return.
    engine().setPaused(true);
    frames(3);
    p->InterstitialStatusResult("closed");
    EXPECT_EQ(closes, 1);
    engine().setPaused(false);
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 10));
    EXPECT_EQ(answers(), std::vector<bool>{true});
    EXPECT_TRUE(receiver->enabled());
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(p->InterstitialWindowsReady);
    ASSERT_TRUE(runUntil([this] { return requestsTo("adnw_zunta.pl") == 1; }));
    for (const auto& r : server_->requests())
        if (r.path.ends_with("adnw_zunta.pl")) {
            // The log must name the network first, and name the Windows slot although AdMob was
            // loaded too.
            EXPECT_EQ(r.form.front(),
                      (std::pair<std::string, std::string>{"ad_network", "windows"}));
        }

    // Not ready again until the host says so: the next request takes AdMob (an instant one,
    // past the pause the ad-played reply set).
    request("QuorvelShowVideoAdInstant");
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
    // Still the one showing from before: the ready flag was cleared and the host has not set it
    // again.
    EXPECT_EQ(shows, 1);
}

TEST_F(NetworkSlots, QuitDestroysTheAdsOfTheSlotsInUse) {
    configure = [](AdPlayer& a) {
        a.adxPublisherId1 = kAdx1;
        a.AdmobIncentiveActive = true;
        a.adMobIncentivePublisherId = kRewardedUnit;
    };
    serverConfig(listReply("admobinterstitial,admobincentive,adxinterstitial,adxinterstitial1"));
    startUpLoaded();
    AdPlayer* p = player();
    ASSERT_TRUE(runUntil([p] { return p->adxInterstitial1 && p->adxInterstitial1->isLoaded(); }));
    // Copies again, so the ads can be asked about after the quit. From here on the name hides the
    // fixture's ads().
    const std::shared_ptr<eng::ads::InterstitialAd> ads[] = {
        p->adMobInterstitial, p->adxInterstitial, p->adxInterstitial1};
    engine().requestQuit();
    for (const auto& ad : ads) EXPECT_TRUE(ad->isDestroyed()) << ad->unitId();
    // The shared rewarded video is checked differently from the interstitials: the player has let
    // go of its pointer.
    EXPECT_EQ(p->adMobIncentive, nullptr);
}

class AdxCodeChangerTest : public eng::test::RuntimeTest {
protected:
    // The orchestrator's object as a scene sets it up, the changer before or after the player;
    // the Ad Exchange id it ends with. The object is gone again afterwards.
    std::string adxId(bool changerFirst, bool testAdx, eng::SystemLanguage language) {
        eng::PlatformSystem::find()->profile().systemLanguage = language;
        eng::GameObject* o = engine().createObject("Video Ads");
        // While the object is inactive its components do not start, so all fields can be filled in
        // first. Activation then starts them together, and the order in which they were added is
        // what changerFirst varies.
        o->setActive(false);
        AdxCodeChanger* changer = nullptr;
        if (changerFirst) changer = o->addComponent<AdxCodeChanger>();
        auto* player = o->addComponent<AdPlayer>();
        player->testAdx = testAdx;
        if (!changerFirst) changer = o->addComponent<AdxCodeChanger>();
        changer->firstWorldCode = "first";
        changer->secondWorldCode = "second";
        changer->thirdWorldCode = "third";
        o->setActive(true);
        // Taken as a copy, since the player is destroyed with its object on the next line.
        std::string id = player->adxPublisherId;
        engine().destroyImmediate(o);
        return id;
    }
};

// Each of the 14 languages runs with both component orders and with the test switch off and on, 56
// objects in all. With the switch off, German must give "second" in either order; with it on, the
// test id must come out whatever the language.
TEST_F(AdxCodeChangerTest, CodeByLanguageAndTheTestIdWins) {
    using L = eng::SystemLanguage;
    const struct {
        L language;
        const char* code;
    } rows[] = {
        {L::English, "first"},  {L::Japanese, "first"},   {L::German, "second"},
        {L::Italian, "second"}, {L::Spanish, "second"},   {L::Danish, "second"},
        {L::Hebrew, "second"},  {L::Finnish, "second"},   {L::Korean, "second"},
        {L::French, "second"},  {L::Portuguese, "third"}, {L::Chinese, "third"},
        {L::Dutch, "third"},    {L::Unknown, "third"},
    };
    for (const auto& row : rows)
        for (bool changerFirst : {false, true}) {
            const std::string what = std::string(eng::systemLanguageName(row.language)) +
                                     (changerFirst ? ", changer first" : ", player first");
            EXPECT_EQ(adxId(changerFirst, false, row.language), row.code) << what;
            EXPECT_EQ(adxId(changerFirst, true, row.language), AdPlayer::kTestAdxId) << what;
        }
}

TEST_F(AdxCodeChangerTest, EmptyCodeKeepsTheDefaultId) {
    eng::PlatformSystem::find()->profile().systemLanguage = eng::SystemLanguage::German;
    eng::GameObject* o = engine().createObject("Video Ads");
    o->setActive(false);
    o->addComponent<AdPlayer>();
    auto* changer = o->addComponent<AdxCodeChanger>();
    // German calls for the second code, which stays empty. Filling in the first shows that the
    // changer does not fall back on another code but leaves the id alone and logs one message.
    changer->firstWorldCode = "first";
    o->setActive(true);
    EXPECT_EQ(o->getComponent<AdPlayer>()->adxPublisherId, AdPlayer::kDefaultAdxId);
    EXPECT_EQ(eng::log::count("AdxCodeChanger: no code for German"), 1);
}

}  // namespace
}  // namespace qv::test
