// The pre-ad and post-ad picture: where it comes from (the cache, the shipped pictures, the
// server, a cached stand-in), when it shows, its tap areas and where each leads.
#include <gtest/gtest.h>

#include <map>

#include "engine/gui/gui_labels.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/text/text_layout.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "promo/parental_gate.h"
#include "start_up_fixture.h"

namespace qv::test {
namespace {

// Plays the ad screen against a local server and checks which picture it shows, when it shows it
// and where a tap leads. The driver asks the server for an address, then takes the picture from
// the shipped resources, the cache or a download, and a cached one stands in when the server or
// the download fails. Tests script the server's reply or go offline first, call startUp(), wait
// with untilPictureShows() and then tap. The cache folder outlives fresh(), and the server keeps
// its request list until it is cleared, so tests that count requests or cached files must mind
// what ran before.
class PreAd : public StartUpTest {
protected:
    // The lower area of the phone's portrait picture (540 x 960 from the server, fitted at 2x).
    static constexpr glm::vec2 kContinue{540, 1850};
    // The assertion in here ends only this helper. A failure is recorded, but the calling test
    // goes on with its next line.
    void continueToHome() {
        tapGui(kContinue);
        ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }, 200));
    }
    // Name, parameter and value must match in the same event. Other events in between and repeated
    // ones do not matter.
    bool eventLogged(const std::string& name, const std::string& parameter,
                     const std::string& value) {
        for (const auto& e : eng::Analytics::events())
            if (e.name == name && e.parameter == parameter && e.value == value) return true;
        return false;
    }
};

TEST_F(PreAd, DownloadedPictureIsCachedAndShowsFromTheEleventhFrame) {
    startUp();
    ASSERT_TRUE(runUntil([this] { return driver()->preAdImage != nullptr; }));
    CallJavaBridge* d = driver();
    EXPECT_TRUE(d->myPictureName.starts_with("com.quorvel.")) << d->myPictureName;
    EXPECT_EQ(d->redirect_cache_id, "");
    EXPECT_EQ(cachedNames(), std::vector<std::string>{d->myPictureName + ".jpg"});
    // Follows the driver's own counter frame by frame. At 10 the spinner is still there, and the
    // one frame after the loop brings the count to 11 and the picture with it.
    while (d->waitFrames < 10) {
        EXPECT_FALSE(d->preadAlreadyShown)
            << "frame " << d->waitFrames << " still shows the spinner";
        frames(1);
    }
    EXPECT_FALSE(d->preadAlreadyShown);
    frames(1);
    EXPECT_EQ(d->waitFrames, 11);
    EXPECT_TRUE(d->preadAlreadyShown);
    EXPECT_TRUE(eventLogged("prepostAd", "prepostad", "pread"));

    const auto request = lastRequestTo("/android/ad/pread/pread.pl");
    ASSERT_TRUE(request);
    // Guards the access by position from the end below, which would run off a shorter form.
    ASSERT_GE(request->form.size(), 3u);
    EXPECT_EQ(request->form.front(), (std::pair<std::string, std::string>{"own_apps", ""}));
    const auto& f = request->form;
    // The form is the app query with these two fields added at its end: "p" stands for the upright
    // screen.
    EXPECT_EQ(f[f.size() - 2], (std::pair<std::string, std::string>{"r_adtype", "p"}));
    EXPECT_EQ(f.back(), (std::pair<std::string, std::string>{"pl", "y"}));
    EXPECT_EQ(requestsTo("/pread/img/"), 1);
    continueToHome();
}

