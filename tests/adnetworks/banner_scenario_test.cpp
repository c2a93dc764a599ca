// The banners end to end in the headless player against its embedded ad server.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/player.h"
#include "engine/core/calendar.h"
#include "engine/core/settings.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

void write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search starts again at the beginning after every replacement, so `to` must not contain
    // `from`, or the loop would never end.
    for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    return text;
}

TEST(BannerScenario, ServerBannerTapHouseBannerOfflineAndANetworkBannerBack) {
    eng::test::TempDir dir;
    const std::string noFill = dir.path() + "/no_fill.json", fill = dir.path() + "/fill.json";
    // Both configurations answer after the same 0.3 seconds, so the outcome is the only thing that
    // differs between them.
    write(
        noFill,
        R"({"fill": {"default": {"fill": false, "latencySeconds": 0.3, "failureMessage": "No fill"}}})");
    write(fill, R"({"fill": {"default": {"fill": true, "latencySeconds": 0.3}}})");
    std::ifstream in(std::string(QV_SOURCE_DIR) +
                     "/tests/adnetworks/scripts/banners_online_offline.txt");
    std::stringstream script;
    script << in.rdbuf();
    const std::string scriptPath = dir.path() + "/script.txt";
    // The script in the source tree is a template: the player reads a copy in which the two
    // placeholders have become the paths of this run's temporary files.
    write(scriptPath, replaced(replaced(script.str(), "{NO_FILL}", noFill), "{FILL}", fill));

    player::Options o;
    o.headless = true;
    o.script = scriptPath;
    o.dataDir = dir.path() + "/data";
    o.online = true;
    o.date = eng::ticksOf({2026, 6, 15, 12});
    o.settings = {{"QVAVerification", 1990}, {"QVGDPRset", 1}};
    // The exit code is the only thing checked here, so a failure inside the script has to reach
    // the test through it.
    EXPECT_EQ(player::run(o), 0);
}

}  // namespace
}  // namespace qv::test
