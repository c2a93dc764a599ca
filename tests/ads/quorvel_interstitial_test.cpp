// The house interstitial against the local ad server: the list, the picture from the cache, the
// shipped pictures or the server, both pictures after a turn of the screen, the opening
// animation, the close buttons and the back key, the tap-through and the return from the store,
// and the request's answer in every case, offline and with hostile replies too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "ad_player_fixture.h"
#include "ads/quorvel_interstitial.h"
#include "engine/core/application.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform.h"
#include "engine/render/picture_decoder.h"
#include "promo/parental_gate.h"
#include "services/qv_network.h"
#include "services/qv_save.h"
#include "support/picture_bytes.h"
#include "support/scripted_mouse.h"
#include "tests/support/parental_gate_keys.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Shared by the reply tables and the request counts, so the served path and the counted path
// cannot drift apart.
constexpr std::string_view kList = "/android/ad/interstitial/interstitial_zunta.pl";
constexpr std::string_view kPictures = "/android/ad/interstitial/img/";
constexpr std::string_view kServedApp =
    "com.quorvel.pirateships";  // not among the shipped pictures

// A JPEG with detail, so that its rows are most of the file.
std::string detailedJpeg() {
    eng::Texture t(96, 96);
    // Red and green rise smoothly across the square while blue jumps between seven levels: at x =
    // 3, y = 5 it is 15 % 7 = 1, so 1/7. The jumps keep the compressed rows large, so a random cut
    // nearly always falls within them.
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            t.setPixel(x, y, eng::Color{x / 96.0f, y / 96.0f, ((x * y) % 7) / 7.0f, 1});
    const std::vector<uint8_t> jpeg = eng::test::jpegOf(t);
    return {jpeg.begin(), jpeg.end()};
}

// The picture cut at a random point.
std::string cutShort(const std::string& whole, std::mt19937& rng) {
    // Both ends of the distribution are inclusive, so the length runs from 0 to size - 1: the
    // result may be empty but is never the whole picture. The generator is taken by reference, so
    // successive calls cut at different points.
    return whole.substr(0, std::uniform_int_distribution<size_t>(0, whole.size() - 1)(rng));
}

// Runs the ad player with the house interstitial first in the order and a second network behind
// it. A typical test calls startUpReady, showHouse and openFully in that order, then closes with
// pressBack or tapGui and checks answers(). Settings that belong to the engine or the server must
// be in place before start-up.
class QuorvelInterstitialTest : public AdPlayerTest {
protected:
    void SetUp() override {
        // The qualifier is needed: the configure(EngineConfig&) override below hides the base's
        // callback of the same name. It is assigned before the base SetUp, as the callback has to
        // be there when the player is built.
        AdPlayerTest::configure = [](AdPlayer& ads) {
            // The second entry is what the failure tests fall back on: when the house interstitial
            // has nothing to show, the request is served from there.
            ads.adOrder = {"quorvelinterstitial", "admobinterstitial"};
            eng::GameObject* child =
                eng::Engine::current().createObject("Quorvel Interstitial", &ads.transform());
            child->addComponent<quorvelInterstitial>();
        };
        AdPlayerTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the code would go on to configure a server that may not exist.
        if (HasFatalFailure()) return;
        serveList("zzz");
    }

