// The full-screen menu rule: while a menu is up, nothing behind it takes a press or the back key
// (whatever its GUI depth, a banner in front of everything included), what lies under the menu
// object does, and the back key goes to the menu on top, one menu per press.
#include <gtest/gtest.h>

#include "engine/gui/gui.h"
#include "engine/gui/gui_labels.h"
#include "engine/input/full_screen_menus.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/platform/ads/ads_system.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"
#include "support/scripted_mouse.h"

namespace eng::test {
namespace {

// A whole-screen GUI button (unless `drawsButton` is off) that counts its clicks, the taps on
// its object's collider and the back keys it hears.
class MenuProbe : public Component {
    ENG_COMPONENT(MenuProbe, Component)
public:
    int depth = 0;
    bool drawsButton = true;
    bool closeOnBack = false;
    int clicks = 0, taps = 0, backKeys = 0;

    void update() override {
        if (!FullScreenMenus::backKeyUp(gameObject())) return;
        ++backKeys;
        if (closeOnBack) FullScreenMenus::close(gameObject());
    }
    void onGUI() override {
        if (!drawsButton) return;
        GUI::setDepth(depth);
        const Rect all{0, 0, static_cast<float>(Screen::width()),
                       static_cast<float>(Screen::height())};
        if (GUI::button(all, name())) ++clicks;
    }
    void onMouseUpAsButton() override { ++taps; }
};
ENG_REGISTER(MenuProbe) {}

class FullScreenMenusTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GuiLabels::setRecording(true);
        GameObject* cam = make("Main Camera");
        cam->tag = "MainCamera";
        cam->addComponent<Camera>();
    }
    MenuProbe* probe(const std::string& name, int depth, GameObject* parent = nullptr) {
        auto* p = make(name, parent)->addComponent<MenuProbe>();
        p->depth = depth;
        return p;
    }
    void click() {
        mouseClick(engine(), {static_cast<float>(Screen::width()) / 2,
                              static_cast<float>(Screen::height()) / 2});
    }
    void backKey() {
        scriptedInput()->keyDown(KeyCode::Escape);
        frames(1);
        scriptedInput()->keyUp(KeyCode::Escape);
        frames(1);
    }
    static bool takesInput(std::string_view label) {
        for (const GuiControlLabel& c : GuiLabels::lastFrame())
            if (c.label == label) return c.takesInput;
        ADD_FAILURE() << "no control " << label;
        return false;
    }
};

TEST_F(FullScreenMenusTest, BehindAMenuNoGuiControlTakesAPressWhateverItsDepth) {
    MenuProbe* game = probe("Game", 0);
    MenuProbe* banner = probe("Banner", -1000);  // in front of everything, as the SDK's banners
    MenuProbe* menu = probe("Menu", 100);
    MenuProbe* part = probe("Menu Part", 50, &menu->gameObject());
    part->drawsButton = false;
    frames(1);
    click();
    EXPECT_EQ(banner->clicks, 1) << "no menu: the frontmost control";

    FullScreenMenus::open(menu->gameObject());
    frames(1);
    click();
    EXPECT_EQ(menu->clicks, 1);
    EXPECT_EQ(banner->clicks, 1);
    EXPECT_EQ(game->clicks, 0);
    EXPECT_FALSE(takesInput("Banner")) << "scripts see it as taking nothing";
    EXPECT_TRUE(takesInput("Menu"));

    // A part of the menu's object is the menu's own.
    part->drawsButton = true;
    frames(1);
    click();
    EXPECT_EQ(part->clicks, 1);
    EXPECT_EQ(menu->clicks, 1);

    // Deactivating the menu takes it down.
    menu->gameObject().setActive(false);
    frames(1);
    EXPECT_EQ(FullScreenMenus::top(), nullptr);
    click();
    EXPECT_EQ(banner->clicks, 2);
}

