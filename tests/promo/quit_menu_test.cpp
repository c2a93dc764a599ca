// The quit menu and the resume screen: when they open and close, what the game's time and
// touches do meanwhile, where "quit" and "more" lead, and the back key in scenes past home.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/gui/canvas.h"
#include "engine/physics/collider.h"
#include "menu_fixture.h"
#include "promo/app_list.h"
#include "promo/quit_button_controller.h"
#include "promo/quit_menu.h"
#include "promo/social_networks.h"

namespace qv::test {
namespace {

class QuitMenuTest : public MenuTest {
protected:
    quitMenu* addMenu(eng::Engine& e) {
        eng::GameObject* o = e.createObject(std::string(quitMenu::kObjectName));
        auto* menu = o->addComponent<quitMenu>();
        // Blank pictures are enough, as the tests find controls by label and look at no pixels.
        menu->imageBackground = picture(514, 256);
        menu->imageBackgroundResume = picture(514, 256);
        menu->Middle = true;
        menu->imageSizePortrait = 1.8f;
        return menu;
    }
    void SetUp() override {
        MenuTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would go on with a half-made fixture.
        if (HasFatalFailure()) return;
        menu = addMenu(engine());
        frames(1);
    }
    quitMenu* menu = nullptr;
};

TEST_F(QuitMenuTest, BackKeyOpensAtTheEndOfItsFrameAndStopsTheGameUntilCancel) {
    // A scale other than 1 shows that cancel puts back the value found at opening and does not
    // simply write 1.
    eng::Time::setTimeScale(0.8f);
    eng::scriptedInput()->keyDown(eng::KeyCode::Escape);
    frames(1);
    // Open after the frame's input, drawn from the next frame on.
    EXPECT_TRUE(menu->quitActive);
    EXPECT_TRUE(controls("quit").empty());
    eng::scriptedInput()->keyUp(eng::KeyCode::Escape);
    frames(1);
    EXPECT_EQ(controls("quit").size(), 1u);
    EXPECT_EQ(controls("more").size(), 1u);
    EXPECT_EQ(controls("cancel").size(), 1u);
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    const double before = eng::Time::time();
    frames(10);
    EXPECT_EQ(eng::Time::time(), before) << "the game's time stands still";

    tapGui("cancel");
    EXPECT_FALSE(menu->quitActive);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.8f);
    EXPECT_EQ(analytics("quit"), std::vector<std::string>{"quit=cancel"});
    // controls() reports the last frame drawn, so a frame has to be drawn after the closing before
    // the label can be missing.
    frames(2);
    EXPECT_TRUE(controls("quit").empty());
}

TEST_F(QuitMenuTest, TheBackKeyClosingTheMenuDoesNotOpenItAgain) {
    // backKey() takes two frames: the press opens the menu at the end of the first and the second
    // draws it, so the next press meets a menu that is already on screen.
    backKey();
    ASSERT_TRUE(menu->quitActive);
    // The key that closes the menu is seen by the drawing and then ignored by the open check.
    backKey();
    EXPECT_FALSE(menu->quitActive);
    frames(3);
    EXPECT_FALSE(menu->quitActive);
    // Closing with the key logs the same event as the cancel button, and just one of them.
    EXPECT_EQ(analytics("quit"), std::vector<std::string>{"quit=cancel"});
    backKey();
    EXPECT_TRUE(menu->quitActive) << "the next press opens it again";
}

TEST_F(QuitMenuTest, EveryPauseShowsTheResumeScreenUnlessItWasSkippedOnce) {
    pauseAndResume();
    EXPECT_TRUE(menu->resumeActive);
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    // The back key while the resume screen is up does not open the quit menu.
    backKey();
    EXPECT_FALSE(menu->quitActive);
    // The control of the resume screen has a single space as its label.
    EXPECT_EQ(controls(" ").size(), 1u);
    tapGui(" ");
    EXPECT_FALSE(menu->resumeActive);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);