    // The list naming `name`, with the addresses of the served app's pictures.
    void serveList(const std::string& name, const std::string& extra = "") {
        // The reply is one line, name§x§portrait address§y§landscape address. The name goes into
        // the JSON as it stands, so a caller must escape it for JSON first. Extra text lands
        // inside the "replies" object after the list's entry and so has to begin with a comma.
        const std::string folder = "{base}" + std::string(kPictures) + std::string(kServedApp);
        serverConfig(
            R"({"replies": {"/android/ad/videoad/videoad_zunta_android.pl": {"body": "quorvelinterstitial,admobinterstitial"},)"
            R"("/android/ad/interstitial/interstitial_zunta.pl": {"body": ")" +
            name + "§x§" + folder + ".jpg§y§" + folder + "_landscape.jpg\"}" + extra + "}}");
    }

    // The step is handed over when the engine is configured, so a new value of frameStep counts
    // from the next freshRow on, not in the running engine.
    void configure(eng::EngineConfig& config) override { config.frameStep = frameStep; }

    // Looked up anew on each call because freshRow replaces the engine, which would leave a kept
    // pointer dangling. It is null until the object exists; the helpers that dereference it
    // directly rely on start-up having been done.
    quorvelInterstitial* house() {
        eng::GameObject* o = eng::find("Quorvel Interstitial");
        return o ? o->getComponent<quorvelInterstitial>() : nullptr;
    }
    // Start-up through to a prepared picture.
    void startUpReady() {
        startUp();
        // isReady holds the name of the prepared picture and is empty while there is none. The
        // null check comes first because the wait may begin before the object is in the scene.
        ASSERT_TRUE(runUntil([this] { return house() && !house()->isReady.empty(); }));
    }
    // The path can be asked for before start-up, which the cache tests use to plant a file for the
    // first preparation to find.
    std::string cacheFolder() { return QVSave::createdirectories("interstitial"); }

    // Frames until the opening animation has ended; the number of frames it took.
    int openFully() {
        // The limit of 1000 frames keeps an animation that never ends from hanging the run; the
        // checks after the call then fail instead. The picture must already be up.
        int n = 0;
        while (house()->savedTime < quorvelInterstitial::kAnimationDone && n < 1000) {
            frames(1);
            ++n;
        }
        return n;
    }
    // The key stays down for one whole frame so that the press is seen, and two more frames let
    // the closing and the answer go through.
    void pressBack() {
        eng::scriptedInput()->keyDown(eng::KeyCode::Escape);
        frames(1);
        eng::scriptedInput()->keyUp(eng::KeyCode::Escape);
        frames(2);
    }
    // GUI coordinates count down from the top while the mouse counts up from the bottom, hence the
    // flip: on a 1920 pixel high screen a GUI y of 190 becomes a mouse y of 1730.
    void tapGui(glm::vec2 at) {
        eng::test::mouseClick(engine(), {at.x, static_cast<float>(eng::Screen::height()) - at.y});
        frames(1);
    }
    void showHouse() {
        request();
        // An answer ends the wait too, so a request that finished without the picture fails at the
        // next line with its message rather than by running out of frames.
        ASSERT_TRUE(runUntil([this] { return house()->readyToShow || !answers().empty(); }));
        ASSERT_TRUE(house()->readyToShow) << "the request ended without the house interstitial";
    }
    const std::vector<std::string>& opened() {
        return eng::PlatformSystem::find()->links().opened();
    }

    // A new engine on an empty data folder, for one row of a table.
    void freshRow() {
        // The engine goes down before its files are removed, and the folder itself stays because
        // dir_ still owns it. SetUp serves the default "zzz" list again, so a row with its own
        // list must call serveList after this.
        TearDown();
        for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
        SetUp();
    }

    // Frames with real time between them, for the decoder thread.
    void settle() {
        // At least 300 ms of real time in all. Game time alone would not do, since frames can run
        // faster than the decoder thread works.
        for (int i = 0; i < 100; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }

    double frameStep = 1.0 / 60;
};

TEST_F(QuorvelInterstitialTest, PortraitScreenDownloadsThePortraitPictureOnceAndCachesIt) {
    startUpReady();
    EXPECT_EQ(house()->isReady, "zzz");
    EXPECT_EQ(house()->orientation, "Portrait");
    ASSERT_TRUE(house()->ImagePortrait);
    EXPECT_EQ(house()->ImagePortrait->width(), 540);
    EXPECT_FALSE(house()->ImageLandscape);
    // The two counts do not overlap: the landscape address has "_landscape" between the app name
    // and ".jpg", so it does not match the portrait name.
    EXPECT_EQ(requestsTo(std::string(kServedApp) + ".jpg"), 1);
    EXPECT_EQ(requestsTo("_landscape.jpg"), 0);
    EXPECT_TRUE(fs::exists(cacheFolder() + "/zzz.jpg"));

    const auto& list = server_->requests();
    auto it = std::find_if(list.begin(), list.end(), [](const auto& r) { return r.path == kList; });
    ASSERT_NE(it, list.end());
    ASSERT_FALSE(it->form.empty());
    // The order of the form fields is checked as well: the app name goes first and "pl" last.
    EXPECT_EQ(it->form.front(), (std::pair<std::string, std::string>{"app_name", "Surprise Eggs"}));
    EXPECT_EQ(it->form.back(), (std::pair<std::string, std::string>{"pl", "y"}));
}

