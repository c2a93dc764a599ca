// Random runs of the orchestrator: requests of every kind from two callers, SDK events (closes
// in both orders, duplicated closed events, failed fills), pauses and resumes, scene loads,
// server replies of every kind and offline spells, with and without the no-connection screen.
// Whatever happens, no two ads are ever up at once, every request gets exactly one answer, and
// banners, quit menu, UI input and audio are back as they were once the run settles.
#include <gtest/gtest.h>

#include <random>

#include "ad_player_fixture.h"
#include "engine/core/log.h"
#include "engine/gui/canvas.h"

namespace qv::test {

ENG_REGISTER(BannerProbe) {
    b.message("deactivateAds", &BannerProbe::deactivateAds)
        .message("activateAds", &BannerProbe::activateAds);
}

namespace {

class AdPlayerProperty : public AdPlayerTest {
protected:
    // Objects that outlive scene loads, as the framework's own do.
    eng::GameObject* persistent(const std::string& name) {
        eng::GameObject* o = make(name);
        engine().scenes().dontDestroyOnLoad(o);
        return o;
    }

    void setUpRun(std::mt19937& rng) {
        eng::ads::FillPolicy policy;
        policy.closeOrder =
            rng() % 2 ? eng::ads::CloseOrder::ResumeFirst : eng::ads::CloseOrder::ClosedFirst;
        policy.defaults.latencySeconds = 0.3;
        eng::ads::setFillPolicy(policy);
        const bool noConnectionScreen = rng() % 2;
        configure = [this, noConnectionScreen](AdPlayer& a) {
            a.AdmobIncentiveActive = true;
            a.adMobIncentivePublisherId = "ca-app-pub-3940256099942544/5224354917";
            a.videoTimedMinWait = 0;
            a.videoTimedMaxWait = 1;
            if (noConnectionScreen) {
                a.QuorvelNoConnectionActive = true;
                addNoConnectionScreen(a.gameObject());
            }
        };
        startUpLoaded();
        for (const char* name : {"Caller A", "Caller B"})
            persistent(name)->addComponent<AdAnswerRecorder>();
        persistent("Quit Menu");
        persistent("QuitController");
        persistent("QuorvelAdsManager")->addComponent<BannerProbe>();
        persistent("Canvas")->addComponent<eng::GraphicRaycaster>();
    }

    size_t answerCount() {
        size_t n = 0;
        for (const char* name : {"Caller A", "Caller B"})
            n += eng::find(name)->getComponent<AdAnswerRecorder>()->answers.size();
        return n;
    }

