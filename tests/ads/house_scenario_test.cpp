// The house interstitial played end to end by the headless player against the local ad server,
// aimed at by object, component and GUI label as a child's (or a parent's) finger would.
#include <gtest/gtest.h>

#include <string>

#include "app/player.h"
#include "engine/core/calendar.h"
#include "source_paths.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

struct Scenario {
    const char* script;
    const char* serverConfig;
    const char* adsShown;  // the report's full-screen ads, up to the banners
};

class HouseScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(HouseScenario, PlaysToTheEndOfItsScript) {
    eng::test::TempDir dir;
    player::Options o;
    o.headless = true;
    const std::string scripts = std::string(QV_SOURCE_DIR) + "/tests/ads/scripts/";
    o.script = scripts + GetParam().script;
    o.adConfig = scripts + GetParam().serverConfig;
    o.dataDir = dir.path() + "/fresh";
    o.online = true;
    o.date = eng::ticksOf({2026, 6, 15, 12});
    // A child's year of birth, answered before: no gate and no consent dialog on the way.
    o.settings = {{"QVAVerification", 2016}, {"QVGDPRset", 2}};
    testing::internal::CaptureStdout();
    EXPECT_EQ(player::run(o), 0);
    const std::string report = testing::internal::GetCapturedStdout();
    const size_t from = report.find("report: ads shown:");
    ASSERT_NE(from, std::string::npos) << report;
    EXPECT_EQ(report.substr(from, report.find("report: banners shown:") - from),
              GetParam().adsShown);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, HouseScenario,
    ::testing::Values(Scenario{"house_close_button.txt", "house_first.json",
                               "report: ads shown: 1\n"
                               "  interstitial com.quorvel.dinoeggs (house): closed\n"},
                      Scenario{"house_tap_through.txt", "house_first.json",
                               "report: ads shown: 1\n"
                               "  interstitial com.quorvel.dinoeggs (house): closed on the "
                               "return to the app, clicked\n"},
                      Scenario{"house_fetch_fails.txt", "house_fails.json",
                               "report: ads shown: 1\n"
                               "  interstitial ca-app-pub-3940256099942544/1033173712 "
                               "(AdMob): closed\n"}),
    [](const auto& info) {
        std::string name = info.param.script;
        name = name.substr(0, name.find('.'));
        std::erase(name, '_');
        return name;
    });

}  // namespace
}  // namespace qv::test