TEST_F(PreAd, AShippedPictureIsShownWithoutADownload) {
    serverConfig(
        R"({"replies": {"/android/ad/pread/pread.pl": {"body": "{base}/android/ad/pread/img/com.quorvel.pirateships.jpg"}}})");
    // The folder has to exist before the file is written, since an output stream does not create
    // it.
    std::filesystem::create_directories(resourcesFolder() + "/_QuorvelBasic/pp");
    // PNG data goes under a .jpg name, so the picture must be read by its content. Its width of 48
    // is checked below to show that this very file was used.
    const std::vector<uint8_t> png = eng::Texture(48, 64, eng::Color::white()).encodeToPNG();
    std::ofstream(resourcesFolder() + "/_QuorvelBasic/pp/com.quorvel.pirateships.jpg",
                  std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    startUp();
    ASSERT_TRUE(untilPictureShows());
    EXPECT_EQ(driver()->myPictureName, "com.quorvel.pirateships");
    EXPECT_EQ(driver()->preAdImage->width(), 48);
    EXPECT_EQ(requestsTo("/pread/img/"), 0);
    EXPECT_TRUE(cachedNames().empty()) << "shipped pictures are not copied into the cache";
}

TEST_F(PreAd, APictureInTheCacheIsNotDownloadedAgain) {
    // The reply ends in a line feed, which must not become part of the picture's name.
    const char* pinned =
        R"({"replies": {"/android/ad/pread/pread.pl": {"body": "{base}/android/ad/pread/img/com.quorvel.dinoeggs.jpg\n"}}})";
    serverConfig(pinned);
    startUp();
    ASSERT_TRUE(untilPictureShows());
    // Starts over but leaves the cache folder, where the first run has put the picture. The reply
    // has to be configured again for the new start.
    fresh();
    serverConfig(pinned);
    // Drops the requests of the first run, so the counts below belong to the second.
    server_->clearRequests();
    startUp();
    ASSERT_TRUE(untilPictureShows());
    EXPECT_EQ(driver()->myPictureName, "com.quorvel.dinoeggs");
    // The server is still asked which picture to show. The cache saves the picture's transfer, not
    // this question.
    EXPECT_EQ(requestsTo("/android/ad/pread/pread.pl"), 1);
    EXPECT_EQ(requestsTo("/pread/img/"), 0);
}

// Without the server a cached picture of the screen's orientation stands in.
TEST_F(PreAd, OfflineACachedPictureOfTheOrientationStandsIn) {
    for (bool across : {false, true}) {
        SCOPED_TRACE(across ? "landscape" : "portrait");
        fresh();
        // Removed by hand, as fresh() leaves the cache. Each orientation then starts from exactly
        // the four files below.
        std::filesystem::remove_all(cacheFolder());
        std::filesystem::create_directories(cacheFolder());
        // One candidate for each orientation, followed by two decoys: a text file, and a picture
        // whose name lacks the form of the others. Neither may be chosen.
        cachePicture("com.quorvel.dinoeggs.jpg");
        cachePicture("com.quorvel.dinoeggs_landscape.jpg", 96, 54);
        cachePicture("notes.txt");
        cachePicture("banner.jpg");
        if (across) landscape();
        goOffline();
        startUp();
        ASSERT_TRUE(untilPictureShows());
        const std::string expected =
            across ? "com.quorvel.dinoeggs_landscape" : "com.quorvel.dinoeggs";
        EXPECT_EQ(driver()->myPictureName, expected);
        EXPECT_EQ(driver()->redirect_cache_id, expected)
            << "the click-through names the cached picture";
        EXPECT_EQ(driver()->requestedAdType, across ? "l" : "p");
    }
}

TEST_F(PreAd, OfflineWithoutCachedPicturesTheGameLoads) {
    goOffline();
    startUp();
    ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }, 200));
    // The pass is logged even though no picture was ever shown.
    EXPECT_TRUE(eventLogged("prepostAd", "prepostad", "pread"));
}

// A failed download takes any cached picture, whatever its orientation.
TEST_F(PreAd, AFailedDownloadTakesACachedPictureOfAnyOrientation) {
    serverConfig(
        R"({"replies": {"/android/ad/pread/pread.pl": {"body": "{base}/android/ad/pread/img/com.quorvel.gone.jpg\n"}}})");
    std::filesystem::create_directories(cacheFolder());
    cachePicture("com.quorvel.pirateships_landscape.jpg", 96, 54);
    startUp();
    ASSERT_TRUE(untilPictureShows());
    // The screen is upright and the picture is a landscape one, which the offline case above would
    // have passed over.
    EXPECT_EQ(driver()->myPictureName, "com.quorvel.pirateships_landscape");
    EXPECT_EQ(driver()->redirect_cache_id, "com.quorvel.pirateships_landscape");
    // The failed download has left nothing behind: the cache holds just the file put there by the
    // test.
    EXPECT_EQ(cachedNames(), std::vector<std::string>{"com.quorvel.pirateships_landscape.jpg"});
}

