// The consent flow played end to end by the headless player against the local ad server,
// aiming at objects by name as a parent's finger would.
#include <gtest/gtest.h>

#include <fstream>

#include "app/player.h"
#include "engine/core/calendar.h"
#include "engine/core/settings.h"
#include "source_paths.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

// Plays the whole script from an empty data folder, then reads the stored answers. The end state
// is that of a child: born in 2016 and so 10 in 2026, with the consent key at 2 instead of an
// adult's 1.
TEST(ConsentScenario, AdultConsentsWithdrawsAndTheGateAsksAgain) {
    eng::test::TempDir dir;
    player::Options o;
    o.headless = true;
    o.script = std::string(QV_SOURCE_DIR) + "/tests/consent/scripts/withdraw_and_ask_again.txt";
    o.dataDir = dir.path() + "/fresh";
    o.online = true;
    o.date = eng::ticksOf({2026, 6, 15, 12});
    ASSERT_EQ(player::run(o), 0);
    // Opened after the run has returned, so this reads what the player left on disk.
    eng::SettingsStore store(o.dataDir + "/settings.db");
    EXPECT_EQ(store.getInt("QVGDPRset", 0), 2);
    EXPECT_EQ(store.getInt("QVAVerification", 0), 2016);
}

// A returning player's stored answers at a start on 1 January 2026.
class ReturningPlayer : public ::testing::Test {
protected:
    // Runs a script as a player who already has both answers. They are handed over as start
    // settings, and the counter gives each run a data folder of its own, so nothing stored by one
    // run reaches the next.
    int play(const std::string& script, int birthYear, int consentStep) {
        const std::string file = dir.path() + "/play.txt";
        std::ofstream(file) << script;
        player::Options o;
        o.headless = true;
        o.script = file;
        o.dataDir = dir.path() + "/run" + std::to_string(++runs);
        o.online = true;
        // On the first day of the year a birth year still counts in full: 2010 makes 16 and 2011
        // makes 15.
        o.date = eng::ticksOf({2026, 1, 1, 9});
        o.settings = {{"QVAVerification", birthYear}, {"QVGDPRset", consentStep}};
        return player::run(o);
    }
    eng::test::TempDir dir;
    int runs = 0;
};

TEST_F(ReturningPlayer, AStoredYearOutside1900ToThisYearIsNoAnswerAndTheGateAsksAgain) {
    // 1899 and 2027 lie just outside the accepted range, 1 and -5 far from it.
    for (int year : {1, -5, 1899, 2027}) {
        SCOPED_TRACE(year);
        // The bad year must be gone before the gate is answered. 2016 is the eleventh row from the
        // top, so it is scrolled into view first, because a tap needs a target that shows. At 10
        // years old the player goes home without the dialog.
        EXPECT_EQ(play("wait 2\n"
                       "expect-scene PrePostAd\n"
                       "expect-setting QVAVerification missing\n"
                       "expect-object \"Age Panel\" active\n"
                       "scroll-object \"YEAR 2016\"\n"
                       "tap-object \"YEAR 2016\"\n"
                       "tap-object \"Play Button\"\n"
                       "wait 3\n"
                       "expect-scene home\n"
                       "expect-setting QVAVerification 2016\n",
                       year, 1),
                  0);
    }
    // The marker of a start without the gate, and a plain adult, go straight on.
    for (int year : {1900, 1980}) {
        SCOPED_TRACE(year);
        // Leaves the picture by its button and expects the stored year unchanged. 1900 passes here
        // although the gate's list begins at 1901.
        EXPECT_EQ(play("wait 1\n"
                       "tap-gui \"2 Button\"\n"
                       "wait 2\n"
                       "expect-scene home\n"
                       "expect-setting QVAVerification " +
                           std::to_string(year) + "\n",
                       year, 1),
                  0);
    }
}

TEST_F(ReturningPlayer, AChildWhoTurnedSixteenIsAskedForConsentAsANewAdult) {
    // Stored as a child with consent 2, the player is now 16. Closing the picture opens the
    // consent panel without asking for the year again. Accepting changes the consent key from 2 to
    // 1 and keeps 2010, and the settings then offer the withdrawal.
    EXPECT_EQ(play("wait 1\n"
                   "tap-gui \"2 Button\"\n"
                   "wait 0.5\n"
                   "expect-scene PrePostAd\n"
                   "expect-object \"Age Panel\" inactive\n"
                   "expect-object \"Consent Panel\" active\n"
                   "tap-object Accept\n"
                   "wait 0.3\n"
                   "tap-object \"OK Button\"\n"
                   "wait 3\n"
                   "expect-scene home\n"
                   "expect-setting QVGDPRset 1\n"
                   "expect-setting QVAVerification 2010\n"
                   "tap-object \"Settings Button\"\n"
                   "wait 0.3\n"
                   "expect-object \"Withdraw Entry\" active\n",
                   2010, 2),
              0);
    // Still 15: nothing is asked and there is no consent to withdraw.
    EXPECT_EQ(play("wait 1\n"
                   "tap-gui \"2 Button\"\n"
                   "wait 3\n"
                   "expect-scene home\n"
                   "expect-setting QVGDPRset 2\n"
                   "tap-object \"Settings Button\"\n"
                   "wait 0.3\n"
                   "expect-object \"Withdraw Entry\" inactive\n",
                   2011, 2),
              0);
}

}  // namespace
}  // namespace qv::test