TEST_F(QuorvelInterstitialTest, ATurnWhileReadyPreparesBothPicturesAndShowsTheOneThatFits) {
    startUpReady();
    eng::Screen::setOrientation(eng::ScreenOrientation::LandscapeLeft);
    // A non-empty isReady is not enough, as it may still be left from the portrait cycle; the
    // changed orientation shows that the new cycle is the one that finished.
    ASSERT_TRUE(runUntil(
        [this] { return house()->orientation == "Autorotate" && !house()->isReady.empty(); }));
    EXPECT_TRUE(house()->autoRotateScreenOrientation);
    ASSERT_TRUE(house()->ImageLandscape);
    EXPECT_EQ(house()->ImageLandscape->width(), 960);
    // The portrait picture now comes from the cache.
    EXPECT_EQ(requestsTo(std::string(kServedApp) + ".jpg"), 1);
    EXPECT_EQ(requestsTo("_landscape.jpg"), 1);

    showHouse();
    openFully();
    // Landscape picture 960 x 540 on a 1920 x 1080 screen.
    EXPECT_FLOAT_EQ(house()->myProportion, 2.0f);
    // Back to portrait while it is up: the portrait picture, no new cycle.
    eng::Screen::setOrientation(eng::ScreenOrientation::Portrait);
    frames(2);
    EXPECT_TRUE(house()->readyToShow);
    // The portrait picture is 960 high on a 1920 high screen, so the factor is 2 again, the same
    // as in landscape. The position of the close area below is what tells the two layouts apart.
    EXPECT_FLOAT_EQ(house()->myProportion, 1920.0f / 960.0f);
    // One list at start-up and one for the first turn. Turning back finds both pictures in memory
    // and asks for nothing.
    EXPECT_EQ(requestsTo(std::string(kList)), 1 + 1);
    // The area's side is 100 picture pixels times the factor 2, so 200, set against the right edge
    // of the now 1080 wide screen.
    EXPECT_EQ(house()->closeAreaRect().x, 1080 - 200);
}

TEST_F(QuorvelInterstitialTest, AMissingLandscapePictureIsStoodInForByThePortraitOne) {
    serveList("zzz", ", \"" + std::string(kPictures) + std::string(kServedApp) +
                         R"(_landscape.jpg": {"fault": "status", "status": 404})");
    startUpReady();
    eng::Screen::setOrientation(eng::ScreenOrientation::LandscapeLeft);
    // The second list request marks the cycle started by the turn; without it the readiness left
    // from start-up would end the wait at once.
    ASSERT_TRUE(runUntil(
        [this] { return requestsTo(std::string(kList)) == 2 && !house()->isReady.empty(); }));
    EXPECT_FALSE(house()->ImageLandscape);
    showHouse();
    openFully();
    // The portrait picture, 540 x 960, fitted to the 1920 x 1080 screen; the close buttons on it.
    EXPECT_FLOAT_EQ(house()->myProportion, 1080.0f / 960.0f);
    const eng::Rect area = house()->closeAreaRect();
    EXPECT_FLOAT_EQ(area.width, 112.5f);
    EXPECT_FLOAT_EQ(area.x + area.width, 1920);
    tapGui(house()->closeButtonRect().center());
    EXPECT_FALSE(house()->readyToShow);
    EXPECT_EQ(answers(), std::vector<bool>{true});
}