    void randomStep(std::mt19937& rng) {
        AdPlayer* p = player();
        switch (rng() % 12) {
            case 0:
            case 1:
            case 2: {
                static const char* kinds[] = {"QuorvelShowVideoAd", "QuorvelShowVideoAdInstant",
                                              "QuorvelShowVideoAdIncentive",
                                              "QuorvelShowVideoAdTimed"};
                // Only a request made while none runs is owed an answer; a later one takes it over.
                if (!p->showingAd) ++owed;
                eng::GameObject* who = eng::find(rng() % 2 ? "Caller A" : "Caller B");
                eng::find(AdPlayer::kObjectName)
                    ->sendMessage(kinds[rng() % 4], eng::Ref<eng::GameObject>(who));
                break;
            }
            case 3:
                eng::ads::closeShownAd();
                break;
            case 4:
                // A closed event that comes twice, or late, with no ad up.
                if (!ads().shownAd()) {
                    if (p->adMobInterstitial) p->adMobInterstitial->onAdClosed.raise();
                    if (p->adMobIncentive) p->adMobIncentive->onAdClosed.raise();
                }
                break;
            case 5: {
                eng::ads::FillPolicy policy = ads().fillPolicy();
                policy.defaults.fill = rng() % 3 != 0;
                eng::ads::setFillPolicy(policy);
                break;
            }
            case 6: {
                static const char* replies[] = {
                    R"({})",
                    R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"body": "pause:20,admobinterstitial"}}})",
                    R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"body": "admobincentive,admobinterstitial"}}})",
                    R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"body": "x", "fault": "oneChar"}}})",
                    R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"fault": "notFound"}}})",
                    R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"fault": "status", "status": 500}}})",
                    R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {"body": "garbage"}}})",
                    R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"body": "vungle,,nothing,adxinterstitial"}}})",
                    // Held replies: the list and the ad-played log arrive late or end by their time
                    // limits.
                    R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"fault": "noAnswer", "holdMs": 1500}}})",
                    R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {"fault": "noAnswer", "holdMs": 1500}}})",
                };
                serverConfig(replies[rng() % std::size(replies)]);
                break;
            }
            case 7: {
                const bool online = rng() % 3 != 0;
                eng::PlatformSystem::find()->reachability().force(
                    online ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                           : eng::NetworkReachability::NotReachable);
                // Slowed game time keeps the no-connection screen from counting down.
                eng::Time::setTimeScale(rng() % 4 == 0 ? 0.5f : 1.f);
                break;
            }
            case 8:
                // The home key and back. While a full-screen ad is up the app is already paused
                // behind it, and the ad, not the app, comes back first.
                if (!ads().shownAd()) {
                    engine().setPaused(true);
                    frames(static_cast<int>(rng() % 3));
                    engine().setPaused(false);
                }
                break;
            case 9:
                engine().scenes().loadSceneNow(rng() % 2 ? "home" : "test");
                break;
            case 10:
                seconds(static_cast<double>(rng() % 25));
                break;
            default:
                runFrames(static_cast<int>(1 + rng() % 20));
                break;
        }
    }

    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            std::this_thread::sleep_for(
                std::chrono::microseconds(eng::find("QVWebInstance") ? 3000 : 50));
        }
    }

    // Closes what is up and lets every exchange end.
    void settle() {
        eng::Time::setTimeScale(1);
        eng::PlatformSystem::find()->reachability().force(
            eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        for (int i = 0; i < 40; ++i) {
            eng::ads::closeShownAd();
            runFrames(20);
            seconds(1);
            if (!player()->showingAd && !ads().shownAd() && !eng::find("QVWebInstance")) break;
        }
        runFrames(10);
    }

    size_t owed = 0;
};

TEST_F(AdPlayerProperty, NoTwoAdsUpAndEveryRequestAnsweredOnceAndEverythingGivenBack) {
    size_t adsShown = 0, answersTrue = 0, answersTotal = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        fresh();
        owed = 0;
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        setUpRun(rng);
        for (int step = 0; step < 40; ++step) {
            randomStep(rng);
            ASSERT_LE(answerCount(), owed) << "step " << step;
            ASSERT_EQ(eng::log::count("while another ad is up"), 0) << "step " << step;
            ASSERT_EQ(eng::log::count("another full-screen ad is still on screen"), 0)
                << "step " << step;
        }
        settle();
        AdPlayer* p = player();
        EXPECT_FALSE(p->showingAd);
        EXPECT_FALSE(p->adStarted);
        EXPECT_FALSE(ads().shownAd().has_value());
        EXPECT_EQ(answerCount(), owed);
        EXPECT_TRUE(eng::find("Quit Menu")->activeSelf());
        EXPECT_TRUE(eng::find("QuitController")->activeSelf());
        if (eng::GameObject* screen = eng::find("No Connection Canvas")) {
            EXPECT_FALSE(screen->activeSelf());
        }
        EXPECT_TRUE(eng::find("QuorvelAdsManager")->getComponent<BannerProbe>()->bannersOn);
        EXPECT_TRUE(eng::find("Canvas")->getComponent<eng::GraphicRaycaster>()->enabled());
        EXPECT_FALSE(eng::AudioListener::pause());
        EXPECT_EQ(eng::log::count("while another ad is up"), 0);
        adsShown += ads().shownAds().size();
        for (const char* name : {"Caller A", "Caller B"})
            for (bool a : eng::find(name)->getComponent<AdAnswerRecorder>()->answers) {
                answersTrue += a;
                ++answersTotal;
            }
    }
    // The runs did show ads and end requests both ways.
    std::printf("ads shown %zu, answers %zu (%zu true)\n", adsShown, answersTotal, answersTrue);
    EXPECT_GT(adsShown, 0u);
    EXPECT_GT(answersTrue, 0u);
    EXPECT_GT(answersTotal, answersTrue);
}

}  // namespace
}  // namespace qv::test