    // The ad dispatch's message and the permission request's field both skip one screen.
    menu->gameObject().sendMessage("doNotShowResume", true);
    pauseAndResume();
    EXPECT_FALSE(menu->resumeActive);
    // The pause that was skipped used the flag up, so it holds for one pause only.
    EXPECT_FALSE(menu->doNotShowResume);
    // With no screen to tap away, a time scale left at 0 would keep the game standing still.
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_TRUE(controls(" ").empty());
    pauseAndResume();
    EXPECT_TRUE(menu->resumeActive) << "the next pause shows it again";
}

TEST_F(QuitMenuTest, NoScreenOpensOverTheSocialNetworksScreenOrAnOpenMenu) {
    auto* social = make(std::string(socialNetworks::kObjectName))->addComponent<socialNetworks>();
    social->socialActive = true;
    frames(1);
    backKey();
    EXPECT_FALSE(menu->quitActive);
    pauseAndResume();
    EXPECT_FALSE(menu->resumeActive);

    // The same key with the flag off now opens the menu, which shows that the refusal above came
    // from socialActive.
    social->socialActive = false;
    frames(1);
    backKey();
    ASSERT_TRUE(menu->quitActive);
    pauseAndResume();
    EXPECT_FALSE(menu->resumeActive) << "a pause with the quit menu up keeps the quit menu";
}

TEST_F(QuitMenuTest, ThePlateCatchesTouchesAndTheSwitchedOffCastersComeBack) {
    // With rayban set, opening the menu puts a plate with a collider before the camera and
    // switches off the raycasters that are on.
    menu->rayban = true;
    camera->transform().setPosition({0, 1, -10});
    eng::GameObject* canvas = make("Canvas");
    auto* on = canvas->addComponent<eng::GraphicRaycaster>();
    eng::GameObject* other = make("Other Canvas");
    auto* off = other->addComponent<eng::GraphicRaycaster>();
    off->setEnabled(false);
    frames(1);

    backKey();
    eng::GameObject* plate = eng::find(quitMenu::kPlateName);
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(menu->amActive);
    EXPECT_NE(plate->getComponent<eng::BoxCollider>(), nullptr);
    EXPECT_EQ(plate->transform().localScale, glm::vec3(1000, 1000, 0.1f));
    const float near = camera->getComponent<eng::Camera>()->nearClipPlane;
    // The plate stands 5 units beyond the near plane. With the camera at z = -10 and a near plane
    // of 0.3, for example, that is -10 + 0.3 + 5 = -4.7.
    EXPECT_NEAR(plate->transform().position().z, -10 + near + 5, 1e-4);
    EXPECT_FALSE(on->enabled());

    tapGui("cancel");
    frames(1);
    EXPECT_EQ(eng::find(quitMenu::kPlateName), nullptr);
    EXPECT_FALSE(menu->amActive);
    EXPECT_TRUE(on->enabled());
    EXPECT_FALSE(off->enabled()) << "a caster that was off stays off";
}

TEST_F(QuitMenuTest, QuitRemovesTheQuitControllerAndLoadsTheQuitScene) {
    // The object carries no component and so cannot remove itself: when it is gone, the quit
    // removed it.
    make("QuitController");
    // An index into the fixture's build list, where 0 is PrePostAd.
    menu->gotoQuitLevel = 0;
    backKey();
    tapGui("quit");
    EXPECT_FALSE(menu->quitActive);
    EXPECT_EQ(analytics("quit"), std::vector<std::string>{"quit=quit_click"});
    frames(1);
    EXPECT_EQ(eng::find("QuitController"), nullptr);
    frames(30);
    EXPECT_EQ(activeScene(), "PrePostAd");
}

TEST_F(QuitMenuTest, MoreAsksTheWindowsPhoneHostForTheMoreAppsPage) {
    backKey();
    tapGui("more");
    EXPECT_FALSE(menu->quitActive);
    EXPECT_EQ(analytics("quit"), std::vector<std::string>{"quit=more"});
    // Transfers run in real time, not on the virtual clock, so the wait is for a result and not
    // for a fixed number of frames.
    ASSERT_TRUE(runUntil([] { return !eng::Device::openedURLs().empty(); }));
    const auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].host, "windowsPhone");
    EXPECT_EQ(requests[0].path, "/android/ad/quit/more_apps.pl");
    EXPECT_EQ(requests[0].query, "appquitmenu");
}