TEST_F(QuorvelInterstitialTest, OpensIn38StepsOfAtMostOneAFrameAndTheBackKeyWaitsForTheEnd) {
    struct Case {
        double frameStep;
        // Bounds on the frames for 38 steps: 30 ms is just under two frames of 16.7 ms, so 76
        // frames give or take 2; a 100 ms frame has room for several steps but may take one, so
        // exactly 38.
        int minFrames, maxFrames;
    };
    // 30 ms steps: at 60 frames a second a step every second frame; at 10 a second one a frame.
    for (const Case c : {Case{1.0 / 60, 38 * 2 - 2, 38 * 2 + 2}, Case{0.1, 38, 38}}) {
        SCOPED_TRACE(c.frameStep);
        // Set before freshRow, because the new engine takes its step length while it is being set
        // up.
        frameStep = c.frameStep;
        freshRow();
        startUpReady();
        showHouse();
        // The first step may come in the frame that put the picture up.
        float last = quorvelInterstitial::kOpeningSize;
        // Counting starts at 1 for the frame in which the picture came up, and a step already
        // taken in that frame is counted by comparing with the opening size.
        int steps = house()->sizeInterstitial != last ? 1 : 0, frameCount = 1;
        last = house()->sizeInterstitial;
        bool backPressed = false;
        while (house()->savedTime < quorvelInterstitial::kAnimationDone && frameCount < 500) {
            // Frame 10 lies well inside the opening at both frame rates, which need at least 38
            // frames. The key is let go a frame later, so that pressBack can press it afresh
            // afterwards.
            if (frameCount == 10 && !backPressed) {
                backPressed = true;
                eng::scriptedInput()->keyDown(eng::KeyCode::Escape);
            }
            if (frameCount == 11) eng::scriptedInput()->keyUp(eng::KeyCode::Escape);
            frames(1);
            ++frameCount;
            const float now = house()->sizeInterstitial;
            if (now != last) ++steps;
            // A step divides the size by 1.2 at most. Going from 1.44 to 1.2 in a frame passes,
            // but 1.44 to 1.0 would be two steps and fails; the small margin absorbs float
            // rounding.
            EXPECT_GE(now, last / 1.2f - 1e-3f) << "two steps in one frame";
            last = now;
        }
        EXPECT_EQ(steps, 38);
        EXPECT_GE(frameCount, c.minFrames);
        EXPECT_LE(frameCount, c.maxFrames);
        // Exact comparison is meant: the end of the animation has to set size and angle to their
        // final values, not leave the rounding of 38 divisions.
        EXPECT_EQ(house()->sizeInterstitial, 1);
        EXPECT_EQ(house()->rotAngle, 0);
        EXPECT_TRUE(house()->readyToShow) << "the back key closed it during the opening";
        EXPECT_TRUE(answers().empty());

        pressBack();
        EXPECT_FALSE(house()->readyToShow);
        ASSERT_EQ(answers(), std::vector<bool>{true});
        // The log entry goes out some frames after the answer, so it is waited for. Its fields
        // must name the house interstitial as the network and the list's name as the ad.
        ASSERT_TRUE(
            runUntil([this] { return requestsTo("/android/ad/videoad/adnw_zunta.pl") == 1; }));
        for (const auto& r : server_->requests())
            if (r.path == "/android/ad/videoad/adnw_zunta.pl") {
                EXPECT_NE(std::find(r.form.begin(), r.form.end(),
                                    std::pair<std::string, std::string>{"ad_network",
                                                                        "quorvelinterstitial"}),
                          r.form.end());
                EXPECT_NE(std::find(r.form.begin(), r.form.end(),
                                    std::pair<std::string, std::string>{"ad_id", "zzz"}),
                          r.form.end());
            }
    }
}

