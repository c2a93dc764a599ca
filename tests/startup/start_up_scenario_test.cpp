// The shipped start-up played headless by the player against its embedded ad server: the
// pre-ad picture, the click-through behind the parental gate, the way into the game, and the
// post-ad pass that ends the app.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/player.h"
#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

class StartUpScenario : public ::testing::Test {
protected:
    void SetUp() override { eng::log::setConsoleLevel(eng::LogLevel::Error); }
    int play(const std::string& script, const std::string& data, bool online = true,
             const std::function<void(player::Options&)>& more = {}) {
        const std::string file = dir.path() + "/play.txt";
        std::ofstream(file) << script;
        player::Options o;
        o.headless = true;
        o.script = file;
        o.dataDir = dir.path() + "/" + data;
        o.online = online;
        // A returning adult unless a test says otherwise: the age gate and consent are answered.
        o.settings = {{"QVAVerification", 1980}, {"QVGDPRset", 1}};
        if (more) more(o);
        return player::run(o);
    }
    // The pictures a run left in the media cache, wherever its base folder lies.
    std::vector<std::string> cached(const std::string& data) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path() + "/" + data))
            if (e.is_regular_file() && e.path().parent_path().filename() == "pp" &&
                e.path().parent_path().parent_path().filename() == "qv_sys_media")
                names.push_back(e.path().filename().string());
        return names;
    }
    eng::test::TempDir dir;
};

TEST_F(StartUpScenario, ThePictureShowsAndTheLowerAreaLeadsIntoTheGame) {
    ASSERT_EQ(play("frames 3\n"
                   "expect-scene PrePostAd\n"
                   "expect-request pread.pl r_adtype=p\n"
                   "wait 1\n"
                   "tap-gui \"2 Button\"\n"
                   "wait 2\n"
                   "expect-scene home\n"
                   "expect-event prepostAd prepostad=pread\n",
                   "fresh"),
              0);
}

TEST_F(StartUpScenario, TheClickThroughAfterTheParentalGateOpensTheResolvedLink) {
    ASSERT_EQ(play("frames 3\n"
                   "expect-request pread.pl\n"
                   "wait 1\n"
                   "tap-gui \"1 Button\"\n"
                   "wait 0.5\n"
                   "expect-scene PrePostAd\n"
                   "expect-gui X visible\n"
                   "hold-object \"Parental Gate Hold\" 5\n"
                   "expect-gui X visible\n"
                   "tap-answer \"parental gate\"\n"
                   "wait 0.5\n"
                   "expect-request redirect.pl pl=y\n"
                   "wait 1\n"
                   "expect-opened market://details?id=com.quorvel.\n"
                   "expect-event prepostAd pread_click=id=com.quorvel.dinoeggs\n"
                   "expect-scene home\n",
                   "click"),
              0);
}

TEST_F(StartUpScenario, AClosedParentalGateSendsNothing) {
    ASSERT_EQ(play("frames 3\n"
                   "expect-request pread.pl\n"
                   "wait 1\n"
                   "tap-gui \"1 Button\"\n"
                   "wait 0.5\n"
                   "tap-gui X\n"
                   "wait 2\n"
                   "expect-scene home\n"
                   "expect-gui X missing\n",
                   "closed"),
              0);
    // The server saw no redirect request.
    std::ifstream log(dir.path() + "/closed/adserver/requests.jsonl");
    const std::string requests((std::istreambuf_iterator<char>(log)),
                               std::istreambuf_iterator<char>());
    EXPECT_EQ(requests.find("redirect.pl"), std::string::npos);
}

// The back key on the click-through's gate closes the gate; the picture stays, and a parent's
// answer to the next tap's gate opens the link.
TEST_F(StartUpScenario, TheBackKeyClosesTheClickThroughsGateAndThePictureStays) {
    ASSERT_EQ(play("frames 3\n"
                   "expect-request pread.pl\n"
                   "wait 1\n"
                   "tap-gui \"1 Button\"\n"
                   "wait 0.5\n"
                   "expect-gui X visible\n"
                   "key back press\n"
                   "wait 2\n"
                   "expect-gui X missing\n"
                   "expect-scene PrePostAd\n"
                   "tap-gui \"1 Button\"\n"
                   "wait 0.5\n"
                   "tap-answer \"parental gate\"\n"
                   "wait 1\n"
                   "expect-opened market://details?id=com.quorvel.\n"
                   "expect-scene home\n",
                   "back"),
              0);
    // Once the gate is gone, the next back key leaves the picture.
    ASSERT_EQ(play("frames 3\n"
                   "wait 1\n"
                   "tap-gui \"1 Button\"\n"
                   "wait 0.5\n"
                   "key back press\n"
                   "wait 1\n"
                   "expect-scene PrePostAd\n"
                   "key back press\n"
                   "wait 2\n"
                   "expect-scene home\n",
                   "back-twice"),
              0);
}