TEST_F(QuitMenuTest, TheRatingPathLoadsTheQuitSceneOnceAfterItsWait) {
    // The second call comes during the wait of the first and must not start a load of its own.
    menu->rateWaitLoadScene(2);
    menu->rateWaitLoadScene(2);
    seconds(1.9);
    // The fixture loads no scene of the build list, so the active name stays empty until the quit
    // scene arrives. The checks lie on both sides of the 2 s wait, at 1.9 s and after 2.4 s.
    EXPECT_EQ(activeScene(), "");
    seconds(0.5);
    frames(30);
    EXPECT_EQ(activeScene(), "PrePostAd");
    EXPECT_EQ(engine().findAll("PrePostAd marker").size(), 1u) << "one load, not two";
}

// ---- layout -------------------------------------------------------------------------------

TEST(MenuLayout, TheLastAnchorSetWinsAndMarginsCountInPicturePixels) {
    // A 1000 x 500 screen, a 200 x 100 picture, scale 1: p = 5, the picture 100 x 50 units,
    // 500 x 250 on screen.
    struct Case {
        // Only the flags that end up set matter, not the order of setting: {8, 3} sets 3 last and
        // still gets the place of 8, the higher index. With no flag set the place is that of index
        // 0.
        std::vector<int> anchors;  // indexes set, in order
        float x, y;
    };
    // In the expected places 6 is the inset from the left or right and 10 from the top or bottom,
    // while 2 is added only at the right and bottom edges. So index 8 gives x = 1000 - 5 * 108 =
    // 460 and y = 500 - 5 * 62 = 190. A centred axis ignores the margins: index 4 gives 250, 125.
    const MenuMargins m{2, 4, 6, 8, 10};
    const Case cases[] = {
        {{}, 5 * 6.f, 5 * 10.f},
        {{0}, 5 * 6.f, 5 * 10.f},
        {{1}, 500 - 500 / 2.f, 5 * 10.f},
        {{2}, 1000 - 5 * (100 + 2 + 6.f), 5 * 10.f},
        {{4}, 500 - 500 / 2.f, 250 - 250 / 2.f},
        {{8}, 1000 - 5 * (100 + 2 + 6.f), 500 - 5 * (50 + 2 + 10.f)},
        {{0, 4, 6}, 5 * 6.f, 500 - 5 * (50 + 2 + 10.f)},
        {{8, 3}, 1000 - 5 * (100 + 2 + 6.f), 500 - 5 * (50 + 2 + 10.f)},
    };
    for (const Case& c : cases) {
        MenuAnchors anchors{};
        for (int i : c.anchors) anchors[static_cast<size_t>(i)] = true;
        const MenuLayout l = menuLayout(1000, 500, 200, 100, 1, anchors, m);
        SCOPED_TRACE(testing::Message() << "anchors " << c.anchors.size());
        EXPECT_FLOAT_EQ(l.p, 5);
        EXPECT_FLOAT_EQ(l.picture.x, c.x);
        EXPECT_FLOAT_EQ(l.picture.y, c.y);
        EXPECT_FLOAT_EQ(l.picture.width, 500);
        EXPECT_FLOAT_EQ(l.picture.height, 250);
    }
    // Doubling the scale doubles p to 10. With empty margins the picture starts at the origin, so
    // unit() only multiplies: (8, 68) becomes (80, 680).
    const MenuLayout l = menuLayout(1000, 500, 200, 100, 2, MenuAnchors{true}, {});
    EXPECT_EQ(l.unit(8, 68, 80, 56), (eng::Rect{8 * 10.f, 68 * 10.f, 80 * 10.f, 56 * 10.f}));
}

