// The report's ad lines: each full-screen ad that came up, the SDK's and the app's own in the
// order shown, with how it ended, and the banners by unit id, size and position.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ads/house_ads_shown.h"
#include "app/ads_report.h"
#include "engine/platform/ads/ads_system.h"
#include "engine/platform/platform.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

using namespace eng::ads;

std::string report(Engine& engine) {
    // The printer writes to a C stream, so a temporary file catches its output; the rewind is
    // needed before the same stream can be read.
    std::FILE* f = std::tmpfile();
    player::printAdsReport(engine, f);
    std::rewind(f);
    std::string text;
    // c is an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

class AdsReport : public EngineTest {};

TEST_F(AdsReport, ListsShownAdsWithTheirEndingAndBannersWithTheirShowings) {
    installPlatform(engine(), {});
    FillPolicy policy;
    policy.defaults = {true, 0.1, ""};
    setFillPolicy(policy);
    // Both headings are printed even when nothing has been shown.
    EXPECT_EQ(report(engine()), "report: ads shown: 0\nreport: banners shown: 0\n");

    ScreenState& screen = Screen::state();
    screen.width = screen.windowWidth = 1080;
    screen.height = screen.windowHeight = 1920;
    // Gives the banner size expected below: 420 dpi is 420 / 160 = 2.625 pixels a dp, so 1080
    // pixels are 411 dp wide. The height is 731 dp, and a smart banner is 90 dp high on screens
    // above 720.
    screen.dpi = 420;
    auto interstitial = InterstitialAd::create("/6499/example/interstitial");
    auto banner =
        BannerView::create("ca-app-pub-1/banner", AdSize::SmartBanner, AdPosition::Bottom);
    interstitial->load(AdRequestBuilder().build());
    banner->load(AdRequestBuilder().build());
    seconds(0.5);
    interstitial->show();
    frames(1);
    // Clicked before it is closed, yet the report puts the ending first: "closed, clicked".
    AdsSystem::find()->clickShownAd();
    closeShownAd();
    frames(1);
    AdsSystem::find()->clickBanner(*banner);
    banner->hide();
    frames(1);
    // Showing it again after hide() counts as a second showing of the same banner, hence "shown 2"
    // under a single entry.
    banner->show();
    auto video = RewardBasedVideoAd::instance();
    video->load(AdRequestBuilder().build(), "ca-app-pub-1/rewarded");
    seconds(0.5);
    // Left open on purpose, so that the report has an ad without an ending.
    video->show();
    frames(1);

    EXPECT_EQ(report(engine()),
              "report: ads shown: 2\n"
              "  interstitial /6499/example/interstitial (Ad Exchange): closed, clicked\n"
              "  rewarded video ca-app-pub-1/rewarded (AdMob): still up\n"
              "report: banners shown: 1\n"
              "  ca-app-pub-1/banner smart 411x90 at the bottom: shown 2, tapped 1\n");
}

TEST_F(AdsReport, ListsTheAppsOwnAdsAmongTheSdksInTheOrderShown) {
    installPlatform(engine(), {});
    FillPolicy policy;
    policy.defaults = {true, 0.1, ""};
    setFillPolicy(policy);
    ScreenState& screen = Screen::state();
    screen.width = screen.windowWidth = 1080;
    screen.height = screen.windowHeight = 1920;
    qv::HouseAdsShown& house = qv::HouseAdsShown::current();

    // With an empty second argument the line has just the kind of ad, without an identifier or a
    // spare space.
    house.opened("no-connection screen", "");
    house.ended("timed out");
    // An SDK ad between two house ads shows that the two sources are merged by time and not listed
    // one after the other.
    auto interstitial = InterstitialAd::create("/6499/example/interstitial");
    interstitial->load(AdRequestBuilder().build());
    seconds(0.5);
    interstitial->show();
    frames(1);
    closeShownAd();
    frames(1);
    house.opened("interstitial", "abc");
    house.clicked();
    house.ended("closed on the return to the app");
    // Nothing is up: neither a tap nor a second ending belongs to the closed ad.
    house.clicked();
    house.ended("closed");
    // Opened without an ending, so it is reported as still up; it is also the fourth ad, after two
    // ended house ads and one from the SDK.
    house.opened("interstitial", "def");

    EXPECT_EQ(report(engine()),
              "report: ads shown: 4\n"
              "  no-connection screen (house): timed out\n"
              "  interstitial /6499/example/interstitial (Ad Exchange): closed\n"
              "  interstitial abc (house): closed on the return to the app, clicked\n"
              "  interstitial def (house): still up\n"
              "report: banners shown: 0\n");
}

}  // namespace
}  // namespace eng::test
