// The shipped game played headless by the player against its embedded ad server: the play
// scene's home button asks the orchestrator for an ad and "home" loads once it has answered,
// online with an interstitial of the SDK stand-in, and offline with the no-connection screen
// off (refused at once) and on (the screen for its 15 s).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/player.h"
#include "engine/core/engine.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

// From the start-up scene, past the pre-ad, onto the first egg's play scene.
constexpr const char* kToThePlayScene =
    "if-gui \"2 Button\" tap-gui \"2 Button\"\n"
    "wait 0.5\n"
    "if-scene PrePostAd key back press\n"
    "wait 3\n"
    "expect-scene home\n"
    "tap-component EggSelection 0\n"
    "wait 1\n"
    "expect-scene test\n"
    "if-object Tutorial1 tap-object Tutorial1\n"
    "wait 0.5\n";

class AdScenario : public ::testing::Test {
protected:
    void SetUp() override { eng::log::setConsoleLevel(eng::LogLevel::Error); }

    int play(const std::string& script, bool online, const std::string& contentDir = "") {
        const std::string file = dir.path() + "/play.txt";
        std::ofstream(file) << kToThePlayScene << script;
        player::Options o;
        o.headless = true;
        o.script = file;
        o.dataDir = dir.path() + "/data";
        o.online = online;
        o.contentDir = contentDir;
        o.settings = {{"QVAVerification", 1980}, {"QVGDPRset", 1}};
        testing::internal::CaptureStdout();
        const int status = player::run(o);
        report = testing::internal::GetCapturedStdout();
        return status;
    }

    // The report's full-screen ads, up to the banners' line.
    std::string adsShown() const {
        const size_t from = report.find("report: ads shown:");
        const size_t to = report.find("report: banners shown:");
        return from == std::string::npos ? "" : report.substr(from, to - from);
    }

    // The shipped content with the orchestrator's no-connection screen switched on.
    std::string contentWithNoConnectionScreen() {
        namespace fs = std::filesystem;
        const fs::path copy = fs::path(dir.path()) / "content";
        fs::copy(eng::EngineConfig{}.contentDir, copy, fs::copy_options::recursive);
        const fs::path scene = copy / "scenes" / "PrePostAd.json";
        std::stringstream text;
        text << std::ifstream(scene).rdbuf();
        std::string json = text.str();
        const std::string anchor = "\"type\": \"AdPlayer\",\n          \"fields\": {";
        const size_t at = json.find(anchor);
        if (at == std::string::npos) return {};
        json.insert(at + anchor.size(), "\n            \"QuorvelNoConnectionActive\": true,");
        std::ofstream(scene) << json;
        return copy.string();
    }

    eng::test::TempDir dir;
    std::string report;
};

TEST_F(AdScenario, HomeButtonShowsAnInterstitialAndHomeLoadsAfterTheAnswer) {
    EXPECT_EQ(play("tap-object Home\n"
                   "wait 1.5\n"
                   "expect-request videoad_zunta_android.pl\n"
                   "expect-gui X visible\n"
                   "expect-scene test\n"
                   "close-ad\n"
                   "wait 1\n"
                   "expect-scene home\n"
                   "expect-request adnw_zunta.pl ad_network=admob\n"
                   "expect-event interstitial ad_network=admob\n",
                   true),
              0);
    EXPECT_EQ(adsShown(),
              "report: ads shown: 1\n"
              "  interstitial ca-app-pub-3940256099942544/1033173712 (AdMob): closed\n");
}

TEST_F(AdScenario, OfflineWithoutTheNoConnectionScreenHomeLoadsAtOnce) {
    EXPECT_EQ(play("online off\n"
                   "wait 6\n"
                   "tap-object Home\n"
                   "wait 0.5\n"
                   "expect-scene home\n"
                   "expect-gui X missing\n",
                   true),
              0);
}

TEST_F(AdScenario, OfflineTheNoConnectionScreenStaysItsTimeThenHomeLoads) {
    const std::string content = contentWithNoConnectionScreen();
    ASSERT_FALSE(content.empty());
    EXPECT_EQ(play("tap-object Home\n"
                   "wait 1\n"
                   "expect-object \"No Connection Canvas\" active\n"
                   "wait 13\n"
                   "expect-scene test\n"
                   "expect-object \"No Connection Canvas\" active\n"
                   "wait 2\n"
                   "expect-object \"No Connection Canvas\" inactive\n"
                   "expect-scene home\n",
                   false, content),
              0);
    EXPECT_EQ(adsShown(), "report: ads shown: 1\n  no-connection screen (house): timed out\n");
}

}  // namespace
}  // namespace qv::test