TEST_F(PreAd, AReplyWithoutAnAddressLoadsTheGame) {
    serverConfig(R"({"replies": {"/android/ad/pread/pread.pl": {"body": "no picture today"}}})");
    startUp();
    ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }, 200));
    EXPECT_EQ(requestsTo("/pread/img/"), 0);
}

TEST_F(PreAd, TheCloseButtonAndTheLowerAreaContinue) {
    // The second point is x = 1080 - 42 + 10 = 1048 and y = 12, in the close button at the top
    // right. The picture is drawn at twice its size, which is why the 21 is doubled.
    for (glm::vec2 at : {kContinue, glm::vec2{1080 - 21 * 2 + 10, 2 + 10}}) {
        fresh();
        startUp();
        ASSERT_TRUE(untilPictureShows());
        tapGui(at);
        EXPECT_TRUE(runUntil([this] { return sceneName() == "home"; }, 200)) << at.x << "," << at.y;
    }
}

// Whatever the picture's shape, every point of it takes a tap: the frontmost of the picture's
// areas under it is one of the click-through, the continue area and the close corners. Where
// the 640-row layout leaves both areas a height, the click-through ends at row 415 of it.
TEST_F(PreAd, EveryPointOfThePictureBelongsToExactlyOneTapArea) {
    struct Case {
        int w, h;
        bool across;
        float split;  // the first row of the continue area; 0: the shown picture's 415/640
    };
    // 480 x 640 is scaled by min(1080 / 480, 1920 / 640) = 2.25 to a height of 1440, leaving (1920
    // - 1440) / 2 = 240 above it, so the split is 240 + 933.75 = 1173.75. For 640 x 480 row 415
    // counts in the picture's own pixels: 555 + 700.3 = 1255.3. Landscape screens split at 540,
    // half of their height.
    const Case cases[] = {
        {480, 640, false, 240 + 415 * 2.25f},  // fitted at 2.25x, 240 from the top
        {640, 480, false, 555 + 415 * 1.6875f},
        {720, 1280, false, 0},
        {1080, 1920, false, 0},
        {1, 1, false, 0},
        {480, 640, true, 540},
        {640, 480, true, 540},
        {720, 1280, true, 540},
        {1080, 1920, true, 540},
        {1, 1, true, 540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                     (c.across ? " landscape" : " portrait"));
        fresh();
        std::filesystem::create_directories(cacheFolder());
        // The name decides which orientation a cached picture serves, whatever its real shape, so
        // even the square 1 x 1 picture is used on both screens.
        cachePicture(c.across ? "com.quorvel.eggs_landscape.jpg" : "com.quorvel.eggs.jpg", c.w,
                     c.h);
        if (c.across) landscape();
        goOffline();
        // Switched on before the start, so that the controls of the frames to come are recorded.
        // The extra frame after the picture shows makes sure that its tap areas are among them.
        eng::GuiLabels::setRecording(true);
        startUp();
        ASSERT_TRUE(untilPictureShows());
        frames(1);
        std::vector<eng::GuiControlLabel> areas;
        // Keeps the controls that take input and were drawn by the driver. Labels and the controls
        // of other components would distort the search for the frontmost area.
        for (const eng::GuiControlLabel& l : eng::GuiLabels::lastFrame())
            if (l.takesInput && l.drawer == &CallJavaBridge::staticType()) areas.push_back(l);
        ASSERT_GE(areas.size(), 3u);
        const float sw = static_cast<float>(eng::Screen::width()),
                    sh = static_cast<float>(eng::Screen::height());
        // The picture's place is worked out here from the screen and picture sizes, not read from
        // the driver, so the areas are measured against an independent result.
        const float p = std::min(sw / static_cast<float>(c.w), sh / static_cast<float>(c.h));
        const eng::Rect shown{(sw - p * static_cast<float>(c.w)) / 2,
                              (sh - p * static_cast<float>(c.h)) / 2, p * static_cast<float>(c.w),
                              p * static_cast<float>(c.h)};
        std::map<std::string, int> taken;
        int none = 0, tied = 0;
        float firstContinueRow = -1;
        // Steps through the pixel centres. The bounds reach one past the edges because a fitted
        // picture can begin or end on a fraction of a pixel, and the test inside the loop drops
        // the points outside it.
        for (int y = static_cast<int>(shown.y); y < static_cast<int>(shown.yMax()) + 1; ++y)
            for (int x = static_cast<int>(shown.x); x < static_cast<int>(shown.xMax()) + 1; ++x) {
                const glm::vec2 at{x + 0.5f, y + 0.5f};
                if (!shown.contains(at)) continue;
                const eng::GuiControlLabel* front = nullptr;
                bool tie = false;
                // A smaller depth lies in front. A tie counts only at the front: with depths 5, 5
                // and 3 the second sets the mark and the third clears it again.
                for (const auto& a : areas) {
                    if (!a.rect.contains(at)) continue;
                    if (front && a.depth == front->depth) tie = true;
                    if (!front || a.depth < front->depth) front = &a, tie = false;
                }
                if (!front) {
                    ++none;
                    continue;
                }
                tied += tie;
                ++taken[front->label];
                // Rows run from top to bottom in the outer loop, so the first hit is the upper
                // edge of the continue area.
                if (front->label == "2 Button" && firstContinueRow < 0) firstContinueRow = at.y;
            }
        EXPECT_EQ(none, 0) << "points of the picture that no area takes";
        EXPECT_EQ(tied, 0) << "points that two areas claim at one depth";
        EXPECT_GT(taken["1 Button"], 0);
        EXPECT_GT(taken["2 Button"], 0);
        const float split = c.split > 0 ? c.split : shown.y + shown.height * 415 / 640;
        // The row found is a pixel centre, so it can lie up to a pixel below the exact split: for
        // 1173.75 it is 1174.5.
        EXPECT_NEAR(firstContinueRow, split, 1);
    }
}

