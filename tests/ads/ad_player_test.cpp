// The ad orchestrator against the local ad server and the ads SDK stand-in: start-up, the
// age tags every network request carries, and a request from the caller to its answer.
#include <gtest/gtest.h>

#include "ad_player_fixture.h"
#include "engine/platform/analytics.h"

namespace qv::test {

// Binds the message name to the recorder's method, so an answer sent to a caller object by that
// string is stored. The string has to match the name the orchestrator sends, otherwise tests that
// wait for an answer run out.
ENG_REGISTER(AdAnswerRecorder) {
    b.message("QuorvelVideoAdFinished", &AdAnswerRecorder::QuorvelVideoAdFinished);
}

namespace {

using eng::ads::AdKind;
using eng::ads::CloseOrder;

// The rows sit on both sides of each age step. With the gate on, 2020 (6) gives G, 2019 (7) PG,
// 2014 (12) T and 2008 (18) MA. The child tag ends after 12 and the under-age tag covers 13 to 15,
// so 2013 has the second and 2010 has neither. A child-directed app keeps the child tag even for
// an adult, without lowering the rating.
TEST_F(AdPlayerTest, AgeTagsOnEveryNetworkRequest) {
    // The calendar reads 2026.
    const struct {
        // What the run is set up with; a birth year of 0 goes with a closed-off gate, where the
        // rating stays MA.
        int birthYear;
        bool ageVerification, familyApp, childDirected;
        // What each ad load must then carry.
        bool families, childTag, underAge;
        std::string rating;
    } rows[] = {
        {0, false, false, false, false, false, false, "MA"},
        {0, false, true, false, true, false, false, "MA"},
        {0, false, false, true, false, true, false, "MA"},
        {2020, true, false, false, false, true, false, "G"},
        {2019, true, false, false, false, true, false, "PG"},
        {2015, true, true, false, true, true, false, "PG"},
        {2014, true, false, false, false, true, false, "T"},
        {2013, true, false, false, false, false, true, "T"},
        {2011, true, false, false, false, false, true, "T"},
        {2010, true, false, false, false, false, false, "T"},
        {2009, true, false, false, false, false, false, "T"},
        {2008, true, false, false, false, false, false, "MA"},
        {2008, true, false, true, false, true, false, "MA"},
    };
    for (const auto& row : rows) {
        // The inputs go in between fresh() and the start-up, because the loads checked below are
        // those the start-up itself makes.
        fresh();
        birthYear = row.birthYear;
        ageVerification = row.ageVerification;
        familyApp = row.familyApp;
        childDirected = row.childDirected;
        startUpLoaded();
        const std::string what = "born " + std::to_string(row.birthYear) + " gate " +
                                 std::to_string(row.ageVerification) + " family " +
                                 std::to_string(row.familyApp) + " child " +
                                 std::to_string(row.childDirected);
        // Without this check a run that loaded nothing would pass, as the loop below would have no
        // load to look at.
        ASSERT_FALSE(ads().loads().empty()) << what;
        for (const auto& load : ads().loads()) {
            // Only the presence of this extra counts, not its value; the same holds for the
            // under-age tag.
            EXPECT_EQ(load.request.extra("is_designed_for_families").has_value(), row.families)
                << what;
            // An unset tag is read as false, so a load that leaves it out and one that sets it to
            // false both pass.
            EXPECT_EQ(load.request.childDirected.value_or(false), row.childTag) << what;
            EXPECT_EQ(load.request.extra("tag_for_under_age_of_consent").has_value(), row.underAge)
                << what;
            EXPECT_EQ(load.request.extra("max_ad_content_rating"), row.rating) << what;
        }
    }
}

// The gate is on and no year is entered, so start-up has to hold back both its own list and its
// loads. It then has to carry on by itself once the year arrives, even though a request has come
// and gone in between.
TEST_F(AdPlayerTest, NoNetworkRequestBeforeTheAgeIsKnown) {
    ageVerification = true;
    startUp();
    for (int i = 0; i < 60; ++i) frames(1);
    // A request while the gate is still open rebuilds no slot.
    request();
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }));
    EXPECT_EQ(answers(), std::vector<bool>{false});
    EXPECT_TRUE(ads().loads().empty());
    EXPECT_EQ(requestsTo("videoad_zunta_android.pl"), 1) << "only the request's own list";

    // Entering the year opens the gate in mid-run; 2000 makes the user an adult, hence the MA
    // rating on the loads that follow.
    GlobalVariables::find()->ageVerifYear = 2000;
    // The request that ended early does not keep the list's slots off.
    ASSERT_TRUE(runUntil([this] { return !ads().loads().empty(); }));
    EXPECT_TRUE(player()->AdmobActive);
    for (const auto& load : ads().loads())
        EXPECT_EQ(load.request.extra("max_ad_content_rating"), "MA");
}