TEST_F(FullScreenMenusTest, BehindAMenuAColliderTakesNoTap) {
    MenuProbe* target = probe("Target", 0);
    target->drawsButton = false;
    target->gameObject().transform().localPosition = {0, 0, 10};
    target->gameObject().addComponent<BoxCollider>()->size = {4, 4, 4};
    GameObject* menu = make("Menu");
    frames(1);
    click();
    ASSERT_EQ(target->taps, 1);
    FullScreenMenus::open(*menu);
    click();
    EXPECT_EQ(target->taps, 1);
    FullScreenMenus::close(*menu);
    click();
    EXPECT_EQ(target->taps, 2);
}

TEST_F(FullScreenMenusTest, TheBackKeyGoesToTheTopMenuOnePerPress) {
    MenuProbe* game = probe("Game", 0);
    MenuProbe* lower = probe("Lower", 0);
    MenuProbe* upper = probe("Upper", 0);
    for (MenuProbe* p : {game, lower, upper}) p->drawsButton = false;
    upper->closeOnBack = true;
    FullScreenMenus::open(lower->gameObject());
    FullScreenMenus::open(upper->gameObject());
    // A menu that keeps its own flag stays where it is while it stays up.
    FullScreenMenus::setUp(lower->gameObject(), true);
    EXPECT_EQ(FullScreenMenus::top(), &upper->gameObject());

    // The top menu closes on the key; the one behind hears only the next press.
    backKey();
    EXPECT_EQ(upper->backKeys, 1);
    EXPECT_EQ(lower->backKeys, 0);
    EXPECT_EQ(game->backKeys, 0);
    EXPECT_EQ(FullScreenMenus::top(), &lower->gameObject());
    backKey();
    EXPECT_EQ(lower->backKeys, 1);
    EXPECT_EQ(game->backKeys, 0);

    FullScreenMenus::setUp(lower->gameObject(), false);
    backKey();
    EXPECT_EQ(game->backKeys, 1);
    EXPECT_EQ(lower->backKeys, 2) << "with no menu up every reader hears it";
}

// The ads stand-in: a banner takes no tap under a menu (a child's tap under the parental gate
// left the app), and a full-screen ad is a menu over everything the app draws.
TEST_F(FullScreenMenusTest, TheAdsStandInsBannersAndFullScreenAdKeepToTheRule) {
    ads::FillPolicy policy;
    policy.defaults = {true, 0.1, ""};
    ads::setFillPolicy(policy);
    auto banner = ads::BannerView::create("ca-app-pub-1/banner", ads::AdSize::Banner,
                                          ads::AdPosition::Center);
    int left = 0;
    banner->onAdLeavingApplication.add([&] { ++left; });
    banner->load(ads::AdRequestBuilder().build());
    seconds(0.5);
    ads::AdsSystem* system = ads::AdsSystem::find();
    ASSERT_EQ(system->visibleBanners().size(), 1u);
    const glm::vec2 at = system->visibleBanners()[0].rect.center();
    const glm::vec2 input{at.x, static_cast<float>(Screen::height()) - at.y};

    GameObject* gate = make("Gate");
    FullScreenMenus::open(*gate);
    mouseClick(engine(), input);
    frames(2);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(system->bannersShown()[0].taps, 0);
    FullScreenMenus::close(*gate);
    mouseClick(engine(), input);
    frames(2);
    EXPECT_EQ(left, 1);

    MenuProbe* game = probe("Game", 0);
    auto ad = ads::InterstitialAd::create("ca-app-pub-1/interstitial");
    ad->load(ads::AdRequestBuilder().build());
    seconds(0.5);
    ad->show();
    frames(2);
    ASSERT_NE(FullScreenMenus::top(), nullptr);
    EXPECT_EQ(FullScreenMenus::top()->name(), "Ad Screen");
    backKey();
    EXPECT_EQ(game->backKeys, 0);
    ASSERT_TRUE(system->closeShownAd());
    frames(3);
    EXPECT_EQ(FullScreenMenus::top(), nullptr);
    backKey();
    EXPECT_EQ(game->backKeys, 1);
}

}  // namespace
}  // namespace eng::test
