// The server banner: its scale on phones and tablets, its nine places, the picture it gets
// from the local ad server, what a tap opens, and how it meets every fault of the server.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "adnetworks/banner_placement.h"
#include "adnetworks/quorvel_banner.h"
#include "engine/platform/device.h"
#include "engine/render/screen.h"
#include "engine/runtime.h"
#include "services/global_variables.h"
#include "support/local_server_test.h"
#include "support/scripted_mouse.h"

namespace qv::test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The divisor comes from the diagonal in millimetres. The phone's 1080 x 1920 pixels give about
// 2203, which at 368 dpi is 5.99 inches or 152 mm, so 1. The 1600 x 2560 tablet comes to about 256
// mm, so 1.7. Turned rows must match their upright ones, since the diagonal is the same.
TEST(BannerScale, PhoneAndTabletByTheirPhysicalSize) {
    const struct {
        const char* device;
        float width, height, dpi;
        float divisor;
    } cases[] = {
        {"6-inch phone", 1080, 1920, 368, 1},       {"the same turned", 1920, 1080, 368, 1},
        {"10-inch tablet", 1600, 2560, 300, 1.7f},  {"tablet turned", 2560, 1600, 300, 1.7f},
        {"dpi 0 reads 300", 1080, 1920, 0, 1},      {"small phone", 720, 1280, 320, 1},
        {"9.7-inch tablet", 1536, 2048, 264, 1.5f}, {"a 31-inch screen", 1920, 1080, 70, 2.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_FLOAT_EQ(physicalSizeDivisor(c.width, c.height, c.dpi), c.divisor);
        // The banner must fit the short side by its width and the long side by its height. The
        // width is the tighter limit in these rows: on the phone 1080 / 320 = 3.375 against 1920 /
        // 50 = 38.4.
        const float base =
            std::min(std::min(c.width, c.height) / 320.f, std::max(c.width, c.height) / 50.f);
        EXPECT_FLOAT_EQ(bannerBaseScale(320, 50, c.width, c.height), base);
        EXPECT_FLOAT_EQ(bannerScale(320, 50, c.width, c.height, c.dpi), base / c.divisor);
    }
    // The phone's banner spans its short side; the tablet's is 1.7 times smaller than that.
    EXPECT_FLOAT_EQ(320 * bannerScale(320, 50, 1080, 1920, 368), 1080);
    EXPECT_NEAR(320 * bannerScale(320, 50, 1600, 2560, 300), 1600 / 1.7f, 0.01f);
}

TEST(BannerScale, DiagonalSteps) {
    // Diagonals in millimetres at 254 dpi (10 pixels a millimetre), just above each step.
    const struct {
        float mm, divisor;
    } steps[] = {{199, 1},    {201, 1.5f}, {251, 1.7f}, {301, 1.8f},
                 {401, 1.9f}, {501, 2},    {601, 2.1f}, {801, 2.3f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.mm);
        // A height of 0 makes the diagonal equal to the width, so 201 mm becomes 2010 pixels and
        // lands just past the step that 199 mm stays below.
        EXPECT_FLOAT_EQ(physicalSizeDivisor(s.mm * 10, 0, 254), s.divisor);
    }
}

// The expected corners fix the order of the margins: the first is added on every side, the others
// belong to left, right, top and bottom. Margins and banner size are multiplied by the scale of 2,
// so spot 8 has x = 1000 - 2 * (100 + 4 + 2) = 788 and y = 2000 - 2 * (10 + 6 + 2) = 1964. Centred
// places take no margin on the centred axis.
TEST(BannerPlaces, NinePlacesWithMarginsAndTheLastFlagWins) {
    const BannerMargins m{2, 3, 4, 5, 6};
    const float p = 2, W = 100, H = 10, sw = 1000, sh = 2000;
    const struct {
        int spot;
        float x, y;
    } cases[] = {
        {0, 2 * 5, 2 * 7},      {1, 500 - 100, 2 * 7}, {2, 1000 - 2 * 106, 2 * 7},
        {3, 2 * 5, 1000 - 10},  {4, 400, 990},         {5, 1000 - 212, 990},
        {6, 10, 2000 - 2 * 18}, {7, 400, 2000 - 36},   {8, 1000 - 212, 2000 - 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spot);
        // The flags start cleared for each row, because a flag left over from an earlier one could
        // decide the corner instead.
        BannerSpots spots{};
        spots[static_cast<size_t>(c.spot)] = true;
        const BannerCorner at = bannerCorner(spots, p, W, H, m, sw, sh);
        EXPECT_FLOAT_EQ(at.x, c.x);
        EXPECT_FLOAT_EQ(at.y, c.y);
    }
    // Both flags are in the middle column, so only y tells them apart: 14 for the top, 1964 for
    // the bottom.
    BannerSpots both{};
    both[1] = both[7] = true;
    EXPECT_FLOAT_EQ(bannerCorner(both, p, W, H, m, sw, sh).y, 2000 - 36) << "bottom wins over top";
    EXPECT_FLOAT_EQ(bannerCorner({}, p, W, H, m, sw, sh, {7, 8}).x, 7)
        << "no flag keeps the last corner";
}

class ServerBanner : public LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so this one has to
        // stop by itself before it uses the engine.
        if (HasFatalFailure()) return;
        eng::installRuntime(engine(), serverRuntime());
        pointHostsAtServer();
        global = make(std::string(GlobalVariables::kObjectName))->addComponent<GlobalVariables>();
        // The doubled "&" and the second "=" are deliberate: the form sent must skip the empty
        // piece and split "x=a=b" at its first "=" only.
        global->global_app_query = "app_ver=1.0&&app_id=com.quorvel.surpriseeggs&x=a=b";
        banner = make("QuorvelBanner")->addComponent<QuorvelBanner>();
        banner->MiddleBottom = true;
        frames(1);
    }
    // Replaces the global and banner pointers, so a copy taken before the call must not be used
    // after it.
    void fresh() {
        TearDown();
        SetUp();
    }
    // True once loading has ended either way: "error" counts as well as "adOK", so callers still
    // have to check which one they got.
    bool loaded() {
        return runUntil([&] { return !banner->loadingStatus && banner->CheckAd() != "adNotOK"; });
    }
    void tapBanner() {
        const eng::Rect r = banner->rectBanner;
        // rectBanner measures y from the top of the screen while the mouse measures it from the
        // bottom, hence the flip. On a screen 1920 high, a centre at 1800 is clicked at 120.
        eng::test::mouseClick(
            engine(),
            {r.x + r.width / 2, static_cast<float>(eng::Screen::height()) - (r.y + r.height / 2)});
    }
    GlobalVariables* global = nullptr;
    QuorvelBanner* banner = nullptr;
};