// The SDK may report the app's resume before the ad's closed event or after it. Either one can end
// the request, so the other must not produce a second answer.
TEST_F(AdPlayerTest, ShownInterstitialEndsItsRequestOnceInEitherCloseOrder) {
    for (CloseOrder order : {CloseOrder::ResumeFirst, CloseOrder::ClosedFirst}) {
        fresh();
        eng::ads::FillPolicy policy;
        policy.closeOrder = order;
        eng::ads::setFillPolicy(policy);
        startUpLoaded();
        const std::string what = order == CloseOrder::ResumeFirst ? "resume first" : "closed first";

        request();
        ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); })) << what;
        EXPECT_TRUE(player()->adStarted);
        EXPECT_TRUE(eng::AudioListener::pause()) << what;
        EXPECT_TRUE(answers().empty());
        ASSERT_TRUE(eng::ads::closeShownAd());
        ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 50)) << what;
        // Leaves time for the later of the two events to arrive. Comparing the whole vector then
        // catches a second answer as well as a wrong one.
        frames(30);
        EXPECT_EQ(answers(), std::vector<bool>{true}) << what;
        EXPECT_FALSE(player()->showingAd) << what;
        EXPECT_FALSE(eng::AudioListener::pause()) << what;

        // The ad-played log goes out; its reply (30 by default) pauses ordinary requests.
        ASSERT_TRUE(runUntil([this] { return requestsTo("adnw_zunta.pl") == 1; })) << what;
        // The 20 s margin tells the reply's 30 s from the 7 s pause that is in force until the
        // reply is read.
        ASSERT_TRUE(runUntil([this] {
            return player()->timeToWaitTillNewList > eng::Time::realtimeSinceStartup() + 20;
        })) << what;
        // No frame runs between this request and the check, so the refusal has to come within the
        // call itself.
        request();
        EXPECT_EQ(answers(), (std::vector<bool>{true, false})) << what;
        EXPECT_FALSE(ads().shownAd().has_value());
    }
}

TEST_F(AdPlayerTest, AdPlayedLogForm) {
    startUpLoaded();
    request();
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
    ASSERT_TRUE(eng::ads::closeShownAd());
    ASSERT_TRUE(runUntil([this] { return requestsTo("adnw_zunta.pl") == 1; }));
    adserver::RequestRecord log;
    // Keeps the last match; the wait above has already established that there is exactly one.
    for (const auto& r : server_->requests())
        if (r.path.find("adnw_zunta.pl") != std::string::npos) log = r;
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // The fields are compared as an ordered list, so an extra, missing or moved field fails. The
    // empty ad_id must still be sent.
    EXPECT_EQ(log.form, (Fields{{"ad_network", "admob"},
                                {"ad_id", ""},
                                {"app_name", "Surprise Eggs"},
                                {"os", "android"}}));
    // Waited for separately, so the test does not depend on whether the event or the log request
    // comes first.
    ASSERT_TRUE(runUntil([] {
        for (const auto& e : eng::Analytics::events())
            if (e.name == "interstitial" && e.parameter == "ad_network" && e.value == "admob")
                return true;
        return false;
    }));
}

