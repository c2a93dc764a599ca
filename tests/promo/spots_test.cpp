// The app spot and the shop spot against the local ad server: where their pictures come from,
// when they show and pick again, what they log, what a tap opens, and how they meet faults.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/gui/canvas.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/platform/platform.h"
#include "engine/render/screen.h"
#include "engine/runtime.h"
#include "promo/app_spot.h"
#include "promo/parental_gate.h"
#include "promo/shop_spot.h"
#include "services/ad_server.h"
#include "services/global_variables.h"
#include "services/qv_save.h"
#include "support/engine_fixture.h"
#include "support/local_server_test.h"
#include "support/scripted_mouse.h"
#include "tests/support/parental_gate_keys.h"
#include "tools/adserver/local_ad_server.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Plays the spots against the local server with the full runtime installed. Tests configure the
// server's replies, add spots by name, let time pass with play() or runUntil(), and then read the
// spot's state, the request log, the events and the opened URLs.
class Spots : public LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        if (HasFatalFailure()) return;
        eng::RuntimeOptions options = serverRuntime();
        eng::installRuntime(engine(), options);
        pointHostsAtServer();
        global = make(std::string(GlobalVariables::kObjectName))->addComponent<GlobalVariables>();
        // These three fields lead every form the tests compare; what a spot adds follows them.
        global->global_app_query = "own_apps=&app_ver=1.0&app_id=com.quorvel.surpriseeggs";
    }
    // Pointers to spots, elements and global from before the call belong to the old scene. SetUp()
    // renews global, while image is filled again only by addShopSpot().
    void fresh() {
        TearDown();
        SetUp();
    }
    // Plays `s` seconds of frames, keeping pace with transfers.
    void play(double s) {
        // The end is a point on the engine's clock, not a count of frames, so the large limit
        // handed to runUntil() is only a backstop.
        const double until = eng::Time::realtimeSinceStartup() + s;
        runUntil([until] { return eng::Time::realtimeSinceStartup() >= until; }, 1000000);
    }
    // The object's name is part of the set-up: it decides whether the spot runs at all and whether
    // it counts as premium.
    appSpot* addAppSpot(const std::string& name = "App Spot Android") {
        eng::GameObject* o = make(name);
        auto* spot = o->addComponent<appSpot>();
        spot->RightTop = true;
        spot->iconSize = 20;
        return spot;
    }
    // A shop spot with its picture element on a canvas.
    shopSpot* addShopSpot(const std::string& name = "Shop Spot Android") {
        eng::GameObject* canvas = make("Canvas");
        canvas->addComponent<eng::Canvas>();
        eng::GameObject* element = make("Shop Spot Picture", canvas);
        element->addComponent<eng::RectTransform>();
        image = element->addComponent<eng::Image>();
        element->addComponent<eng::Button>();
        eng::GameObject* o = make(name);
        // The spot is kept inactive until shopSpotButton is set, so that it has its element when
        // it is switched on and can hide it before the first picture.
        o->setActive(false);
        auto* spot = o->addComponent<shopSpot>();
        spot->shopSpotButton = image;
        o->setActive(true);
        return spot;
    }
    // Matches any part of the path, so ".png" counts every picture and "appspot/redirect.pl" one
    // script. The query is not searched.
    int requestsTo(const std::string& pathPart) {
        int n = 0;
        for (const auto& r : server_->requests())
            if (r.path.find(pathPart) != std::string::npos) ++n;
        return n;
    }
    // Returns copies, so a list taken earlier does not change when later cycles or taps log more.
    std::vector<eng::AnalyticsEvent> events(const std::string& name) {
        std::vector<eng::AnalyticsEvent> found;
        for (const auto& e : eng::Analytics::events())
            if (e.name == name) found.push_back(e);
        return found;
    }
    void goOffline() {
        eng::PlatformSystem::find()->reachability().force(eng::NetworkReachability::NotReachable);
    }
    // GUI positions count from the top and the mouse from the bottom, hence the flip: on a screen
    // 800 high, y = 100 becomes 700.
    void tapGui(glm::vec2 at) {
        eng::test::mouseClick(engine(), {at.x, static_cast<float>(eng::Screen::height()) - at.y});
    }

    GlobalVariables* global = nullptr;
    // Set by addShopSpot(); a test without a shop spot has no element to look at.
    eng::Image* image = nullptr;
};

