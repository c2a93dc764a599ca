// The offline house banner and the stand-alone test banner: which pictures they show, how
// they scale and turn, what a tap opens, and the sets they refuse to draw.
#include <gtest/gtest.h>

#include "adnetworks/quorvel_house_ad.h"
#include "adnetworks/quorvel_test_banner.h"
#include "adnetworks/windows_adapters.h"
#include "engine/gui/gui_labels.h"
#include "engine/platform/device.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"
#include "support/scripted_mouse.h"

namespace qv::test {
namespace {

using eng::Texture;

class HouseBanners : public eng::test::RuntimeTest {
protected:
    // The object stays inactive while the pictures and links are filled in, so the component first
    // becomes active with its complete set. The frame at the end lets it start before the test
    // calls it.
    QuorvelHouseAd* addHouseAd(std::vector<std::shared_ptr<Texture>> pictures,
                               std::vector<std::string> links) {
        eng::GameObject* o = make("QuorvelHouseMultiAd");
        o->setActive(false);
        house = o->addComponent<QuorvelHouseAd>();
        house->bannerAndroid = std::move(pictures);
        house->bannerAndroidLink = std::move(links);
        o->setActive(true);
        frames(1);
        return house;
    }
    static std::shared_ptr<Texture> picture(int w, int h) {
        return std::make_shared<Texture>(w, h, eng::Color::white());
    }
    // Controls the house ad drew in the last frame.
    static size_t drawnBy(const eng::TypeInfo& type) {
        size_t n = 0;
        // Controls are told apart by the address of the drawer's type, so the count covers every
        // house ad in the scene, and recording must be switched on beforehand.
        for (const auto& c : eng::GuiLabels::lastFrame())
            if (c.drawer == &type) ++n;
        return n;
    }
    // GUI rectangles measure y downwards from the top, the mouse upwards from the bottom. On a
    // screen 1920 high, a rectangle with y 1870 and height 50 has its centre at 1895, which is
    // mouse y 25.
    void tap(const eng::Rect& r) {
        eng::test::mouseClick(
            engine(),
            {r.x + r.width / 2, static_cast<float>(eng::Screen::height()) - (r.y + r.height / 2)});
    }
    // Points at the house ad added last. The engine owns it, so the pointer is stale once its
    // object is destroyed.
    QuorvelHouseAd* house = nullptr;
};

// One bad entry spoils the whole set: with two pictures and one link, not even the complete first
// pair is drawn. CheckAd and the recorded controls are both checked, so neither the reported state
// nor the screen can be wrong unnoticed.
TEST_F(HouseBanners, ASetWithoutPicturesOrWithMissingLinksDrawsNothing) {
    eng::GuiLabels::setRecording(true);
    const struct {
        const char* what;
        std::vector<std::shared_ptr<Texture>> pictures;
        std::vector<std::string> links;
    } cases[] = {
        {"nothing", {}, {}},
        {"links only", {}, {"a.b"}},
        {"fewer links", {picture(320, 50), picture(320, 50)}, {"a.b"}},
        {"a missing picture", {picture(320, 50), nullptr}, {"a.b", "c.d"}},
        {"an empty picture", {std::make_shared<Texture>(0, 0)}, {"a.b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        addHouseAd(c.pictures, c.links);
        house->createBanner();
        frames(2);
        EXPECT_EQ(house->CheckAd(), "adNotOK");
        EXPECT_EQ(drawnBy(QuorvelHouseAd::staticType()), 0u);
        // Removed at once, because drawnBy counts by type and a house ad left over from this row
        // would be counted in the next.
        engine().destroyImmediate(&house->gameObject());
    }
}

TEST_F(HouseBanners, APickShowsAtTheBottomScaledFromTheFirstPictureAndOpensItsStorePage) {
    eng::GuiLabels::setRecording(true);
    addHouseAd({picture(320, 50), picture(640, 50)},
               {"com.quorvel.dinoeggs", "com.quorvel.unicornpets"});
    house->createBanner();
    frames(1);
    EXPECT_EQ(house->CheckAd(), "adOK");
    EXPECT_GT(drawnBy(QuorvelHouseAd::staticType()), 0u);
    const float W = static_cast<float>(eng::Screen::width()),
                H = static_cast<float>(eng::Screen::height());
    // Both pictures are drawn at the first one's scale: 320 x 50 across the phone's width.
    EXPECT_FLOAT_EQ(house->rectBanner.width, W);
    EXPECT_FLOAT_EQ(house->rectBanner.y + house->rectBanner.height, H);
    // Either of the two pictures may have been picked, so the expected address is built from the
    // link that belongs to the current pick.
    const std::string link = house->singleHouseAdBannerLink;
    tap(house->rectBanner);
    frames(1);
    ASSERT_FALSE(eng::Device::openedURLs().empty());
    EXPECT_EQ(eng::Device::openedURLs().back(),
              "https://play.google.com/store/apps/details?id=" + link);

    house->SetPosition("top");
    frames(1);
    EXPECT_FLOAT_EQ(house->rectBanner.y, 0);
    house->SetPosition("nobanner");
    EXPECT_EQ(house->placement, 1);
    house->RemoveAd();
    EXPECT_EQ(house->CheckAd(), "adNotOK");
}

TEST_F(HouseBanners, PicksVaryAndATurnPicksAgain) {
    addHouseAd({picture(320, 50), picture(320, 50), picture(320, 50)},
               {"a.one", "b.two", "c.three"});
    std::set<std::string> seen;
    // With three equally likely picks, the chance that thirty rounds miss at least one link is
    // about 3 * (2/3)^30, or 1.6 in 100,000, so a failure here points to the picking and not to
    // bad luck.
    for (int i = 0; i < 30; ++i) {
        house->createBanner();
        seen.insert(house->singleHouseAdBannerLink);
    }
    EXPECT_EQ(seen.size(), 3u);
    house->createBanner();
    frames(1);
    // createBanner isn't called after the turn: the next frame has to notice the new screen size
    // by itself and place the banner again.
    eng::Screen::setOrientation(eng::ScreenOrientation::LandscapeLeft);
    frames(1);
    EXPECT_FLOAT_EQ(house->sWidth, static_cast<float>(eng::Screen::width()));
    EXPECT_FLOAT_EQ(house->rectBanner.y + house->rectBanner.height,
                    static_cast<float>(eng::Screen::height()))
        << "placed anew on the bottom edge of the turned screen";
}

TEST_F(HouseBanners, ALinkWithControlCharactersOpensNothing) {
    addHouseAd({picture(320, 50)}, {"com.x\n.y"});
    house->createBanner();
    frames(1);
    // The tap lands on a banner that is really placed, so an empty list of opened addresses means
    // that the link was refused, not that the tap missed.
    tap(house->rectBanner);
    frames(2);
    EXPECT_TRUE(eng::Device::openedURLs().empty());
}

TEST_F(HouseBanners, TheTestBannerOpensItsLinkAndLeavesInTheStartUpScenes) {
    auto& scenes = engine().scenes();
    scenes.setBuildList({"PrePostAd", "home", "PreAd", "PreAdPostAd"});
    // The builders leave the scenes empty, so a test banner found after a load can only be the one
    // carried over.
    for (const char* name : {"PrePostAd", "home", "PreAd", "PreAdPostAd"})
        scenes.registerBuilder(name, [](eng::Engine&) {});
    for (const char* startUp : {"PrePostAd", "PreAd", "PreAdPostAd"}) {
        SCOPED_TRACE(startUp);
        // Each round begins in "home", because a banner created in one of the start-up scenes
        // would be removed there.
        scenes.loadSceneNow("home");
        eng::GameObject* o = make("Test Banner");
        o->setActive(false);
        auto* test = o->addComponent<QuorvelTestBanner>();
        test->houseAdBanner = picture(320, 50);
        test->MiddleBottom = true;
        o->setActive(true);
        frames(1);
        EXPECT_FLOAT_EQ(test->rectIcon.width, static_cast<float>(eng::Screen::width()));
        EXPECT_FLOAT_EQ(test->adBackgroundY, test->adY);
        tap(test->rectIcon);
        frames(1);
        ASSERT_FALSE(eng::Device::openedURLs().empty());
        EXPECT_EQ(eng::Device::openedURLs().back(), QuorvelTestBanner::kStoreLink);
        // A load of "home" must leave the object alive. Without this step, its absence after the
        // start-up scene could come from an ordinary scene change.
        scenes.loadSceneNow("home");
        frames(1);
        EXPECT_TRUE(eng::find("Test Banner")) << "kept across loads";
        scenes.loadSceneNow(startUp);
        frames(2);
        EXPECT_FALSE(eng::find("Test Banner"));
    }
}

TEST_F(HouseBanners, TheWindowsBannerRaisesItsEventsAndTakesErrorsFromTheWindowsSide) {
    auto* w = make("WindowsBanner")->addComponent<QuorvelWindowsPhoneAdapter>();
    std::vector<std::string> raised;
    // The handlers are attached before the first frame, since that frame already raises "display"
    // and "hide".
    w->displayAdsEvent = [&](QuorvelWindowsPhoneAdapter&) { raised.push_back("display"); };
    w->hideAdsEvent = [&](QuorvelWindowsPhoneAdapter&) { raised.push_back("hide"); };
    w->changeAlignementEvent = [&](QuorvelWindowsPhoneAdapter& a) {
        raised.push_back("align " + a.alignement);
    };
    frames(1);
    EXPECT_EQ(raised, (std::vector<std::string>{"display", "hide"}));
    EXPECT_EQ(w->wpAdUnitId, QuorvelWindowsPhoneAdapter::kDefaultPhoneUnitId);
    EXPECT_EQ(w->width, 480);
    raised.clear();
    w->ShowAd();
    EXPECT_EQ(w->CheckAd(), "adOK");
    w->SetPosition("bottom");
    EXPECT_EQ(w->alignement, "bot");
    // ShowAd gives the first pair and SetPosition the second. Both report the alignment before the
    // display, so a listener knows the place by the time it shows the banner. The position
    // "bottom" is passed on as "bot".
    EXPECT_EQ(raised, (std::vector<std::string>{"align top", "display", "align bot", "display"}));
    raised.clear();
    // The Windows side reports an error by writing this field. The next frame takes the text,
    // empties the field and raises a single "hide", so one error isn't handled again on every
    // frame.
    w->ErrorReceived = "no fill";
    frames(1);
    EXPECT_EQ(w->CheckAd(), "error");
    EXPECT_TRUE(w->ErrorReceived.empty());
    EXPECT_EQ(raised, (std::vector<std::string>{"hide"}));
}

}  // namespace
}  // namespace qv::test
