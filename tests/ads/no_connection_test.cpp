// The no-connection screen: an ad asked for while offline shows it for 15 s of game time, or
// until the device is reachable again, and the request then ends as a completed ad. Pauses
// start the countdown over and are otherwise ignored while it is up.
#include <gtest/gtest.h>

#include "ad_player_fixture.h"

namespace qv::test {
namespace {

class NoConnection : public AdPlayerTest {
protected:
    void SetUp() override {
        AdPlayerTest::SetUp();
        configure = [this](AdPlayer& a) {
            a.QuorvelNoConnectionActive = true;
            addNoConnectionScreen(a.gameObject());
        };
    }

    // Started, then offline (the online test renews its answer at most every 5 s), with a quit
    // controller in the scene.
    void startOffline() {
        startUpLoaded();
        engine().scenes().dontDestroyOnLoad(caller());
        quitController = make("QuitController");
        engine().scenes().dontDestroyOnLoad(quitController);
        goOffline();
        seconds(6);
    }
    // The request, up to the screen coming up.
    void requestScreen(std::string_view kind = "QuorvelShowVideoAd") {
        request(kind);
        ASSERT_TRUE(runUntil([this] { return canvas()->activeSelf(); }, 60));
        shownAt = eng::Time::time();
    }

    eng::GameObject* canvas() { return eng::find("No Connection Canvas"); }
    float fill() { return eng::find("Timer")->getComponent<eng::Image>()->fillAmount; }
    void comeOnline() {
        eng::PlatformSystem::find()->reachability().force(
            eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    eng::GameObject* quitController = nullptr;
    double shownAt = 0;
};

TEST_F(NoConnection, StaysFifteenSecondsThenAnswersTrueAndGivesEverythingBack) {
    startOffline();
    auto* banners = make("QuorvelAdsManager")->addComponent<BannerProbe>();
    engine().scenes().dontDestroyOnLoad(&banners->gameObject());
    requestScreen();
    AdPlayer* p = player();
    EXPECT_TRUE(p->QuorvelNoConnectionStarted);
    EXPECT_TRUE(p->interstitialNoBackground) << "no black background over the screen";
    EXPECT_FALSE(quitController->activeSelf());
    EXPECT_FALSE(banners->bannersOn);

    seconds(7.5);
    EXPECT_NEAR(fill(), 0.5f, 0.02f);
    seconds(7);
    EXPECT_TRUE(canvas()->activeSelf());
    EXPECT_TRUE(answers().empty());
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 60));
    EXPECT_NEAR(eng::Time::time() - shownAt, 15, 0.1);
    EXPECT_EQ(answers(), std::vector<bool>{true});
    EXPECT_FALSE(canvas()->activeSelf());
    EXPECT_FALSE(p->showingAd);
    EXPECT_FALSE(p->QuorvelNoConnectionStarted);
    EXPECT_FALSE(eng::AudioListener::pause());
    EXPECT_TRUE(banners->bannersOn);
    // The quit controller comes back 0.3 s of game time later.
    EXPECT_FALSE(quitController->activeSelf());
    seconds(0.35);
    EXPECT_TRUE(quitController->activeSelf());
    EXPECT_EQ(requestsTo("adnw_zunta.pl"), 0) << "the log sends nothing while offline";
}

TEST_F(NoConnection, ClosesInTheFrameAfterTheDeviceIsReachableAgain) {
    // The online test renews its answer at most every 5 s: 3 s after the request it still holds
    // the offline answer and the ad-played log sends nothing; 6 s after, the log goes out.
    for (double back : {3.0, 6.0}) {
        fresh();
        SCOPED_TRACE(back);
        startOffline();
        requestScreen();
        seconds(back);
        EXPECT_TRUE(canvas()->activeSelf());
        comeOnline();
        frames(2);
        EXPECT_FALSE(canvas()->activeSelf());
        EXPECT_EQ(answers(), std::vector<bool>{true});
        const bool logged = back > 5;
        ASSERT_EQ(runUntil([this] { return requestsTo("adnw_zunta.pl") > 0; }, 120), logged);
        if (!logged) continue;
        for (const auto& r : server_->requests())
            if (r.path.ends_with("adnw_zunta.pl")) {
                ASSERT_GE(r.form.size(), 2u);
                EXPECT_EQ(r.form[0].second, "quorvelnoconnection");
                EXPECT_EQ(r.form[1].second, "no connection interstitial shown");
            }
    }
}

TEST_F(NoConnection, PauseStartsTheCountdownOverAndIsOtherwiseIgnored) {
    startOffline();
    requestScreen();
    seconds(10);
    engine().setPaused(true);
    seconds(60);
    engine().setPaused(false);
    const double back = eng::Time::time();
    frames(5);
    // The resume is not taken as the return from an ad.
    EXPECT_TRUE(answers().empty());
    EXPECT_TRUE(player()->adStarted);
    seconds(14);
    EXPECT_TRUE(canvas()->activeSelf());
    EXPECT_TRUE(answers().empty());
    // The fill's end moved with the countdown's: it is full only as the screen closes.
    EXPECT_LT(fill(), 0.995f);
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 120));
    EXPECT_GT(fill(), 0.99f);
    EXPECT_NEAR(eng::Time::time() - back, 15, 0.1);
    EXPECT_EQ(answers(), std::vector<bool>{true});
}

