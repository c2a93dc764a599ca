// The prank trigger: arming, counting touches, firing after seconds or touches, placing the item
// at the last touch, and firing in the scene that follows the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/settings.h"
#include "prank/prank_buttons.h"
#include "prank/prank_controller.h"
#include "prank/prank_settings.h"
#include "prank_fixture.h"

namespace QuorvelPrank::test {
namespace {

using eng::Settings;

// controller() reads dir_ content written by SetUp and keeps its two displays in seconds_ and
// touches_; both belong to the engine of the current run, so after a new SetUp the controller has
// to be built again.
class PrankTrigger : public PrankTest {
protected:
    void configure(eng::EngineConfig& c) override { c.contentDir = dir_.path() + "/content"; }
    void SetUp() override {
        PrankTest::SetUp();
        // Only this template has settings with mustBePlaced, so one firing shows both a placed
        // item and an unplaced one. Its depth of 3 differs from the zero of a default position,
        // which lets the placing test see that z was kept.
        write("templates/boo.json",
              R"({"object": {"name": "Boo", "position": [1, 2, 3],
                  "components": [{"type": "PrankTemplateSettings", "fields": {"mustBePlaced": true}}]}})");
        write("templates/scream.json", R"({"object": {"name": "Scream"}})");
    }
    void write(const std::string& relative, const std::string& text) {
        const std::string path = dir_.path() + "/content/" + relative;
        // An ofstream does not make missing folders, so the parent has to exist first. The stream
        // below is a temporary that closes at the end of its statement, so the text is written out
        // when write() returns.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }
    // A controller whose items are the two templates above; its fields are set before it wakes,
    // as a scene file sets them.
    PrankController* controller(int secondsToWait, int touchesToCount, bool settle = true) {
        seconds_ = display("Seconds", 2, secondsToWait);
        touches_ = display("Touches", 2, touchesToCount);
        eng::GameObject* o = make("Prank Controller");
        o->setActive(false);
        auto* c = o->addComponent<PrankController>();
        c->otherTemplate = "templates/boo.json";
        c->soundTemplate = "templates/scream.json";
        c->secondsFontNumber = seconds_;
        c->touchesFontNumber = touches_;
        o->setActive(true);
        // The Menu builder passes false because it runs in the middle of loadSceneNow; that test
        // steps the frame itself once the load is done.
        if (settle) frames(1);
        return c;
    }
    bool fired() { return engine().find("Boo") != nullptr && engine().find("Scream") != nullptr; }

    PrankFontNumbers* seconds_ = nullptr;
    PrankFontNumbers* touches_ = nullptr;
};

// With "Touches" the earlier of the two limits fires: 5 or 8 touches reach the chosen five at
// about 5 s, while 4 never do and the ten seconds fire instead. With "Seconds" eight touches
// change nothing, and an unknown word such as "Bogus" acts like "Seconds".
TEST_F(PrankTrigger, FiresAtTheChosenTouchOrAfterTheSecondsWhicheverIsFirst) {
    struct Case {
        const char* trigger;
        int touchesGiven;  // one a second from the arming on
        double firesAt;    // seconds after arming
    };
    // Five touches and ten seconds chosen on the displays.
    const Case cases[] = {
        {"Touches", 5, 5},  {"Touches", 8, 5}, {"Touches", 4, 10},
        {"Seconds", 8, 10}, {"Bogus", 8, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " with " + std::to_string(c.touchesGiven) +
                     " touches");
        // Each row needs its own engine, or the Boo and Scream of the row before would make
        // fired() true at once. The framework's own SetUp came before the loop and its TearDown
        // follows, so the calls stay paired.
        TearDown();
        SetUp();
        Settings::setString(kSecondsOrTouchesKey, c.trigger);
        PrankController* prank = controller(10, 5);
        tap(screenOf({0, 0}));
        tap(screenOf({0, 0}));  // touches before arming do not count
        prank->Run();
        ASSERT_TRUE(prank->wasPrankEnabled);
        EXPECT_EQ(prank->seconds, 10);
        EXPECT_EQ(prank->touches, 5);
        const double armed = eng::Time::time();
        // The -1 stays when nothing fires, and the comparison after the loop then fails.
        double firedAt = -1;
        int given = 0;
        // The latest row fires at 10 s, so 12 s bounds the loop when the prank does not fire.
        while (eng::Time::time() - armed < 12 && firedAt < 0) {
            const double t = eng::Time::time() - armed;
            // Touch number given + 1 falls due at given + 0.9 s: the fifth at 4.9 s, close enough
            // for the firing to lie within 0.15 s of 5.
            if (given < c.touchesGiven && t >= given + 0.9) {
                tap(screenOf({0, 0}));
                ++given;
            } else {
                frames(1);
            }
            if (fired()) firedAt = eng::Time::time() - armed;
        }
        EXPECT_NEAR(firedAt, c.firesAt, 0.15);
        EXPECT_FALSE(prank->wasPrankEnabled) << "disarmed once fired";
    }
}

TEST_F(PrankTrigger, TheItemGoesToTheLastTouchEvenOneBeforeArming) {
    Settings::setString(kSecondsOrTouchesKey, "Seconds");
    PrankController* prank = controller(1, 5);
    tap(screenOf({2, -1}));  // counted while not armed
    prank->Run();
    seconds(1.2);
    eng::GameObject* boo = engine().find("Boo");
    ASSERT_NE(boo, nullptr);
    const glm::vec3 at = boo->transform().position();
    EXPECT_NEAR(at.x, 2, 0.02f);
    EXPECT_NEAR(at.y, -1, 0.02f);
    EXPECT_FLOAT_EQ(at.z, 3) << "the item keeps its depth";
    auto* settings = boo->getComponent<PrankTemplateSettings>();
    // screenTouchPos is in screen pixels and worldTouchPos in world units, hence the wider
    // tolerance of half a pixel here.
    EXPECT_NEAR(settings->screenTouchPos.x, screenOf({2, -1}).x, 0.5f);
    EXPECT_NEAR(settings->worldTouchPos.y, -1, 0.02f);
    EXPECT_EQ(engine().find("Scream")->transform().position(), glm::vec3(0))
        << "an item not to be placed stays put";
}

TEST_F(PrankTrigger, AnArmedPrankFiresInTheNextSceneAndAMenuEnteredAgainLendsItsDisplays) {
    // The Menu builder reads this by reference at each load. Raising it to 7 before the second
    // load tells the new display from the first one, so a controller still tied to its old display
    // would report 2.
    int menuNumber = 2;
    engine().scenes().registerBuilder("Menu",
                                      [&](eng::Engine&) { controller(menuNumber, 5, false); });
    engine().scenes().registerBuilder("Stage", [](eng::Engine&) {});
    Settings::setString(kSecondsOrTouchesKey, "Seconds");
    engine().scenes().loadSceneNow("Menu");
    frames(1);
    PrankController* prank = PrankController::instance.get();
    ASSERT_NE(prank, nullptr);
    prank->Run();
    engine().scenes().loadSceneNow("Stage");
    seconds(2.2);
    ASSERT_EQ(PrankController::instance.get(), prank) << "the controller survives the scene change";
    eng::GameObject* boo = engine().find("Boo");
    ASSERT_NE(boo, nullptr);
    // The controller came from Menu, yet its item has to belong to the scene on screen.
    EXPECT_EQ(boo->scene(), &engine().scenes().activeScene());
    EXPECT_EQ(engine().scenes().activeScene().name(), "Stage");

    menuNumber = 7;
    engine().scenes().loadSceneNow("Menu");
    frames(1);
    EXPECT_EQ(PrankController::instance.get(), prank) << "the menu's own copy went";
    EXPECT_EQ(engine().findAll("Prank Controller").size(), 1u);
    prank->Run();
    EXPECT_EQ(prank->seconds, 7) << "the displays of the menu on screen count";
}

TEST_F(PrankTrigger, TheStartButtonArmsAndSwitchesTheMenuAfterAMoment) {
    Settings::setString(kSecondsOrTouchesKey, "Touches");
    PrankController* prank = controller(10, 3);
    eng::GameObject* menu = make("Menu");
    eng::GameObject* armed = make("Armed");
    armed->setActive(false);
    auto* start = button<PrankButtonState>("Start", {0, -3}, {2, 1}, menu);
    start->state = PrankButtonState::STATE::PRANK_START;
    start->disableObject = menu;
    start->enableObject = armed;
    frames(1);
    tap(start);
    EXPECT_TRUE(prank->wasPrankEnabled);
    EXPECT_TRUE(menu->activeSelf()) << "the switch waits 0.3 s";
    seconds(0.35);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(armed->activeSelf());
    // Three touches meet the chosen three long before the ten seconds are over, so it is the count
    // that fires here.
    for (int i = 0; i < 3; ++i) tap(screenOf({0, 0}));
    frames(1);
    EXPECT_TRUE(fired());
}

}  // namespace
}  // namespace QuorvelPrank::test