TEST_F(ServerBanner, ShowsTheServersPictureAtTheBottomAndATapOpensItsStoreLink) {
    banner->ShowAd();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(banner->CheckAd(), "adOK");
    EXPECT_TRUE(banner->showBanner);
    EXPECT_TRUE(banner->myPictureName.starts_with("banner_com.quorvel.")) << banner->myPictureName;
    EXPECT_EQ(banner->imageWidth, 320);
    EXPECT_EQ(banner->imageHeight, 50);
    const auto requests = server_->requests();
    ASSERT_GE(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/android/ad/houseads/houseads.pl");
    EXPECT_EQ(requests[0].form, (Fields{{"app_ver", "1.0"},
                                        {"app_id", "com.quorvel.surpriseeggs"},
                                        {"x", "a=b"},
                                        {"pl", "y"}}));

    frames(1);
    const float W = static_cast<float>(eng::Screen::width()),
                H = static_cast<float>(eng::Screen::height());
    const eng::Rect r = banner->rectBanner;
    EXPECT_FLOAT_EQ(r.x + r.width / 2, W / 2);
    EXPECT_FLOAT_EQ(r.y + r.height, H) << "on the bottom edge";
    EXPECT_GT(r.width, 0);

    // Drops the requests of the load, so that the redirect must be the only one counted below.
    server_->clearRequests();
    tapBanner();
    // Cuts the 7 characters of "banner_" and a 4-character file ending, 11 in all:
    // "banner_com.quorvel.abc.png" gives "com.quorvel.abc".
    const std::string id = banner->myPictureName.substr(7, banner->myPictureName.size() - 11);
    // The link opens only after the redirect script has answered, so the test has to wait for it.
    ASSERT_TRUE(runUntil([] { return !eng::Device::openedURLs().empty(); }));
    EXPECT_EQ(eng::Device::openedURLs().back(), "market://details?id=" + id);
    const auto redirect = server_->requests();
    ASSERT_EQ(redirect.size(), 1u);
    EXPECT_EQ(redirect[0].path, "/android/ad/appspot/redirect.pl");
    EXPECT_EQ(redirect[0].query, banner->myPictureName);
    EXPECT_EQ(redirect[0].form.back(), (std::pair<std::string, std::string>{"pl", "y"}));
    EXPECT_TRUE(banner->bannerShowed);
}

TEST_F(ServerBanner, ARemoveDuringTheLoadKeepsThePictureHidden) {
    serverConfig(R"({"replies": {"/android/ad/houseads/houseads.pl": {"delayMs": 300}}})");
    banner->ShowAd();
    // Two frames let the load begin, and the 300 ms delay keeps the reply away until RemoveAd has
    // been called.
    frames(2);
    banner->RemoveAd();
    // Waits on adOK because showBanner must stay false here: the picture still arrives and is
    // kept, and createBanner can bring it up later.
    ASSERT_TRUE(runUntil([&] { return banner->adOK; }));
    EXPECT_FALSE(banner->showBanner);
    EXPECT_EQ(banner->CheckAd(), "adOK");
    banner->createBanner();
    ASSERT_TRUE(runUntil([&] { return banner->showBanner; }));
}

// Every way the banner script can fail leaves no banner and an "error" for the manager.
TEST_F(ServerBanner, EveryServerFaultEndsInErrorWithoutABanner) {
    const std::string script = "/android/ad/houseads/houseads.pl";
    const struct {
        const char* what;
        std::string config;
    } cases[] = {
        {"status 500", R"({"replies": {")" + script + R"(": {"fault": "status"}}})"},
        {"Not Found", R"({"replies": {")" + script + R"(": {"fault": "notFound"}}})"},
        {"one character", R"({"replies": {")" + script + R"(": {"fault": "oneChar"}}})"},
        {"no answer",
         R"({"replies": {")" + script + R"(": {"fault": "noAnswer", "holdMs": 12000}}})"},
        {"dropped", R"({"replies": {")" + script + R"(": {"fault": "drop"}}})"},
        {"TLS", R"({"hosts": {"android": {"fault": "tls"}, "androidTls": {"fault": "tls"}}})"},
        {"empty", R"({"replies": {")" + script + R"(": {"body": ""}}})"},
        {"not a picture",
         R"({"replies": {")" + script + R"(": {"bodyHex": "89504e470d0a1a0a0000deadbeef"}}})"},
        {"a link to junk",
         R"({"replies": {")" + script + R"(": {"body": "{base}/android/ad/houseads/img/x.png"},
            "/android/ad/houseads/img/x.png": {"bodyHex": "ffd8ffe000104a46"}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each fault meets a new banner, so no picture or state from the row before can hide a
        // failure.
        fresh();
        serverConfig(c.config);
        banner->ShowAd();
        ASSERT_TRUE(loaded());
        EXPECT_EQ(banner->CheckAd(), "error");
        EXPECT_FALSE(banner->showBanner);
        EXPECT_EQ(banner->imageWidth, 0);
        // Gives a wrongly opened link two more frames to show up before the check.
        frames(2);
        EXPECT_TRUE(eng::Device::openedURLs().empty());
    }
}

TEST_F(ServerBanner, ARedirectLinkWithControlCharactersOpensNothing) {
    serverConfig(
        R"({"replies": {"/android/ad/appspot/redirect.pl": {"body": "market://details/?id=a.b\u0001c"}}})");
    banner->ShowAd();
    ASSERT_TRUE(loaded());
    frames(1);
    tapBanner();
    // No opened link can mark the end here, so the wait is for the second request and for the web
    // object to be gone.
    ASSERT_TRUE(
        runUntil([&] { return server_->requests().size() >= 2 && !eng::find("QVWebInstance"); }));
    frames(5);
    EXPECT_TRUE(eng::Device::openedURLs().empty());
    EXPECT_TRUE(banner->showBanner) << "the banner stays";
}

TEST_F(ServerBanner, SetPositionKeepsOnePlaceOrNone) {
    // SetUp has already chosen MiddleBottom, so this call must clear the old place as well as set
    // the new one.
    banner->SetPosition("top");
    EXPECT_TRUE(banner->MiddleTop);
    EXPECT_FALSE(banner->MiddleBottom);
    banner->SetPosition("bottom");
    EXPECT_TRUE(banner->MiddleBottom);
    EXPECT_FALSE(banner->MiddleTop);
    banner->SetPosition("nobanner");
    EXPECT_FALSE(banner->MiddleBottom || banner->MiddleTop || banner->LeftTop ||
                 banner->RightBottom);
}

}  // namespace
}  // namespace qv::test