TEST(MenuLayout, BigScreensShrinkThePictureAndOnlyTheQuitMenuAbove200Mm) {
    // At 200 mm nothing shrinks yet. At 220 only the quit menu does, to 3 / 1.5 = 2, and from the
    // 260 row on both kinds share the same divisors.
    const struct {
        float diagonal, quit, social;
    } cases[] = {{150, 3, 3},
                 {200, 3, 3},
                 {220, 3 / 1.5f, 3},
                 {260, 3 / 1.7f, 3 / 1.7f},
                 {350, 3 / 1.8f, 3 / 1.8f},
                 {450, 3 / 1.9f, 3 / 1.9f},
                 {550, 1.5f, 1.5f},
                 {700, 3 / 2.2f, 3 / 2.2f},
                 {900, 3 / 2.5f, 3 / 2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diagonal);
        EXPECT_FLOAT_EQ(reducedMenuScale(3, c.diagonal, MenuReduction::QuitMenu), c.quit);
        EXPECT_FLOAT_EQ(reducedMenuScale(3, c.diagonal, MenuReduction::SocialScreen), c.social);
    }
    // Sides of 3000 and 4000 pixels give a diagonal of 5000, at 300 per inch about 423.3 mm.
    EXPECT_NEAR(screenDiagonalMm(3000, 4000, 0), 5000 * 25.4f / 300, 1e-2)
        << "density 0 counts as 300";
    // A diagonal of about 2203 pixels at 420 per inch is some 133.2 mm, below the size at which
    // menus shrink.
    EXPECT_NEAR(screenDiagonalMm(1080, 1920, 420), 133.3f, 0.1f);
}

// ---- the back key past home, and the more-apps list ---------------------------------------

class QuitControllerTest : public MenuTest {};

TEST_F(QuitControllerTest, RemovesItselfAtStartAndHomeAndGoesHomeFromLaterScenes) {
    for (const char* scene : {"PrePostAd", "home"}) {
        SCOPED_TRACE(scene);
        engine().scenes().loadSceneNow(scene);
        make("QuitController")->addComponent<QuitButtonController>();
        frames(2);
        EXPECT_EQ(eng::find("QuitController"), nullptr);
    }
    engine().scenes().loadSceneNow("Album");
    make("QuitController")->addComponent<QuitButtonController>();
    frames(1);
    // A later copy made by another scene removes itself.
    engine().scenes().loadSceneNow("test");
    make("QuitController")->addComponent<QuitButtonController>();
    frames(2);
    // The copy made in Album lived through the load of "test", so the count is one and not two.
    EXPECT_EQ(engine().findAll("QuitController").size(), 1u);

    backKey();
    // The way home starts after a short wait: not yet at 0.4 s, but under way after 0.6 s.
    seconds(0.4);
    EXPECT_EQ(activeScene(), "test");
    seconds(0.2);
    frames(30);
    EXPECT_EQ(activeScene(), "home");
    // The controller travels home with the load and needs a frame there to remove itself, as in
    // the loop above.
    frames(1);
    EXPECT_EQ(eng::find("QuitController"), nullptr);
}

TEST_F(QuitControllerTest, AppListButtonsOpenTheStoreAndTheBackKeyActsAsTheExitButton) {
    eng::GameObject* app = make("App Button");
    app->addComponent<eng::Image>()->texture = picture(2, 2);
    // The texture's name serves as the package id when onClick gets an empty one; an id that is
    // given wins over it.
    app->getComponent<eng::Image>()->texture->name = "com.example.app";
    auto* load = app->addComponent<appListLoadGame>();
    load->onClick("");
    load->onClick("com.quorvel.dinoeggs");
    app->sendMessage("onClick", std::string("com.quorvel.pets"));
    EXPECT_EQ(eng::Device::openedURLs(),
              (std::vector<std::string>{"market://details?id=com.example.app",
                                        "market://details?id=com.quorvel.dinoeggs",
                                        "market://details?id=com.quorvel.pets"}));

    eng::GameObject* exit = make("Exit Button");
    int clicks = 0;
    exit->addComponent<eng::Button>()->onClick([&] { ++clicks; });
    // The key reaches the handlers of the Button on the same object, and a press and release over
    // two frames must count as one click.
    exit->addComponent<appListExit>();
    frames(1);
    backKey();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace qv::test