// The apps of the server's standard list, in its order. The dinoeggs picture is shipped and needs
// no download, while pirateships has to be fetched, so tests choose between them to get or avoid a
// picture request.
const std::string kDino = "com.quorvel.dinoeggs", kUnicorn = "com.quorvel.unicornpets",
                  kPirate = "com.quorvel.pirateships";

TEST_F(Spots, AppSpotShowsAPickAfterTwoSecondsAndLogsEveryShow) {
    appSpot* spot = addAppSpot();
    play(1.9);
    EXPECT_EQ(requestsTo("appspot_list.pl"), 0) << "the first cycle waits 2 s";
    ASSERT_TRUE(runUntil([&] { return spot->picture() != nullptr; }));
    EXPECT_TRUE(spot->appSpotShow);
    // Cuts the four characters of ".png", because the event carries the bare app id.
    const std::string name = spot->pictureFileName().substr(0, spot->pictureFileName().size() - 4);
    EXPECT_TRUE(name == kDino || name == kUnicorn || name == kPirate) << name;
    auto shown = events("appspot");
    ASSERT_EQ(shown.size(), 1u);
    // A show is logged under the same parameter as a click. The value tells them apart: the bare
    // id for a show, "id=" and the id for a click.
    EXPECT_EQ(shown[0].parameter, "appspot_click");
    EXPECT_EQ(shown[0].value, name);
    const auto requests = server_->requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].path, "/android/ad/appspot/appspot_list.pl");
    EXPECT_EQ(requests[0].form, (Fields{{"own_apps", ""},
                                        {"app_ver", "1.0"},
                                        {"app_id", "com.quorvel.surpriseeggs"},
                                        {"pl", "y"},
                                        {"version", "2"}}));
    // The server's period is 120 s: a pick every 120 s, each one logged, the list never again.
    play(120 + 5);
    EXPECT_EQ(events("appspot").size(), 2u);
    play(120);
    EXPECT_EQ(events("appspot").size(), 3u);
    EXPECT_EQ(requestsTo("appspot_list.pl"), 1);
}

// A premium spot says so in its list and picture requests; the pre-download never does.
TEST_F(Spots, APremiumSpotSendsItsSpotType) {
    make("App Spot Pre-download")->addComponent<appSpotPreDownload>();
    // The list is cut to one picture, so the number of requests is known and both components want
    // the same file.
    serverConfig(R"({"replies": {"/android/ad/appspot/appspot_list.pl": {"body": "120,)" + kPirate +
                 "\"}}}");
    appSpot* spot = addAppSpot("App Spot Android Premium");
    // Waits for both sides; the request log is complete only when the spot shows and the
    // pre-download has filled its single entry.
    ASSERT_TRUE(runUntil(
        [&] { return spot->picture() != nullptr && global->appSpotsImgAndroid.size() == 1; }));
    const Fields query{
        {"own_apps", ""}, {"app_ver", "1.0"}, {"app_id", "com.quorvel.surpriseeggs"}};
    Fields premium = query, plain = query;
    premium.insert(premium.end(), {{"spottype", "p"}, {"pl", "y"}, {"version", "2"}});
    plain.insert(plain.end(), {{"pl", "y"}, {"version", "2"}});
    int premiumSeen = 0, plainSeen = 0;
    for (const auto& r : server_->requests()) {
        // Every request must match one of the two forms exactly, so a spot type that slipped into
        // a pre-download request would change the counts below.
        ASSERT_TRUE(r.form == premium || r.form == plain) << r.path;
        (r.form == premium ? premiumSeen : plainSeen)++;
    }
    EXPECT_GE(premiumSeen, 1);  // the spot's list; its picture came with the pre-download's
    EXPECT_EQ(plainSeen, 2);    // the pre-download's list and picture
}

