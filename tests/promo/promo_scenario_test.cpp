// The quit menu, the rating prompts and the social networks played end to end by the headless
// player against the local ad server, aiming by object, component and label.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "app/player.h"
#include "engine/core/calendar.h"
#include "engine/core/settings.h"
#include "promo/rating_due.h"
#include "source_paths.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

// The scenarios' day, and the child's and the adult's year of birth: 5 and 46 years old then.
const int64_t kFirstOfJune = *eng::ticksOf({2026, 6, 1, 10, 0, 0});
const std::vector<player::PresetSetting> kChild = {{"QVAVerification", 2021}, {"QVGDPRset", 2}};
const std::vector<player::PresetSetting> kAdult = {{"QVAVerification", 1980}, {"QVGDPRset", 1}};

std::string scriptPath(const std::string& name) {
    return std::string(QV_SOURCE_DIR) + "/tests/promo/scripts/" + name;
}

class PromoScenario : public ::testing::Test {
protected:
    // Plays tests/promo/scripts/NAME on the data folder `data` as a returning adult; `settings`
    // are written after the adult's, so they may make another player.
    int play(const std::string& name, const std::string& data,
             std::vector<player::PresetSetting> settings = {},
             std::optional<int64_t> date = std::nullopt) {
        return playFile(scriptPath(name), data, std::move(settings), date);
    }
    int playFile(const std::string& script, const std::string& data,
                 std::vector<player::PresetSetting> settings, std::optional<int64_t> date) {
        player::Options o;
        o.headless = true;
        o.script = script;
        o.dataDir = dir.path() + "/" + data;
        o.online = true;
        o.settings = {{"QVAVerification", 1980}, {"QVGDPRset", 1}};
        for (auto& s : settings) o.settings.push_back(std::move(s));
        o.date = date;
        return player::run(o);
    }
    // As play, keeping what the player printed in `report`.
    int playReporting(const std::string& script, const std::string& data,
                      std::vector<player::PresetSetting> settings, std::string& report) {
        testing::internal::CaptureStdout();
        const int status = playFile(script, data, std::move(settings), kFirstOfJune);
        report = testing::internal::GetCapturedStdout();
        return status;
    }
    eng::SettingsStore store(const std::string& data) {
        return eng::SettingsStore(dir.path() + "/" + data + "/settings.db");
    }
    eng::test::TempDir dir;
};

// The exit status is 0 only when the app ends before the script's last line, which fails.
TEST_F(PromoScenario, BackKeyQuitMenuQuitPostAdAndTheAppEnds) {
    EXPECT_EQ(play("quit_to_post_ad.txt", "rated", {{"qvstars", 5}, {"qvRatingPostad", 1}}), 0);
}

TEST_F(PromoScenario, TheRatingPromptTakesTheQuitOverAndSendsTheFeedback) {
    EXPECT_EQ(play("quit_with_rating_feedback.txt", "first"), 0);
    eng::SettingsStore s = store("first");
    EXPECT_EQ(s.getInt("qvstars", -1), 2) << "the post-ad dialog's two stars came last";
    EXPECT_EQ(s.getInt("qvRatingPostad", 0), 1);
    EXPECT_EQ(s.getInt("qvratingtries", 0), 1);
}

TEST_F(PromoScenario, TheRatingPromptsStoreButtonOpensTheStoreAndTheGameStays) {
    EXPECT_EQ(play("quit_with_rating_store.txt", "store", {{"qvRatingPostad", 1}}), 0);
    EXPECT_EQ(store("store").getInt("qvstarsalreadydone", 0), 1);
    EXPECT_EQ(store("store").getInt("posrater", 0), 1);
}

TEST_F(PromoScenario, MoreOpensTheMoreAppsLinkThroughTheRedirectExchange) {
    EXPECT_EQ(play("quit_menu_more.txt", "more"), 0);
}

TEST_F(PromoScenario, APauseDuringPlayShowsTheResumeScreenAndTheEggGoesOn) {
    EXPECT_EQ(play("pause_during_play.txt", "play"), 0);
}

TEST_F(PromoScenario, NothingBehindAFullScreenMenuTakesATapOrTheBackKey) {
    EXPECT_EQ(play("menus_over_menus.txt", "menus", {{"qvRatingPostad", 1}}), 0);
}

TEST_F(PromoScenario, AClosedSpotGateLeavesNoLoadingSquareAndTheMenusWork) {
    EXPECT_EQ(play("spot_gate_closed.txt", "spot"), 0);
}

TEST_F(PromoScenario, SocialPagesOpenAfterTheParentalGate) {
    EXPECT_EQ(play("social_networks.txt", "social"), 0);
}