TEST_F(QuorvelInterstitialTest, EitherCloseButtonClosesAndTheNextPictureIsPreparedAtOnce) {
    for (bool visibleButton : {true, false}) {
        SCOPED_TRACE(visibleButton ? "visible button" : "transparent area");
        freshRow();
        startUpReady();
        showHouse();
        openFully();
        const eng::Rect visible = house()->closeButtonRect(), area = house()->closeAreaRect();
        // Portrait picture 540 x 960 on 1080 x 1920: sides of 120 and 200 pixels at the top right.
        EXPECT_EQ(visible.width, 120);
        EXPECT_EQ(area.width, 200);
        EXPECT_EQ(area.x + area.width, 1080);
        EXPECT_EQ(area.y, 0);
        // Inside the area but outside the visible button when the transparent one is aimed at.
        tapGui(visibleButton ? visible.center()
                             : glm::vec2{area.x + 10, area.y + area.height - 10});
        EXPECT_FALSE(house()->readyToShow);
        EXPECT_EQ(answers(), std::vector<bool>{true});
        // The buttons lie over the picture, which is itself a link, so a tap on them must not open
        // the store as well.
        EXPECT_TRUE(opened().empty());
        // No request is made here: closing alone starts the next cycle, which accounts for the
        // second list request.
        ASSERT_TRUE(runUntil([this] { return !house()->isReady.empty(); }));
        EXPECT_EQ(requestsTo(std::string(kList)), 2);
    }
}

TEST_F(QuorvelInterstitialTest, ATapOpensTheLinkBehindTheParentalGateAndTheReturnClosesIt) {
    eng::GameObject* gateObject = make("Parental Gate");
    auto* gate = gateObject->addComponent<QVParentalGate>();
    startUpReady();
    showHouse();
    openFully();
    // The middle of the 1080 x 1920 screen, far from the close area, which begins at x = 880.
    tapGui({540, 960});
    ASSERT_TRUE(gate->showing());
    EXPECT_EQ(requestsTo("interstitial_redirect_zunta.pl"), 0)
        << "asked before an adult passed the gate";

    eng::test::answerGate(engine(), *gate);
    ASSERT_TRUE(runUntil([this] { return !opened().empty(); }));
    EXPECT_TRUE(opened().front().starts_with("market://details?id=")) << opened().front();
    // Opening the link does not end the ad. The answer is held back until the player returns, so
    // the caller does not resume behind the store.
    EXPECT_TRUE(house()->readyToShow) << "the ad went down with the tap";
    EXPECT_TRUE(answers().empty());
    bool sawItem = false;
    for (const auto& r : server_->requests())
        if (r.path.find("interstitial_redirect_zunta.pl") != std::string::npos) {
            EXPECT_EQ(r.query, "zzz");
            EXPECT_EQ(r.form.back(), (std::pair<std::string, std::string>{"quorveladid", "zzz"}));
            sawItem = true;
        }
    EXPECT_TRUE(sawItem);

    // Back from the store.
    engine().setPaused(true);
    frames(1);
    engine().setPaused(false);
    frames(3);
    EXPECT_FALSE(house()->readyToShow);
    EXPECT_EQ(answers(), std::vector<bool>{true});
}

TEST_F(QuorvelInterstitialTest, ClosedWhileOfflineStillAnswersTheCaller) {
    startUpReady();
    showHouse();
    openFully();
    goOffline();
    seconds(6);  // the online test asks again after 5 s
    // Without this the rest could pass while still online and prove nothing about the offline
    // path.
    ASSERT_FALSE(QVNetwork::QVOnline());
    pressBack();
    EXPECT_FALSE(house()->readyToShow);
    EXPECT_EQ(answers(), std::vector<bool>{true});
    // The player's own flags must be cleared too, or it would still count an ad as showing after
    // the answer.
    EXPECT_FALSE(player()->showingAd);
    EXPECT_FALSE(player()->adStarted);
}

TEST_F(QuorvelInterstitialTest, AFailedListLeavesItUnavailableForTheRunAndTheNextEntryShows) {
    serveList(
        "zzz",
        R"(, "/android/ad/interstitial/interstitial_zunta.pl": {"fault": "status", "status": 500})");
    // The later key wins in the JSON object: the list script fails.
    startUpLoaded();
    // startUpReady would wait in vain here, as no picture is ever prepared. The request has gone
    // out and its QVWebInstance object has gone again, so the failed reply has been dealt with.
    ASSERT_TRUE(runUntil(
        [this] { return requestsTo(std::string(kList)) == 1 && !eng::find("QVWebInstance"); }));
    seconds(2);
    EXPECT_TRUE(house()->isReady.empty());
    request();
    ASSERT_TRUE(runUntil([this] { return eng::ads::fullScreenAdShowing(); }));
    EXPECT_FALSE(house()->readyToShow);
    // Half a minute with the count still at 1 shows that the failed list is not asked for again.
    seconds(30);
    EXPECT_EQ(requestsTo(std::string(kList)), 1);
}