TEST_F(Spots, AShortPeriodKeepsTheSpotsOwn) {
    struct Case {
        std::string list;
        // With the first show at 2 s, a period of 11 s gives shows at 2, 13 and so on up to 2 + 17
        // * 11 = 189, which makes 18; the next would fall at 200. A period of 120 s gives 2 and
        // 122. Periods of 5 and 10 are not taken over, and the spot's own is long enough for a
        // single show.
        size_t showsAt200s;
    };
    // Cycles start a period apart, from the first one on.
    for (const Case& c : {Case{"5," + kDino, 1}, Case{"10," + kDino, 1}, Case{"11," + kDino, 18},
                          Case{"120," + kDino, 2}}) {
        SCOPED_TRACE(c.list);
        fresh();
        serverConfig(R"({"replies": {"/android/ad/appspot/appspot_list.pl": {"body": ")" + c.list +
                     "\"}}}");
        appSpot* spot = addAppSpot();
        ASSERT_TRUE(runUntil([&] { return spot->picture() != nullptr; }));
        // Plays up to 199 s on the engine's clock, whatever the first picture took, so the 11 s
        // row stops just short of its nineteenth show.
        play(199 - eng::Time::realtimeSinceStartup());
        EXPECT_EQ(events("appspot").size(), c.showsAt200s);
    }
}

TEST_F(Spots, ADownloadedPictureIsCachedAndNeverFetchedAgain) {
    // A single name makes the pick certain, and it is one whose picture is not shipped.
    serverConfig(R"({"replies": {"/android/ad/appspot/appspot_list.pl": {"body": "120,)" + kPirate +
                 "\"}}}");
    appSpot* spot = addAppSpot();
    ASSERT_TRUE(runUntil([&] { return spot->picture() != nullptr; }));
    EXPECT_EQ(requestsTo("/android/ad/appspot/" + kPirate + ".png"), 1);
    EXPECT_TRUE(fs::is_regular_file(QVSave::createdirectories("appspot") + "/" + kPirate + ".png"));
    // A second spot in the same scene shares the cache folder, so its picture must come without
    // another request.
    appSpot* second = addAppSpot();
    ASSERT_TRUE(runUntil([&] { return second->picture() != nullptr; }));
    EXPECT_EQ(requestsTo("/android/ad/appspot/" + kPirate + ".png"), 1) << "from the cache";
    // The shipped pictures need no download either.
    fresh();
    // A new scene and a shipped picture: the count of ".png" requests must stay at zero from the
    // start.
    serverConfig(R"({"replies": {"/android/ad/appspot/appspot_list.pl": {"body": "120,)" + kDino +
                 "\"}}}");
    spot = addAppSpot();
    ASSERT_TRUE(runUntil([&] { return spot->picture() != nullptr; }));
    EXPECT_EQ(requestsTo(".png"), 0);
}

// A reply that is not a picture is a failed download: nothing is cached, the icon hides.
TEST_F(Spots, APictureThatDoesNotDecodeIsNeitherShownNorCached) {
    // Each entry is the server's reply object for the picture and is pasted into the configuration
    // below. The list itself is good in every row, so only the picture can be the cause of a
    // failure.
    const char* faults[] = {
        R"({"bodyHex": "89504e470d0a1a0a0000"})",    R"({"body": "<html>oops</html>"})",
        R"({"fault": "status", "status": 503})",     R"({"fault": "notFound"})",
        R"({"fault": "oneChar", "body": "xy"})",     R"({"fault": "drop"})",
        R"({"fault": "noAnswer", "holdMs": 30000})",
    };
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        fresh();
        serverConfig(
            std::string(
                R"({"replies": {"/android/ad/appspot/appspot_list.pl": {"body": "120,broken"},
                                        "/android/ad/appspot/broken.png": )") +
            fault + "}}");
        appSpot* spot = addAppSpot();
        // First wait until the picture has been asked for, then until its retrieval is gone;
        // checking for the retrieval alone could succeed before it had started. The larger limit
        // leaves room for the reply that is held back.
        ASSERT_TRUE(runUntil([&] { return requestsTo("broken.png") >= 1; }));
        ASSERT_TRUE(runUntil([] { return eng::find("QVWebInstance") == nullptr; }, 20000));
        play(1);
        EXPECT_FALSE(spot->picture());
        EXPECT_FALSE(spot->appSpotShow);
        EXPECT_TRUE(events("appspot").empty());
        EXPECT_FALSE(fs::exists(QVSave::createdirectories("appspot") + "/broken.png"));
        // No further cycle after a first one without a picture, even past the period.
        const int asked = requestsTo("broken.png");
        play(130);
        EXPECT_EQ(requestsTo("broken.png"), asked);
    }
}