TEST_F(NoConnection, ScreenRightAfterAnotherHoldsTheQuitControllerUntilItCloses) {
    startOffline();
    requestScreen();
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 16 * 60));
    // Asked again before the first screen's give-back of the quit controller (0.3 s).
    frames(2);
    requestScreen();
    seconds(1);
    EXPECT_FALSE(quitController->activeSelf()) << "given back while the second screen is up";
    ASSERT_TRUE(runUntil([this] { return answers().size() == 2; }, 16 * 60));
    seconds(0.35);
    EXPECT_TRUE(quitController->activeSelf()) << "never given back";
}

TEST_F(NoConnection, RewardedRequestSeesTheScreenButGetsNoReward) {
    startOffline();
    requestScreen("QuorvelShowVideoAdIncentive");
    seconds(15.1);
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 60));
    EXPECT_EQ(answers(), std::vector<bool>{false});
}

TEST_F(NoConnection, SlowedGameTimeEndsTheRequestAtOnceWithoutTheScreen) {
    startOffline();
    for (float scale : {0.5f, 0.f}) {
        SCOPED_TRACE(scale);
        eng::Time::setTimeScale(scale);
        const size_t before = answers().size();
        request();
        ASSERT_TRUE(runUntil([&] { return answers().size() > before; }, 10));
        EXPECT_FALSE(answers().back());
        EXPECT_FALSE(canvas()->activeSelf());
        AdPlayer* p = player();
        EXPECT_FALSE(p->showingAd);
        EXPECT_FALSE(p->adStarted);
        EXPECT_FALSE(p->QuorvelNoConnectionStarted);
        EXPECT_FALSE(eng::AudioListener::pause());
        eng::Time::setTimeScale(1);
        seconds(0.35);
        EXPECT_TRUE(quitController->activeSelf());
        frames(30);
        EXPECT_EQ(answers().size(), before + 1);
    }
}

TEST_F(NoConnection, SecondScreenRemovesItsOwnObject) {
    startOffline();
    eng::GameObject* holder = make("Second No Connection", &player()->gameObject());
    holder->addComponent<quorvelNoConnection>();
    frames(2);
    EXPECT_EQ(eng::find("Second No Connection"), nullptr);
    ASSERT_EQ(engine().findComponents<quorvelNoConnection>(true).size(), 1u);
    EXPECT_NE(eng::find("No Connection"), nullptr);
    // The one left still serves the request.
    requestScreen();
}

TEST_F(AdPlayerTest, NoConnectionOnWithoutItsScreenEndsTheRequest) {
    configure = [](AdPlayer& a) { a.QuorvelNoConnectionActive = true; };
    startUpLoaded();
    goOffline();
    seconds(6);
    request();
    ASSERT_TRUE(runUntil([this] { return !answers().empty(); }, 60));
    EXPECT_EQ(answers(), std::vector<bool>{false});
    EXPECT_FALSE(player()->showingAd);
    EXPECT_FALSE(player()->adStarted);
}

}  // namespace
}  // namespace qv::test
