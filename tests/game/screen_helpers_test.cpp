// The small screen and navigation helpers: side panels on wide screens, the egg hider, the logo
// swap, the screen kept awake and the bubbles.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "game/change_logo.h"
#include "game/click_handler.h"
#include "game/dont_turn_off_screen.h"
#include "game/fish_bubble.h"
#include "game/side_planes_ui.h"
#include "toy_fixture.h"

namespace qv {
namespace {

// Each test starts from a 1080x1920 portrait screen, because the screen state is static and an
// earlier test may have left it wide.
class ScreenHelpers : public test::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        setScreen(1080, 1920);
    }
    // Writes straight into the shared state, so a test runs a frame before it checks how the
    // panels took the change.
    static void setScreen(int width, int height) {
        eng::Screen::state().width = width;
        eng::Screen::state().height = height;
    }
    // Side panels listed for "home" (1) and "Album" (3), with their two panels and a third child.
    SidePlanesUI* makeSidePanels(const std::string& name = "Side Panels") {
        auto* root = make(name);
        // The order matters, since the panels are read by child index: 0 is left, 1 is right, and
        // 2 is the child that must stay on.
        for (const char* child : {"Left Panel", "Right Panel", "Other"}) make(child, root);
        auto* panels = root->addComponent<SidePlanesUI>();
        panels->ActivatesOnLevel = {1, 3};
        return panels;
    }
    static bool panelShown(SidePlanesUI* p, int i) {
        return p->transform().child(i)->gameObject().activeSelf();
    }
};

// ActivatePlanes follows the scene alone, while the panels also need a width no smaller than the
// height. So "home" at 1080x1920 has the flag true but both panels off, and the square "Album"
// case still counts as wide.
TEST_F(ScreenHelpers, SidePanelsShowOnlyOnListedScenesOfAWideScreen) {
    struct Case {
        const char* scene;
        int width, height;
        bool shown;
    } cases[] = {
        {"home", 1920, 1080, true},  {"Album", 1920, 1920, true},      {"home", 1080, 1920, false},
        {"test", 1920, 1080, false}, {"Cat 1 - 6", 1920, 1080, false},
    };
    // A Ref turns false once its object is destroyed, so the check after each load can test
    // survival without touching a dead pointer.
    eng::Ref<SidePlanesUI> panels = makeSidePanels();
    frames(1);  // started: it now survives scene loads
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        setScreen(c.width, c.height);
        engine().scenes().loadSceneNow(c.scene);
        frames(2);
        ASSERT_TRUE(panels) << "the panels live across scene loads";
        EXPECT_EQ(panels->ActivatePlanes,
                  c.scene == std::string("home") || c.scene == std::string("Album"));
        EXPECT_EQ(panelShown(panels.get(), 0), c.shown);
        EXPECT_EQ(panelShown(panels.get(), 1), c.shown);
        EXPECT_TRUE(panelShown(panels.get(), 2)) << "only the first two children are panels";
    }
}

TEST_F(ScreenHelpers, SidePanelsTurnOffWhenTheScreenTurnsToPortrait) {
    setScreen(1920, 1080);
    // The scene is loaded before the panels exist, so they must work out the level when they
    // start, not from a later load.
    engine().scenes().loadSceneNow("home");
    eng::Ref<SidePlanesUI> panels = makeSidePanels();
    frames(1);
    EXPECT_TRUE(panelShown(panels.get(), 0));
    setScreen(1080, 1920);
    frames(1);
    EXPECT_FALSE(panelShown(panels.get(), 0));
    EXPECT_FALSE(panelShown(panels.get(), 1));
}

TEST_F(ScreenHelpers, ASecondSidePanelsObjectRemovesItselfAndTheFirstKeepsListening) {
    eng::Ref<SidePlanesUI> first = makeSidePanels("First");
    frames(1);
    eng::Ref<SidePlanesUI> second = makeSidePanels("Second");
    frames(1);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second) << "the later copy is gone";
    EXPECT_FALSE(engine().find("Second"));
    engine().scenes().loadSceneNow("Album");
    frames(1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->ActivatePlanes) << "the scene change reached the survivor";
}

TEST_F(ScreenHelpers, SidePanelsLogTheLevelOnlyWithDebugOn) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        eng::log::clearCaptured();
        engine().scenes().loadSceneNow("test");
        // Panels from the debug-off round survive the scene load. Left alive, they would make the
        // next ones remove themselves as later copies, and the debug-on round would log nothing.
        for (SidePlanesUI* old : engine().findComponents<SidePlanesUI>(true))
            engine().destroy(&old->gameObject());
        frames(1);
        makeSidePanels()->OnDebug = debug;
        frames(1);
        engine().scenes().loadSceneNow("Album");
        frames(1);
        EXPECT_EQ(eng::log::contains("Actual Level: 3"), debug);
    }
}