// A later cycle without a picture hides the icon; the picks go on and show the next good one.
TEST_F(Spots, ALaterFailedPictureHidesTheIconWhileThePicksGoOn) {
    // 11 s is the shortest period in these tests that a spot takes over, which keeps the cycles
    // close together. Which of the two names a cycle picks is left open, hence the high limits on
    // the waits below.
    serverConfig(R"({"replies": {"/android/ad/appspot/appspot_list.pl": {"body": "11,)" + kDino +
                 R"(,broken"},
                                 "/android/ad/appspot/broken.png": {"body": "not a picture"}}})");
    appSpot* spot = addAppSpot();
    ASSERT_TRUE(runUntil([&] { return spot->picture() != nullptr; }, 200000));
    // Compared with the count so far, so that only a request made after the good picture appeared
    // is accepted.
    const int brokenBefore = requestsTo("broken.png");
    ASSERT_TRUE(runUntil([&] { return requestsTo("broken.png") > brokenBefore; }, 200000));
    // The small limit matters: the icon has to go soon after the failed download and not just at
    // some later cycle.
    ASSERT_TRUE(runUntil([&] { return spot->picture() == nullptr; }, 600));
    EXPECT_TRUE(spot->appSpotShow) << "the periods go on";
    ASSERT_TRUE(runUntil([&] { return spot->picture() != nullptr; }, 200000));
    EXPECT_EQ(spot->pictureFileName(), kDino + ".png");
}

TEST_F(Spots, ATapOpensTheStoreFormAfterTheParentalGate) {
    // The gate has to be in the scene before the tap; the tests without one see the tap act at
    // once.
    auto* gate = make("Parental Gate")->addComponent<QVParentalGate>();
    appSpot* spot = addAppSpot();
    ASSERT_TRUE(runUntil([&] { return spot->picture() != nullptr; }));
    play(2);  // grown in
    // Taken before the tap, because the redirect and the event are compared with the picture that
    // was tapped.
    const std::string file = spot->pictureFileName();
    tapGui(spot->iconRect().center());
    EXPECT_FALSE(spot->loading()) << "the spinner waits for the gate";
    ASSERT_TRUE(gate->showing());
    play(0.5);
    EXPECT_EQ(requestsTo("appspot/redirect.pl"), 0) << "nothing leaves before the gate";
    // Answering starts the fetch, so the spinner is expected in the same step, before any reply
    // could have arrived.
    eng::test::answerGate(engine(), *gate);
    EXPECT_TRUE(spot->loading()) << "the fetch behind the passed gate shows it";
    ASSERT_TRUE(runUntil([] { return !eng::Device::openedURLs().empty(); }));
    const std::string id = file.substr(0, file.size() - 4);
    EXPECT_EQ(eng::Device::openedURLs().back(), "market://details?id=" + id);
    const auto clicks = events("appspot");
    // The first event is the show, the second the click. The click's value comes from the link in
    // the reply, hence its "id=" form.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks.back().value, "id=" + id);
    // Holds a copy of the matching record, since the list it is found in lives only as long as the
    // loop.
    std::optional<adserver::RequestRecord> redirect;
    for (const auto& r : server_->requests())
        if (r.path == "/android/ad/appspot/redirect.pl") redirect = r;
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->query, file);
    EXPECT_EQ(redirect->form, (Fields{{"own_apps", ""},
                                      {"app_ver", "1.0"},
                                      {"app_id", "com.quorvel.surpriseeggs"},
                                      {"pl", "y"},
                                      {"redirect_id", file}}));
    // Back from the store: the spinner goes at once.
    engine().setPaused(true);
    // One frame paused and one resumed stand for leaving to the store and coming back.
    frames(1);
    engine().setPaused(false);
    frames(1);
    EXPECT_FALSE(spot->loading());
}