TEST_F(AdPlayerTest, OfflineRequestIsRefusedAtOnce) {
    startUpLoaded();
    goOffline();
    // Until that test has run again, a request would still go by the earlier online result.
    seconds(6);  // the online test looks again
    request();
    EXPECT_EQ(answers(), std::vector<bool>{false});
    EXPECT_FALSE(player()->showingAd);
    EXPECT_FALSE(eng::AudioListener::pause());
}

TEST_F(AdPlayerTest, RequestTimeListFormAndPause) {
    configure = [](AdPlayer& a) { a.AdmobIncentiveActiveIOS = true; };
    ageVerification = true;
    birthYear = 2009;
    startUpLoaded();
    serverConfig(
        R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"body": "pause:600,admobinterstitial"}}})");
    // Drops the start-up's own list request, so the loop below can only find the one made by this
    // request.
    server_->clearRequests();
    request("QuorvelShowVideoAdInstant");
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
    adserver::RequestRecord list;
    for (const auto& r : server_->requests())
        if (r.path.find("videoad_zunta_android.pl") != std::string::npos) list = r;
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // The y field carries the birth year set above. The pause of 600 in the same reply does not
    // stop the request that fetched it: its ad is shown and the answer is true.
    EXPECT_EQ(list.form, (Fields{{"app_name", "Surprise Eggs"},
                                 {"own_apps", "abc"},
                                 {"os", "android"},
                                 {"s", "y"},
                                 {"incentive", "true"},
                                 {"y", "2009"}}));
    ASSERT_TRUE(eng::ads::closeShownAd());
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }));
    EXPECT_EQ(answers(), std::vector<bool>{true});
}

// The start-up list decides which slots are on: the two it names are, and the other Ad Exchange
// slots go off. The middle entry is an instruction, not an ad, so it clears getPrioList and leaves
// its place in adOrder blank.
TEST_F(AdPlayerTest, StartUpListSwitchesSlotsForTheRun) {
    configure = [](AdPlayer& a) { a.adxPublisherId2 = "/6499/example/slot2"; };
    serverConfig(
        R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"body": "admobinterstitial,DONTgetPrioList,adxinterstitial2"}}})");
    startUpLoaded();
    AdPlayer* p = player();
    EXPECT_TRUE(p->AdmobActive);
    EXPECT_TRUE(p->AdxActive2);
    EXPECT_FALSE(p->AdxActive);
    EXPECT_FALSE(p->AdxActive1);
    EXPECT_FALSE(p->AdxActive3);
    EXPECT_FALSE(p->getPrioList);
    EXPECT_EQ(p->adOrder[1], "");
    ASSERT_TRUE(runUntil([this] { return ads().loads().size() == 2; }));
    EXPECT_EQ(ads().loads()[0].unitId, p->adMobPublisherId);
    EXPECT_EQ(ads().loads()[1].unitId, "/6499/example/slot2");
    // Slot loads are spaced out instead of starting together.
    EXPECT_NEAR(ads().loads()[1].time - ads().loads()[0].time, 0.2, 0.05);

    // No later request asks for a list.
    request();
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
    // The one request counted is the start-up's.
    EXPECT_EQ(requestsTo("videoad_zunta_android.pl"), 1);
}