// Hostile lists and pictures: nothing is written outside the cache folder, nothing broken is
// kept, and the request is answered every time.
TEST_F(QuorvelInterstitialTest, HostileNamesAndPicturesNeverLeaveTheCacheOrTheCallerWaiting) {
    struct Case {
        std::string name;
        bool truncated;  // the pictures are cut short
        bool shows;
    };
    // Odd names still show their picture, though it is not cached; cut pictures do not show at
    // all. The four equal rows differ in practice because the generator moves on between them. The
    // backslashes are escaped for C++ and for JSON, so the name arrives as a\b.
    const Case cases[] = {
        {"zzz", false, true},    {"../../escape", false, true}, {"..", false, true},
        {"a\\\\b", false, true}, {"zzz", true, false},          {"zzz", true, false},
        {"zzz", true, false},    {"zzz", true, false},
    };
    const std::string whole = detailedJpeg();
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (c.truncated ? " truncated" : ""));
        freshRow();
        std::string extra;
        if (c.truncated) {
            const std::string path = std::string(kPictures) + std::string(kServedApp) + ".jpg";
            std::string hex;
            static const char* digits = "0123456789abcdef";
            for (char b : cutShort(whole, rng)) {
                // The cast matters where char is signed: a byte such as 0xD8 would be negative and
                // index before the table. As unsigned it gives 13 and 8, so "d8".
                hex += digits[static_cast<uint8_t>(b) >> 4];
                hex += digits[static_cast<uint8_t>(b) & 15];
            }
            extra = ", \"" + path + R"(": {"bodyHex": ")" + hex + "\"}";
        }
        // After freshRow, whose SetUp would otherwise put the default list back.
        serveList(c.name, extra);
        const std::string root = dir_.path();
        startUp();
        ASSERT_TRUE(runUntil([this] {
            return requestsTo(std::string(kServedApp) + ".jpg") >= 1 && !eng::find("QVWebInstance");
        }));
        // A cut picture shows itself by isReady staying empty, so the decoder needs time to finish
        // before that means anything.
        settle();
        EXPECT_EQ(!house()->isReady.empty(), c.shows);
        request();
        // Three ways to stop: the house picture is up, the request has ended, or the next entry's
        // ad is showing. Which of them is right depends on the row and is checked below.
        ASSERT_TRUE(runUntil([this] {
            return house()->readyToShow || !answers().empty() || eng::ads::fullScreenAdShowing();
        }));
        if (c.shows) {
            ASSERT_TRUE(house()->readyToShow);
            openFully();
            pressBack();
        } else {
            // The next entry of the list serves the request.
            EXPECT_FALSE(house()->readyToShow);
            ASSERT_TRUE(eng::ads::fullScreenAdShowing());
            ASSERT_TRUE(ads().closeShownAd());
            ASSERT_TRUE(runUntil([this] { return !answers().empty(); }));
        }
        EXPECT_EQ(answers(), std::vector<bool>{true});
        // Every file under the data folder lies in the cache folder or is the runtime's own.
        const std::string cache = fs::weakly_canonical(cacheFolder()).string();
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string p = entry.path().string();
            // Matches ".jpg" anywhere in the path, so a leftover with a further ending after it is
            // caught too.
            if (p.find(".jpg") == std::string::npos) continue;
            EXPECT_EQ(fs::weakly_canonical(entry.path()).parent_path().string(), cache) << p;
        }
        // Only the plain name with a whole picture may leave a file in the cache; in the other
        // rows it must hold no picture.
        if (!c.shows || c.name != "zzz") {
            for (const auto& entry : fs::directory_iterator(cacheFolder()))
                EXPECT_EQ(entry.path().filename().string().find(".jpg"), std::string::npos)
                    << entry.path();
        }
    }
}