// The version label of a portrait screen holds its whole line and sits on the screen's bottom
// edge, on a small phone as on a large one.
TEST_F(PreAd, TheVersionLabelFitsItsLineAboveTheScreensBottomEdge) {
    for (glm::ivec2 size : {glm::ivec2{480, 800}, glm::ivec2{1080, 1920}, glm::ivec2{1440, 2560}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        fresh();
        eng::ScreenState& screen = eng::Screen::state();
        // Screen and window take the same size before the start, so the layout is made for it from
        // the first frame.
        screen.width = screen.windowWidth = size.x;
        screen.height = screen.windowHeight = size.y;
        screen.orientation = eng::ScreenOrientation::Portrait;
        goOffline();
        eng::GuiLabels::setRecording(true);
        startUp();
        frames(2);
        // The label is found by its text, the patch version and the build version text joined by a
        // space. If the driver joined them differently, the search below would find nothing.
        const std::string text = driver()->versionPatch + " " + driver()->QVPVersion;
        const eng::GuiControlLabel* label = nullptr;
        for (const eng::GuiControlLabel& l : eng::GuiLabels::lastFrame())
            if (l.label == text && l.drawer == &CallJavaBridge::staticType()) label = &l;
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(label->rect.x, 0);
        EXPECT_GE(label->rect.y, 0);
        EXPECT_EQ(label->rect.yMax(), static_cast<float>(size.y));
        eng::TextLayoutParams params;
        // The text size is 2.5 percent of the shorter side in whole pixels: 480 x 800 gives
        // min(12, 20) = 12, and 1080 x 1920 gives 27.
        params.pixelSize = std::min(size.x * 25 / 1000, size.y * 25 / 1000);
        params.wordWrap = false;
        const float padding = eng::GUI::skin().label.padding;
        const auto laidOut = eng::GuiSystem::current()->textLayout().layout(text, params);
        // The padding is taken off twice, above and below, since the text has only the space
        // between them.
        EXPECT_LE(laidOut->height, label->rect.height - 2 * padding) << "the line is cut off";
    }
}

TEST_F(PreAd, TheClickThroughSendsItsFormOpensTheLinkAndContinues) {
    landscape();
    startUp();
    ASSERT_TRUE(untilPictureShows());
    const std::string name = driver()->myPictureName;
    ASSERT_TRUE(name.ends_with("_landscape")) << name;
    // "_landscape" has 10 characters. What is left is the app's identifier, which the store link,
    // the event and the redirect query must all carry.
    const std::string app = name.substr(0, name.size() - 10);
    // Row 300 lies above the split at 540 and away from the corners, so the tap is a
    // click-through.
    tapGui({960, 300});
    ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }, 400));
    EXPECT_EQ(eng::Device::openedURLs(), std::vector<std::string>{"market://details?id=" + app});
    EXPECT_TRUE(eventLogged("prepostAd", "pread_click", "id=" + app));
    const auto redirect = lastRequestTo("/android/ad/pread/redirect.pl");
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->query, app) << "the item id without \"_landscape\"";
    const auto& f = redirect->form;
    ASSERT_GE(f.size(), 4u);
    using Field = std::pair<std::string, std::string>;
    EXPECT_EQ(f[f.size() - 4], (Field{"r_adtype", "l"}));
    EXPECT_EQ(f[f.size() - 3], (Field{"pl", "y"}));
    EXPECT_EQ(f[f.size() - 2], (Field{"pl", "y"}));
    EXPECT_EQ(f.back(), (Field{"redirect_cache_id", ""}));
}