TEST_F(AdPlayerTest, OfflineAtStartLeavesNetworkSlotsOffForTheRun) {
    startUp();
    // Comes after startUp() but before start-up has finished, so the connection is already gone
    // when the list would be asked for.
    goOffline();
    ASSERT_TRUE(runUntil([this] { return !player()->startingUp(); }));
    eng::PlatformSystem::find()->reachability().force(
        eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Being online again does not make start-up try a second time, so the slots stay off and no
    // list is requested.
    frames(100);
    EXPECT_FALSE(player()->AdmobActive);
    EXPECT_TRUE(ads().loads().empty());
    EXPECT_EQ(requestsTo("videoad_zunta_android.pl"), 0);
}

TEST_F(AdPlayerTest, StoreIdsLaterStoreWinsAndLaterCopyRemovesItself) {
    // The build id contains both store names, which makes the order of the store checks visible:
    // the Samsung id replaces the Amazon one.
    buildId = "com.quorvel.amazon.samsung";
    configure = [](AdPlayer& a) {
        a.adMobPublisherIdAmazon = "amazon-id";
        a.adMobPublisherIdSamsung = "samsung-id";
    };
    startUpLoaded();
    EXPECT_EQ(player()->adMobPublisherId, "samsung-id");
    // The start-up scene entered again brings a second copy, which removes itself.
    ASSERT_TRUE(engine().scenes().loadSceneNow("PrePostAd"));
    frames(2);
    EXPECT_EQ(engine().findComponents<AdPlayer>(true).size(), 1u);
    EXPECT_EQ(player()->adMobPublisherId, "samsung-id");
}

TEST_F(AdPlayerTest, ExpiredLoadedAdIsReloadedNotShown) {
    startUpLoaded();
    const size_t loadsBefore = ads().loads().size();
    // One second past the limit, so the ad still counts as loaded for the SDK but is too old to
    // show.
    seconds(AdPlayer::kAdExpirySeconds + 1);
    request();
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }));
    EXPECT_EQ(answers(), std::vector<bool>{false});
    EXPECT_FALSE(ads().shownAd().has_value());
    // The load count has to grow too, since isLoaded() alone could be true for the old ad.
    ASSERT_TRUE(runUntil([&] {
        return ads().loads().size() > loadsBefore && player()->adMobInterstitial->isLoaded();
    }));
    // The reloaded ad is shown by the next request.
    request();
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
}

TEST_F(AdPlayerTest, ResumeFromBeforeTheAdCameUpDoesNotCloseIt) {
    // No list: the request shows its ad in the same frame as the resume came in.
    configure = [](AdPlayer& a) { a.getPrioList = false; };
    startUpLoaded();
    // The resume is still waiting to be handled when the request puts its ad up. Taken for the
    // return from that ad, it would end the request while the ad is on screen.
    engine().setPaused(true);
    frames(1);
    engine().setPaused(false);
    request();
    ASSERT_TRUE(ads().shownAd().has_value());
    // Gives the pending resume time to be handled before the ad is checked again.
    frames(10);
    EXPECT_TRUE(ads().shownAd().has_value());
    EXPECT_TRUE(answers().empty()) << "the request ended while its ad was on screen";
    ASSERT_TRUE(eng::ads::closeShownAd());
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 50));
    frames(10);
    EXPECT_EQ(answers(), std::vector<bool>{true});
}

TEST_F(AdPlayerTest, QuitMenuStaysOffThroughARequestRightAfterAnother) {
    // Two slots, so that the second request has an ad while the first slot reloads.
    serverConfig(
        R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"body": "admobinterstitial,adxinterstitial"}}})");
    startUpLoaded();
    // The slot is null until its turn to load comes, so the pointer is tested before isLoaded().
    ASSERT_TRUE(runUntil(
        [this] { return player()->adxInterstitial && player()->adxInterstitial->isLoaded(); }));
    eng::GameObject* menu = make("Quit Menu");
    request();
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
    EXPECT_FALSE(menu->activeSelf());
    ASSERT_TRUE(eng::ads::closeShownAd());
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 50));
    // Before the menu's give-back (0.3 s); instant, past the ad-played pause.
    request("QuorvelShowVideoAdInstant");
    ASSERT_TRUE(runUntil([this] { return ads().shownAd().has_value(); }));
    // Well past the 0.3 s after which the first request would give the menu back, so a give-back
    // that was not called off would show here.
    seconds(1);
    EXPECT_FALSE(menu->activeSelf()) << "back while the second ad is up";
    ASSERT_TRUE(eng::ads::closeShownAd());
    ASSERT_TRUE(runUntil([this] { return answers().size() == 2; }, 50));
    // Longer than the 0.3 s delay, so the second request's own give-back must have happened by
    // now.
    seconds(0.5);
    EXPECT_TRUE(menu->activeSelf()) << "never given back";
}

}  // namespace
}  // namespace qv::test