TEST_F(Spots, WithoutNetworkTheSpinnerStopsAfterFiveSecondsAndTheIconStays) {
    appSpot* spot = addAppSpot();
    ASSERT_TRUE(runUntil([&] { return spot->picture() != nullptr; }));
    goOffline();
    play(6);  // the online test looks again after 5 s
    // Only growth from here on counts; the tap must add no URL.
    const size_t opened = eng::Device::openedURLs().size();
    // With no gate in the scene the spinner starts at the tap. The checks at 4.8 s and 5.2 s
    // enclose the 5 s after which it has to stop.
    tapGui(spot->iconRect().center());
    EXPECT_TRUE(spot->loading());
    play(4.8);
    EXPECT_TRUE(spot->loading());
    play(0.4);
    EXPECT_FALSE(spot->loading());
    EXPECT_TRUE(spot->picture());
    EXPECT_EQ(eng::Device::openedURLs().size(), opened);
}

TEST_F(Spots, PreDownloadedPicturesShowWithoutTheNetwork) {
    make("App Spot Pre-download")->addComponent<appSpotPreDownload>();
    make("Shop Spot Pre-download")->addComponent<shopSpotPreDownload>();
    // Both pre-downloads must have all three pictures before the network is taken away.
    ASSERT_TRUE(runUntil([&] {
        return global->appSpotsImgAndroid.size() == 3 && global->shopSpotsImgAndroid.size() == 3;
    }));
    EXPECT_EQ(global->appSpotNumberAndroid, 120);
    EXPECT_EQ(global->appSpotlistArrayAndroid,
              (std::vector<std::string>{kDino, kUnicorn, kPirate}));
    // The size alone is not enough, because an entry that could not be filled is a null texture
    // that still takes a place.
    for (const auto& t : global->appSpotsImgAndroid) EXPECT_TRUE(t);
    for (const auto& t : global->shopSpotsImgAndroid) EXPECT_TRUE(t);
    goOffline();
    // From here the log has to stay empty, so the pre-download's own requests are removed first.
    server_->clearRequests();
    appSpot* spot = addAppSpot();
    shopSpot* shop = addShopSpot();
    // Just past the 2 s wait of the first cycle, which leaves no time for a download and shows
    // that the pictures were at hand.
    play(2.05);
    EXPECT_TRUE(spot->picture());
    EXPECT_TRUE(shop->picture());
    // The shop spot passes its picture on to the canvas element, which is checked a frame later
    // than the spot itself.
    frames(1);
    EXPECT_TRUE(image->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_TRUE(server_->requests().empty());
}

// A spot that takes the list while the pre-download is still loading pictures fetches the
// picture it picked itself instead of showing nothing.
TEST_F(Spots, ANamePickedBeforeItsPictureIsPreDownloadedIsFetched) {
    // Imitates a pre-download that has its list but no pictures yet: names and period are set and
    // the picture list is empty.
    global->appSpotlistArrayAndroid = {kPirate};
    global->appSpotNumberAndroid = 120;
    appSpot* spot = addAppSpot();
    ASSERT_TRUE(runUntil([&] { return spot->picture() != nullptr; }));
    EXPECT_EQ(requestsTo("appspot_list.pl"), 0) << "the pre-downloaded list serves";
    EXPECT_EQ(requestsTo(kPirate + ".png"), 1);
    // An entry the pre-download could not fill shows nothing in that cycle.
    fresh();
    global->appSpotlistArrayAndroid = {kPirate};
    global->appSpotNumberAndroid = 120;
    // A null entry means tried and failed, unlike a missing one. The spot must not repeat the
    // request, so nothing is shown and nothing is sent.
    global->appSpotsImgAndroid = {nullptr};
    spot = addAppSpot();
    play(5);
    EXPECT_FALSE(spot->picture());
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(Spots, SpotsOfOtherPlatformsNeverRun) {
    // Android in the name is required, and IOS or Windows rules a spot out even beside it. The
    // names cover both reasons: three carry a second platform, and two have no Android at all.
    for (const char* name : {"App Spot IOS Free Android", "App Spot Android IOS Premium",
                             "App Spot Windows Phone Android", "App Spot", "App Spot IOS Free"}) {
        SCOPED_TRACE(name);
        fresh();
        appSpot* spot = addAppSpot(name);
        // Well past the first wait of 2 s, so a spot that wrongly ran would have asked for its
        // list.
        play(10);
        EXPECT_FALSE(spot->appSpotActive);
        EXPECT_FALSE(spot->picture());
        EXPECT_TRUE(server_->requests().empty());
    }
    for (const char* name : {"Shop Spot IOS Android", "Shop Spot Windows Android", "Shop Spot"}) {
        SCOPED_TRACE(name);
        fresh();
        shopSpot* spot = addShopSpot(name);
        play(10);
        EXPECT_FALSE(spot->shopSpotActive);
        // The element stays hidden in both ways the spot uses, switched off and fully transparent.
        EXPECT_FALSE(image->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(image->color.a, 0);
        EXPECT_TRUE(server_->requests().empty());
    }
}

TEST_F(Spots, ShopSpotHandsItsPictureToTheElementAndOpensTheReplyAsReceived) {
    serverConfig(R"({"replies": {"/android/ad/shopspot/shopspot_list.pl": {"body": "120,shop_)" +
                 kPirate + "\"}}}");
    shopSpot* spot = addShopSpot();
    // Hidden from the start, before any cycle has run, so no empty element flashes up.
    EXPECT_FALSE(image->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(image->color.a, 0);
    ASSERT_TRUE(runUntil([&] { return spot->picture() != nullptr; }));
    frames(1);
    EXPECT_TRUE(image->gameObject().activeSelf());
    EXPECT_EQ(image->texture, spot->picture());
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_EQ(events("shopspot").size(), 1u);
    // The shop spot logs the word "show" for a cycle, where the app spot logs the app's id.
    EXPECT_EQ(events("shopspot")[0].value, "show");
    EXPECT_TRUE(events("appspot").empty());
    EXPECT_TRUE(
        fs::is_regular_file(QVSave::createdirectories("shopspot") + "/" + spot->pictureFileName()));
    const std::string file = spot->pictureFileName();
    // Stands for a press of the element; with no gate in the scene the exchange starts directly.
    spot->click();
    ASSERT_TRUE(runUntil([] { return !eng::Device::openedURLs().empty(); }));
    // For shop_com.quorvel.pirateships.png, 32 characters long, this takes 23 from position 5:
    // com.quorvel.pirateships.
    const std::string id = file.substr(5, file.size() - 9);  // "shop_" ... ".png"
    EXPECT_EQ(eng::Device::openedURLs().back(), "market://details/?id=" + id);
    const auto clicks = events("shopspot");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].parameter, "shopspot_click");
    EXPECT_EQ(clicks[1].value, "market://details/?id=" + id);
}

// A failed picture keeps the element's picture and the file name a tap sends.
TEST_F(Spots, ShopSpotKeepsItsPictureWhenADownloadFails) {
    serverConfig(R"({"replies": {"/android/ad/shopspot/shopspot_list.pl": {"body": "11,shop_)" +
                 kDino + R"(,broken"},
                                 "/android/ad/shopspot/broken.png": {"body": "not a picture"}}})");
    shopSpot* spot = addShopSpot();
    const std::string good = "shop_" + kDino + ".png";
    // Cycles until the good picture shows, then until a later cycle picks the broken one.
    ASSERT_TRUE(runUntil([&] { return spot->picture() != nullptr; }, 200000));
    // The good picture is showing by now, so a request beyond this count comes from a later cycle,
    // the case under test.
    const int brokenBefore = requestsTo("broken.png");
    ASSERT_TRUE(runUntil([&] { return requestsTo("broken.png") > brokenBefore; }, 200000));
    // The request is logged before its reply has been handled. Waiting for the retrieval to go and
    // one second more gives the spot time to react to the failure.
    ASSERT_TRUE(runUntil([&] { return eng::find("QVWebInstance") == nullptr; }));
    play(1);
    ASSERT_TRUE(spot->picture());
    // Picture and file name have to stay together. Had the name moved on to broken.png, a tap
    // would ask for an app other than the one on display.
    EXPECT_EQ(spot->pictureFileName(), good);
    EXPECT_EQ(image->texture, spot->picture());
    EXPECT_TRUE(image->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_FALSE(fs::exists(QVSave::createdirectories("shopspot") + "/broken.png"));
    // A tap still leads to the app that is shown.
    spot->click();
    ASSERT_TRUE(runUntil([] { return !eng::Device::openedURLs().empty(); }));
    EXPECT_EQ(eng::Device::openedURLs().back(), "market://details/?id=" + kDino);
}

