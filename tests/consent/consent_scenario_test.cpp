// The consent flow played end to end by the headless player against the local ad server,
// aiming at objects by name as a parent's finger would.
#include <gtest/gtest.h>

#include "app/player.h"
#include "engine/core/calendar.h"
#include "engine/core/settings.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

TEST(ConsentScenario, AdultConsentsWithdrawsAndTheGateAsksAgain) {
    eng::test::TempDir dir;
    player::Options o;
    o.headless = true;
    o.script = std::string(QV_SOURCE_DIR) + "/tests/consent/scripts/withdraw_and_ask_again.txt";
    o.dataDir = dir.path() + "/fresh";
    o.online = true;
    o.date = eng::ticksOf({2026, 6, 15, 12});
    ASSERT_EQ(player::run(o), 0);
    eng::SettingsStore store(o.dataDir + "/settings.db");
    EXPECT_EQ(store.getInt("QVGDPRset", 0), 2);
    EXPECT_EQ(store.getInt("QVAVerification", 0), 2016);
}

}  // namespace
}  // namespace qv::test