// Four runs on one data folder, a day apart, each quitting with the prompt closed: the first
// three leave the due time of the first start as it was, the fourth moves it 0.9 days
// past its closing.
TEST_F(PromoScenario, TheFourthClosingMovesTheDueTimePointNineDays) {
    const int64_t start = *eng::ticksOf({2026, 12, 24, 9, 0, 0});
    const int64_t fifteenMinutes = 15 * 60 * eng::kTicksPerSecond,
                  aMinute = 60 * eng::kTicksPerSecond;
    int64_t firstDue = 0;
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        const int64_t day = start + (run - 1) * eng::kTicksPerDay;
        ASSERT_EQ(play("close_rating_on_quit.txt", "four", {{"qvRatingPostad", 1}}, day), 0);
        eng::SettingsStore s = store("four");
        EXPECT_EQ(s.getInt("qvratingtries", 0), run);
        const std::optional<int64_t> due = parseTicks(s.getString("qvStartTime"));
        ASSERT_TRUE(due);
        if (run == 1) {
            // The rate-now dialog of the start-up scene runs first and sets its fifteen minutes.
            EXPECT_GE(*due, start + fifteenMinutes);
            EXPECT_LT(*due, start + fifteenMinutes + aMinute);
            firstDue = *due;
        }
        if (run < 4) {
            EXPECT_EQ(*due, firstDue);
            continue;
        }
        // Closed some seconds into the run: 0.9 days (as the single-precision value) after it.
        const int64_t moved = std::llround(0.8999999761581421 * eng::kTicksPerDay);
        EXPECT_GT(*due, day + moved);
        EXPECT_LT(*due, day + moved + aMinute);
    }
}

TEST_F(PromoScenario, ThePostAdRateNowDialogsStarsStoreTheirCountAndItsOKEndsTheApp) {
    EXPECT_EQ(play("rate_now_post_ad.txt", "stars", {{"qvstars", 10}}), 0);
    EXPECT_EQ(store("stars").getInt("qvstars", 0), 4);
}

// The rate-now dialog of the post-ad pass shows once in the app's life: the second quit on the
// same data folder goes through the post-ad instead.
TEST_F(PromoScenario, ThePostAdRateNowDialogShowsOnceAcrossRuns) {
    EXPECT_EQ(play("quit_with_rating_feedback.txt", "once"), 0);
    EXPECT_EQ(play("quit_to_post_ad.txt", "once"), 0);
}

// A child of five at the pre-ad's click-through: holding the gate's question and tapping at
// random, anywhere on the screen, opens nothing; the next run, a grown-up's answer to the same
// gate opens the promoted app's store page.
TEST_F(PromoScenario, AChildsHoldAndRandomTapsOpenNoLinkAndAGrownUpsAnswerOpensTheStore) {
    std::ifstream start(scriptPath("child_at_the_gate.txt"));
    std::stringstream script;
    script << start.rdbuf();
    std::mt19937 random(2021);
    std::uniform_real_distribution<float> x(0, 1080), y(0, 1920);
    for (int tap = 0; tap < 50; ++tap)  // five taps a second for ten seconds
        script << "tap " << x(random) << " " << y(random) << "\nwait 0.15\n";
    const std::string file = dir.path() + "/child_taps.txt";
    std::ofstream(file) << script.str();

    std::string report;
    ASSERT_EQ(playReporting(file, "gate", kChild, report), 0) << report;
    EXPECT_NE(report.find("report: links opened: 0\n"), std::string::npos) << report;

    ASSERT_EQ(playReporting(scriptPath("grown_up_at_the_gate.txt"), "gate", kChild, report), 0)
        << report;
    EXPECT_NE(report.find("report: links opened: 1\n  market://details?id=com.quorvel."),
              std::string::npos)
        << report;
}

// A first quit on 1 June 2026 with no rating given: the child's goes straight through the
// post-ad pass and the app ends; the adult's meets the rating prompt and the rate-now dialog
// as ever.
TEST_F(PromoScenario, AChildsQuitAsksNoRatingAndAnAdultsMeetsBothPrompts) {
    struct Case {
        const char* player;
        std::vector<player::PresetSetting> settings;
        const char* script;
        bool asked;
    };
    const Case cases[] = {{"child", kChild, "child_quits.txt", false},
                          {"adult", kAdult, "quit_with_rating_feedback.txt", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        std::string report;
        EXPECT_EQ(playReporting(scriptPath(c.script), c.player, c.settings, report), 0) << report;
        EXPECT_EQ(report.find("ratingAutomatic_v2") != std::string::npos, c.asked) << report;
        eng::SettingsStore s = store(c.player);
        EXPECT_EQ(s.getInt("qvRatingPostad", 0), c.asked ? 1 : 0);
        EXPECT_EQ(s.getInt("qvratingtries", 0), c.asked ? 1 : 0);
    }
}

}  // namespace
}  // namespace qv::test