TEST_F(ScreenHelpers, ClickHandlerHidesTheEggsWhileItsObjectIsOn) {
    auto* eggs = make("Eggs");
    auto* menu = make("Menu");
    menu->setActive(false);
    menu->addComponent<clickHandler>()->eggs = eggs;
    frames(1);
    EXPECT_TRUE(eggs->activeSelf());
    // No frame runs before the check, so the eggs must change within setActive itself.
    menu->setActive(true);
    EXPECT_FALSE(eggs->activeSelf());
    menu->setActive(false);
    EXPECT_TRUE(eggs->activeSelf());
}

TEST_F(ScreenHelpers, ChangeLogoSwapsTheLogosOnceItsTimeIsUp) {
    auto* pre = make("Pre Logo");
    auto* post = make("Post Logo");
    post->setActive(false);
    auto* logo = make("Logo")->addComponent<ChangeLogo>();
    logo->ShowtimePreLogo = 1;
    logo->PreLogo = pre;
    logo->PostLogo = post;
    // The waits fall on either side of the one-second limit: 0.9 is too early, and 0.9 + 0.2 = 1.1
    // is past it.
    seconds(0.9);
    EXPECT_TRUE(pre->activeSelf());
    EXPECT_FALSE(post->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(pre->activeSelf());
    EXPECT_TRUE(post->activeSelf());
}

TEST_F(ScreenHelpers, ChangeLogoWithoutAPostLogoOnlyHidesTheFirst) {
    auto* pre = make("Pre Logo");
    auto* logo = make("Logo")->addComponent<ChangeLogo>();
    logo->PreLogo = pre;
    // PostLogo stays null and the time keeps its default, which must be over by now.
    seconds(2.1);
    EXPECT_FALSE(pre->activeSelf());
}

TEST_F(ScreenHelpers, DontTurnOffScreenKeepsTheScreenAwakeOnceStarted) {
    eng::Screen::state().sleepTimeout = eng::SleepTimeout::SystemSetting;
    auto* keeper = make("Keep Awake");
    keeper->setActive(false);
    keeper->addComponent<DontTurnOffScreen>();
    frames(1);
    EXPECT_EQ(eng::Screen::sleepTimeout(), eng::SleepTimeout::SystemSetting);
    keeper->setActive(true);
    frames(1);
    EXPECT_EQ(eng::Screen::sleepTimeout(), eng::SleepTimeout::NeverSleep);
}

class Bubbles : public ScreenHelpers {
protected:
    void SetUp() override {
        ScreenHelpers::SetUp();
        bubbles = make("Bubbles");
        bubbles->setActive(false);
        // The component sits on its own object, so it can run while the bubbles are off. They
        // start off, so a test that finds them on knows the component did it.
        make("Fish")->addComponent<FishBobule>()->partical = bubbles;
    }
    eng::GameObject* bubbles = nullptr;
};

TEST_F(Bubbles, ShowForFiveSecondsWhenTheToyAppears) {
    frames(1);
    EXPECT_TRUE(bubbles->activeSelf());
    seconds(4.8);
    EXPECT_TRUE(bubbles->activeSelf());
    seconds(0.3);
    EXPECT_FALSE(bubbles->activeSelf());
}

TEST_F(Bubbles, ANewPressAboveTheBottomQuarterShowsThemAgain) {
    // Lets the opening burst run out, so bubbles seen later come from a press.
    seconds(5.2);
    ASSERT_FALSE(bubbles->activeSelf());
    press({540, 400});  // bottom quarter (y from the bottom up to 480)
    frames(1);
    release({540, 400});
    frames(1);
    EXPECT_FALSE(bubbles->activeSelf());
    press({540, 1500});
    frames(1);
    EXPECT_TRUE(bubbles->activeSelf());
    release({540, 1500});
    seconds(5.2);
    EXPECT_FALSE(bubbles->activeSelf());
}

TEST_F(Bubbles, OverlappingBurstsEndWithTheFirst) {
    seconds(3);
    press({540, 1500});  // a second burst while the first still runs
    frames(1);
    release({540, 1500});
    // This is about 3 + 2.2 = 5.2 seconds after the start but 2.2 after the press, so a burst that
    // restarted the five seconds would still be showing.
    seconds(2.2);
    EXPECT_FALSE(bubbles->activeSelf()) << "the first burst's end switches them off";
}

TEST_F(Bubbles, AHeldPressDoesNotRestartThem) {
    seconds(5.2);
    press({540, 1500});
    // The press may start one burst, which is over after five seconds. Bubbles still on at 5.3
    // would mean the held finger had started another.
    seconds(5.3);
    EXPECT_FALSE(bubbles->activeSelf()) << "only a new press re-arms the bubbles";
    release({540, 1500});
}

}  // namespace
}  // namespace qv