// An adult answers the gate before anything about the tap reaches the server.
TEST_F(PreAd, TheParentalGateComesBeforeTheClickThrough) {
    for (bool pass : {true, false}) {
        SCOPED_TRACE(pass ? "held for 3 s" : "closed");
        fresh();
        server_->clearRequests();
        auto* gate = engine().createObject("Parental Gate")->addComponent<QVParentalGate>();
        landscape();
        startUp();
        ASSERT_TRUE(untilPictureShows());
        tapGui({960, 300});
        frames(2);
        ASSERT_TRUE(gate->showing());
        // Half a second with the gate open and unanswered: neither a request nor a click event may
        // go out, and the scene must not change.
        frames(30);
        EXPECT_EQ(requestsTo("/android/ad/pread/redirect.pl"), 0);
        EXPECT_EQ(eng::Analytics::events().size(), 1u) << "only the pre-ad's own event";
        EXPECT_EQ(sceneName(), "PrePostAd");
        if (pass) {
            const glm::vec2 at = gate->holdRect().center();
            // The scripted mouse counts y from the bottom edge and the rectangle from the top,
            // hence the flip within the height of 1080.
            eng::scriptedInput()->mouseDown({at.x, 1080 - at.y});
            // 150 frames are 2.5 s, and the 36 that follow bring the hold to 3.1 s, just past the
            // 3 s that the gate asks for.
            frames(2.5 * 60);
            EXPECT_TRUE(gate->showing()) << "2.5 s are not enough";
            frames(0.6 * 60);
            eng::scriptedInput()->mouseUp({at.x, 1080 - at.y});
        } else {
            // Closing the gate drops the click but not the step after it: the game still loads,
            // with no redirect request, no opened link and no second event.
            tapGui(gate->closeRect().center());
        }
        ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }, 400));
        EXPECT_FALSE(gate->showing());
        EXPECT_EQ(requestsTo("/android/ad/pread/redirect.pl"), pass ? 1 : 0);
        EXPECT_EQ(eng::Device::openedURLs().size(), pass ? 1u : 0u);
        EXPECT_EQ(eng::Analytics::events().size(), pass ? 2u : 1u);
    }
}