// A list read once is kept: a later spot whose own list reply is unreadable, or that gets no
// reply at all, shows from the kept list and the cached pictures instead of staying hidden.
TEST_F(Spots, AKeptListStandsInWhenTheServerGivesNone) {
    for (const char* fault : {R"({"body": "abc,def"})", R"({"fault": "status", "status": 500})"}) {
        SCOPED_TRACE(fault);
        // There is no fresh() in this loop: the second spot depends on the list and pictures kept
        // from this one. It must load normally, which is why the standard replies are restored at
        // the end of each round.
        appSpot* first = addAppSpot();
        ASSERT_TRUE(runUntil([&] { return first->picture() != nullptr; }));
        // Removed before the log is cleared, so that requests counted later belong to the second
        // spot alone.
        engine().destroy(&first->gameObject());
        frames(1);
        serverConfig(std::string(R"({"replies": {"/android/ad/appspot/appspot_list.pl": )") +
                     fault + "}}");
        server_->clearRequests();
        appSpot* second = addAppSpot();
        ASSERT_TRUE(runUntil([&] { return second->picture() != nullptr; }));
        EXPECT_EQ(requestsTo("appspot_list.pl"), 1) << "the server was asked first";
        EXPECT_EQ(requestsTo(".png"), 0) << "the picture came from the cache";
        engine().destroy(&second->gameObject());
        frames(1);
        serverConfig("{}");
    }
}

