// The spots played by the headless player on the shipped home screen, over two runs on one data
// folder: with the network a parent taps both spots through the parental gate; without any
// network the next run still shows them from what the first one kept.
#include <gtest/gtest.h>

#include "app/player.h"
#include "engine/core/calendar.h"
#include "source_paths.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

TEST(SpotsScenario, TapsOpenTheResolvedLinksAndAnOfflineRunShowsWhatTheFirstKept) {
    eng::test::TempDir dir;
    player::Options o;
    o.headless = true;
    o.dataDir = dir.path() + "/data";
    o.date = eng::ticksOf({2026, 6, 15, 12});
    o.settings = {{"QVAVerification", 1980}, {"QVGDPRset", 1}};
    o.script = std::string(QV_SOURCE_DIR) + "/tests/promo/scripts/spots_first_run.txt";
    o.online = true;
    ASSERT_EQ(player::run(o), 0);

    o.settings.clear();
    o.script = std::string(QV_SOURCE_DIR) + "/tests/promo/scripts/spots_offline_run.txt";
    o.online = false;
    o.adServer = "none";
    EXPECT_EQ(player::run(o), 0);
}

}  // namespace
}  // namespace qv::test