// A year confirmed on the age gate in this run goes straight on: no picture.
TEST_F(PreAd, AnAgeGateAnsweredInThisRunSkipsThePicture) {
    withAgeGate = true;
    setUpDriver = [](CallJavaBridge& d) { d.ageVerification = true; };
    startUp();
    CallJavaBridge* d = driver();
    // The driver waits on the gate for these frames with its screen stopped, and it sends no
    // request.
    frames(20);
    EXPECT_TRUE(d->stopGUI);
    EXPECT_EQ(requestsTo("/android/ad/pread/pread.pl"), 0) << "nothing is asked before the age";
    // Stands in for the player's answer: age, consent and the year in the global state together,
    // since the driver looks at more than the stored keys.
    eng::Settings::setInt("QVAVerification", 1980);
    eng::Settings::setInt("QVGDPRset", 1);
    GlobalVariables::find()->ageVerifYear = 1980;
    ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }, 400));
    // The server is asked for the picture's address once the age is known, but the picture itself
    // is not fetched and the game loads.
    EXPECT_EQ(requestsTo("/android/ad/pread/pread.pl"), 1);
    EXPECT_EQ(requestsTo("/pread/img/"), 0);
}

TEST_F(PreAd, ThePostAdPassShowsItsPictureAndEndsTheApp) {
    startUp();
    ASSERT_TRUE(untilPictureShows());
    continueToHome();
    // Clears the requests of the first pass, so the count of the post-ad request covers the second
    // pass alone.
    server_->clearRequests();
    startUp();
    ASSERT_EQ(driver()->prePostAd, "postad");
    ASSERT_TRUE(untilPictureShows());
    EXPECT_EQ(requestsTo("/android/ad/postad/postad.pl"), 1);
    EXPECT_TRUE(eventLogged("prepostAd", "prepostad", "postad"));
    // The same tap that led into the game in the first pass now ends the app, within two frames.
    tapGui(kContinue);
    frames(2);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_TRUE(driver()->dieApp);
}

// A post-ad pass left for the background continues into the game: the first game scene,
// loaded once already, loads again in this new pass of the start-up scene.
TEST_F(PreAd, AnInterruptedPostAdPassLoadsTheGameAgain) {
    startUp();
    ASSERT_TRUE(untilPictureShows());
    continueToHome();
    // The finished operation of the first pass is still stored when the second pass begins. The
    // second pass must not take it for its own load, or "home" would not come up again.
    ASSERT_TRUE(OptimizeScreen::async.get() && OptimizeScreen::async.get()->isDone());
    startUp();
    ASSERT_TRUE(untilPictureShows());
    // The resume turns the pass back into a pre-ad one, so the tap below loads the game instead of
    // quitting.
    engine().setPaused(true);
    frames(1);
    engine().setPaused(false);
    frames(1);
    tapGui(kContinue);
    ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }, 200));
    EXPECT_FALSE(engine().quitRequested());
}

TEST_F(PreAd, ASlowDeviceKeepsTheBackgroundAndShowsNoPicture) {
    startUp();
    ASSERT_TRUE(runUntil([this] { return driver()->preAdImage != nullptr; }));
    // Set after the picture has arrived and before it shows. The wait below still ends, because
    // the driver counts the pass as shown even though it draws no picture.
    driver()->StopShowingPread = true;
    ASSERT_TRUE(untilPictureShows());
    tapGui(kContinue);
    frames(30);
    EXPECT_EQ(sceneName(), "PrePostAd") << "no tap areas without the picture";
}

TEST_F(PreAd, APictureWithoutPixelsKeepsTheSpinner) {
    startUp();
    ASSERT_TRUE(runUntil([this] { return driver()->preAdImage != nullptr; }));
    // The pointer is set but the texture is empty, so a test for null alone would let it through.
    // 30 frames are well past the eleven after which a real picture shows.
    driver()->preAdImage = std::make_shared<eng::Texture>();
    frames(30);
    EXPECT_FALSE(driver()->preadAlreadyShown);
}

}  // namespace
}  // namespace qv::test