// Every fault of the list script leaves both spots hidden; the shop spot still logs its cycle.
TEST_F(Spots, ListFaultsLeaveTheSpotsHidden) {
    // The rows fail at different stages: no usable reply, a reply without a comma, a period that
    // is no number or does not fit an integer, and a list that reads well but whose names are all
    // skipped because they contain a slash or two dots.
    const char* faults[] = {
        R"({"fault": "status", "status": 503})",
        R"({"fault": "notFound"})",
        R"({"fault": "oneChar", "body": "120,a"})",
        R"({"fault": "drop"})",
        R"({"fault": "noAnswer", "holdMs": 20000})",
        R"({"body": "120"})",
        R"({"body": "abc,def"})",
        R"({"body": "99999999999999999999,a"})",
        R"({"body": "120,../../etc,a/b,.."})",
        R"({"body": ""})",
    };
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        fresh();
        serverConfig(std::string(R"({"replies": {"/android/ad/appspot/appspot_list.pl": )") +
                     fault + R"(, "/android/ad/shopspot/shopspot_list.pl": )" + fault + "}}");
        appSpot* app = addAppSpot();
        shopSpot* shop = addShopSpot();
        // Covers the first cycle, but not the reply held back for 20 s; the wait for the retrieval
        // to go deals with that one.
        play(16);
        ASSERT_TRUE(runUntil([] { return eng::find("QVWebInstance") == nullptr; }));
        EXPECT_FALSE(app->picture());
        EXPECT_FALSE(app->appSpotShow);
        EXPECT_FALSE(shop->picture());
        EXPECT_FALSE(image->gameObject().activeSelf());
        EXPECT_EQ(events("shopspot").size(), 1u);
        // Without a usable name there is nothing to fetch, so not even one picture request may
        // appear.
        EXPECT_EQ(requestsTo(".png"), 0);
    }
}

// Needs no engine or server, because iconSide() works from its arguments alone.
TEST(AppSpotPlacement, IconSideFollowsTheScreenDiagonal) {
    struct Case {
        int w, h;
        float dpi, side;
    };
    // The diagonal in pixels over the dpi, times 25.4, gives millimetres: for 2048 x 1536 it is
    // 2560 / 264 * 25.4, about 246. The divisor grows with the size, from none up to 187 mm over
    // 1.5 and 1.8 to 2.3 at about 2.8 m. The rows do not fix the exact limits between these steps.
    const Case cases[] = {
        {1920, 1080, 480, 20},         // about 117 mm
        {1920, 1080, 160, 20 / 1.8f},  // about 350 mm
        {1920, 1080, 0, 20},           // taken as 300 dpi: about 187 mm
        {2048, 1536, 264, 20 / 1.5f},  // a tablet: about 246 mm
        {3840, 2160, 40, 20 / 2.3f},   // a wall screen
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(appSpot::iconSide(20, c.w, c.h, c.dpi), c.side) << c.w << " " << c.dpi;
}

}  // namespace
}  // namespace qv::test