TEST_F(QuorvelInterstitialTest, ACachedFileThatDoesNotDecodeIsRemovedAndFetchedAgain) {
    std::mt19937 rng(11);
    const std::string whole = detailedJpeg();
    // From an empty file and plain text, through picture headers with nothing behind them, to
    // JPEGs cut at random. The headers would satisfy a check of the first bytes, so they call for
    // a real decode.
    const std::vector<std::string> broken = {"",
                                             "not a picture",
                                             std::string("\x89PNG\r\n\x1a\n", 8),
                                             std::string("\xFF\xD8\xFF\xE0", 4),
                                             cutShort(whole, rng),
                                             cutShort(whole, rng),
                                             cutShort(whole, rng)};
    for (const std::string& bytes : broken) {
        SCOPED_TRACE(bytes.size());
        freshRow();
        {
            // The inner block closes the stream, so the bytes are on disk before start-up reads
            // the cache.
            std::ofstream out(cacheFolder() + "/zzz.jpg", std::ios::binary);
            out << bytes;
        }
        startUpReady();
        EXPECT_EQ(requestsTo(std::string(kServedApp) + ".jpg"), 1)
            << "the broken file counted as a hit";
        ASSERT_TRUE(house()->ImagePortrait);
        EXPECT_GT(house()->ImagePortrait->width(), 0);
        // Read back from disk and decoded, because a good picture in memory would not show that
        // the broken file had been replaced.
        std::ifstream in(cacheFolder() + "/zzz.jpg", std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        eng::DecodedPicture decoded;
        std::string error;
        EXPECT_TRUE(eng::decodePicture({reinterpret_cast<const uint8_t*>(now.data()), now.size()},
                                       decoded, error))
            << error;
    }
}

// A cached file is read up to the size of the largest reply: a link to an endless device or a
// huge file is refused at once, said in a line, and the picture is fetched and cached again.
TEST_F(QuorvelInterstitialTest, ACachedFileBeyondTheReplySizeIsRefusedAndFetchedAgain) {
    const std::vector<std::function<void(const std::string&)>> oversized = {
        [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
        [](const std::string& path) {
            std::ofstream(path, std::ios::binary) << detailedJpeg();
            // Extends the file to 8 GiB behind a valid JPEG start, so its size is the reason to
            // refuse it. The shift is done in uintmax_t, as 8 << 30 does not fit a 32-bit int.
            fs::resize_file(path, std::uintmax_t{8} << 30);
        },
    };
    for (size_t row = 0; row < oversized.size(); ++row) {
        SCOPED_TRACE(row);
        freshRow();
        const std::string path = cacheFolder() + "/zzz.jpg";
        oversized[row](path);
        startUpReady();
        EXPECT_EQ(eng::log::count("QuorvelInterstitial: the cached file zzz.jpg is not read: "
                                  "holds more than 16777216 bytes"),
                  1);
        EXPECT_EQ(requestsTo(std::string(kServedApp) + ".jpg"), 1);
        ASSERT_TRUE(house()->ImagePortrait);
        EXPECT_GT(house()->ImagePortrait->width(), 0);
        // symlink_status looks at the link itself, so this fails if the download was written
        // through the link instead of replacing it.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_LT(fs::file_size(path), size_t{1} << 20) << "the download did not replace it";
    }
}

TEST_F(QuorvelInterstitialTest, ASquareAutoRotatingScreenPreparesNoPicture) {
    eng::Screen::setOrientation(eng::ScreenOrientation::AutoRotation);
    // Equal sides make the screen neither portrait nor landscape. Set before start-up, so the
    // first preparation already meets the square.
    eng::Screen::state().width = eng::Screen::state().height = 1200;
    startUp();
    ASSERT_TRUE(runUntil(
        [this] { return requestsTo(std::string(kList)) == 1 && !eng::find("QVWebInstance"); }));
    // Gives a picture that was wrongly asked for time to arrive and decode before its absence is
    // checked.
    settle();
    EXPECT_TRUE(house()->isReady.empty());
    EXPECT_EQ(requestsTo(std::string(kPictures)), 0);
}

}  // namespace
}  // namespace qv::test
