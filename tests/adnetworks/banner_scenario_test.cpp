// The banners end to end in the headless player against its embedded ad server.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/player.h"
#include "engine/core/calendar.h"
#include "engine/core/settings.h"
#include "source_paths.h"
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

// Requests of the embedded server's log whose path starts with `prefix`.
int requestsTo(const std::string& dataDir, const std::string& prefix) {
    std::ifstream log(dataDir + "/adserver/requests.jsonl");
    int n = 0;
    for (std::string line; std::getline(log, line);)
        if (line.find("\"path\":\"" + prefix) != std::string::npos) ++n;
    return n;
}

// With no network banner to be had and the server banner failing, the walk backs off from the
// server: over two minutes of play it is asked a handful of times, not every few seconds.
TEST(BannerScenario, AFailingServerBannerIsAskedAFewTimesAMinute) {
    // Back-offs of 5, 10, 20, 40 and 60 s: at most seven asks in 127 s of play. A connection
    // that drops on a reused connection is tried once more by the transport on a fresh one.
    const struct {
        const char* name;
        const char* reply;
        int most;
    } faults[] = {
        {"the list fails", R"({"fault": "status", "status": 500})", 7},
        {"the list's connection drops", R"({"fault": "drop"})", 14},
        {"the picture is missing", R"({"body": "{base}/android/ad/houseads/img/missing.png"})", 7},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        eng::test::TempDir dir;
        const std::string config = dir.path() + "/failing.json";
        write(config,
              std::string(R"({"fill": {"default": {"fill": false, "latencySeconds": 0.3}},)") +
                  R"( "replies": {"/android/ad/houseads/houseads.pl": )" + fault.reply + "}}");
        write(dir.path() + "/script.txt",
              "wait 3\nif-scene PrePostAd key back press\nwait 4\nexpect-scene home\nwait 120\n");
        player::Options o;
        o.headless = true;
        o.script = dir.path() + "/script.txt";
        o.dataDir = dir.path() + "/data";
        o.adConfig = config;
        o.online = true;
        o.date = eng::ticksOf({2026, 6, 15, 12});
        o.settings = {{"QVAVerification", 1990}, {"QVGDPRset", 1}};
        testing::internal::CaptureStdout();
        EXPECT_EQ(player::run(o), 0);
        testing::internal::GetCapturedStdout();
        const int lists = requestsTo(o.dataDir, "/android/ad/houseads/houseads.pl");
        const int pictures = requestsTo(o.dataDir, "/android/ad/houseads/img/");
        EXPECT_GE(lists, 3) << "the server is asked again after a back-off";
        EXPECT_LE(lists, fault.most);
        EXPECT_LE(pictures, lists);
    }
}

}  // namespace
}  // namespace qv::test