TEST_F(StartUpScenario, ThePostAdPassEndsTheApp) {
    ASSERT_EQ(play("frames 3\n"
                   "expect-request pread.pl\n"
                   "wait 1\n"
                   "tap-gui \"2 Button\"\n"
                   "wait 2\n"
                   "expect-scene home\n"
                   "load-scene PrePostAd\n"
                   "frames 3\n"
                   "expect-request postad.pl\n"
                   "wait 2\n"
                   "if-gui \"2 Button\" tap-gui \"2 Button\"\n"
                   "wait 0.5\n"
                   "key back press\n"
                   "wait 1\n"
                   "expect-scene never-reached\n",
                   "postad", true,
                   // The rate-now dialog of the first post-ad pass was closed in an earlier run.
                   [](player::Options& o) {
                       o.settings.push_back({"qvRatingPostad", 1});
                   }),
              0)
        << "the app ends before the last line";
}

// A returning adult: the picture the server names is downloaded into the media cache; the next
// start, offline, shows it from there.
TEST_F(StartUpScenario, ADownloadedPictureShowsAgainOffline) {
    const std::string config = dir.path() + "/server.json";
    std::ofstream(config) << R"({"replies": {"/android/ad/pread/pread.pl":
        {"body": "{base}/android/ad/pread/img/com.quorvel.pirateships.jpg\n"}}})";
    auto returningAdult = [&config](player::Options& o) {
        o.adConfig = config;
        o.settings = {{"QVAVerification", 1980}, {"QVGDPRset", 1}};
    };
    ASSERT_EQ(play("frames 3\n"
                   "expect-request pread.pl\n"
                   "expect-request com.quorvel.pirateships.jpg\n"
                   "wait 1\n"
                   "tap-gui \"2 Button\"\n"
                   "wait 2\n"
                   "expect-scene home\n"
                   "expect-setting QVAVerification 1980\n",
                   "returning", true, returningAdult),
              0);
    EXPECT_EQ(cached("returning"), std::vector<std::string>{"com.quorvel.pirateships.jpg"});
    ASSERT_EQ(play("frames 3\n"
                   "wait 1\n"
                   "tap-gui \"2 Button\"\n"
                   "wait 2\n"
                   "expect-scene home\n",
                   "returning", false),
              0);
}

TEST_F(StartUpScenario, OfflineOnAFirstStartTheGameLoads) {
    // The age gate comes first: scroll its list to the top and answer with this year.
    std::string script = "wait 2\nexpect-object \"Age Panel\" active\n";
    for (int i = 0; i < 14; ++i)
        script += "if-object \"Age Panel\" swipe-object \"Year List\" down\n";
    script += "tap-component CellYear 0\ntap-object \"Play Button\"\nwait 3\nexpect-scene home\n";
    ASSERT_EQ(play(script, "offline", false, [](player::Options& o) { o.settings.clear(); }), 0);
}

TEST_F(StartUpScenario, ASlowDeviceGetsItsFirstGameSceneAtTheReducedSize) {
    struct Case {
        double fps;
        int width, height;
        const char* sizes;  // the report's screen size at each scene
    };
    // 14 frames a second are 71 ms a frame, over the slowest level's 70 ms: divided by 2.5.
    // 25 frames a second (40 ms) is not over the first level's 40 ms.
    const Case cases[] = {
        {14, 1080, 1920, "PrePostAd 1080x1920, home 432x768"},
        {14, 2048, 1536, "PrePostAd 2048x1536, home 819x614"},
        {25, 1080, 1920, "PrePostAd 1080x1920, home 1080x1920"},
        {60, 1080, 1920, "PrePostAd 1080x1920, home 1080x1920"},
    };
    for (const Case& c : cases) {
        const std::string name =
            std::to_string(static_cast<int>(c.fps)) + "fps-" + std::to_string(c.width);
        testing::internal::CaptureStdout();
        // After one second at 14 frames a second the pre-ad still shows its loading spinner.
        const int status = play(
            "wait 3\n"
            "tap-gui \"2 Button\"\n"
            "wait 2\n"
            "expect-scene home\n",
            name, true, [&](player::Options& o) {
                o.fps = c.fps;
                o.screenWidth = c.width;
                o.screenHeight = c.height;
            });
        const std::string report = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0) << name;
        EXPECT_NE(report.find(std::string("report: screen size at each scene: ") + c.sizes + "\n"),
                  std::string::npos)
            << name << "\n"
            << report;
    }
}

}  // namespace
}  // namespace qv::test
