// The prank menu: the pointer's target, the buttons (choice, number, page, state), the restored
// choices and the singletons.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/settings.h"
#include "prank/prank_buttons.h"
#include "prank/prank_checkbox_group.h"
#include "prank/prank_controller.h"
#include "prank/prank_menu_labels.h"
#include "prank/prank_settings.h"
#include "prank/prank_text_tool.h"
#include "prank_fixture.h"

namespace QuorvelPrank::test {

// Notes the pointer messages that reach its object.
class PointerProbe : public eng::Component {
    // Declares the probe as a component type to the engine; the registration below gives it its
    // messages.
    ENG_COMPONENT(PointerProbe, eng::Component)
public:
    std::vector<std::string> heard;
    // Starts off the screen, so a position that was never delivered cannot look like a real one.
    glm::vec2 last{-1, -1};
    void TouchOnDown(glm::vec2 p) { heard.push_back("down"), last = p; }
    void TouchOnDrag(glm::vec2 p) { heard.push_back("drag"), last = p; }
    void TouchOnUp(glm::vec2 p) { heard.push_back("up"), last = p; }
    // Carries no position, so last keeps the point of the latest pointer message.
    void ButtonActionStart() { heard.push_back("action"); }
};
// Messages are sent by name, so the strings here tie those names to the handlers; a new handler
// needs its own entry.
ENG_REGISTER(PointerProbe) {
    b.message("TouchOnDown", &PointerProbe::TouchOnDown)
        .message("TouchOnDrag", &PointerProbe::TouchOnDrag)
        .message("TouchOnUp", &PointerProbe::TouchOnUp)
        .message("ButtonActionStart", &PointerProbe::ButtonActionStart);
}

namespace {

using eng::Settings;

class PrankMenu : public PrankTest {};

TEST_F(PrankMenu, PointerGoesToTheFirstActiveButtonInListOrder) {
    // A and B overlap between x = 0 and 1; A is listed first; C is not listed at all.
    eng::GameObject* page = make("Page");
    // button() adds to the input list as it goes, so the order of these calls is the list order
    // under test.
    auto* a = button<PointerProbe>("A", {0, 0}, {2, 2}, page);
    auto* b = button<PointerProbe>("B", {1, 0}, {2, 2});
    auto* c = button<PointerProbe>("C", {-3, 3}, {1, 1}, nullptr, false);
    struct Case {
        glm::vec2 world;
        bool pageActive;
        PointerProbe* expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, true, a},       // both hold it: the first in the list
        {{1.5f, 0.f}, true, b},        // only B
        {{0.5f, 0.5f}, false, b},      // A's parent is off: A is not active in the hierarchy
        {{-3.f, 3.f}, true, nullptr},  // C is not a listed button
        {{0.f, 4.f}, true, nullptr},   // nothing there
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "at " << k.world.x << ", " << k.world.y << " page " << k.pageActive);
        // Set in each case, because an earlier one may have left the page off.
        page->setActive(k.pageActive);
        // The probes live through all the cases, so what they heard before is dropped.
        for (PointerProbe* p : {a, b, c}) p->heard.clear();
        const glm::vec2 at = screenOf(k.world);
        eng::scriptedInput()->press(at);
        frames(1);
        // Two pixels are enough to tell the drag and release position from the press, and too few
        // to leave the button.
        eng::scriptedInput()->move(at + glm::vec2(2, 0));
        frames(1);
        eng::scriptedInput()->release(at + glm::vec2(2, 0));
        frames(1);
        // All three probes are checked, so a message that also reached a second button would show.
        // With a null expectation none of them may have heard anything.
        for (PointerProbe* p : {a, b, c}) {
            if (p == k.expected) {
                EXPECT_EQ(p->heard, (std::vector<std::string>{"down", "drag", "up"})) << p->name();
                EXPECT_NEAR(p->last.x, at.x + 2, 0.01f);
                EXPECT_NEAR(p->last.y, at.y, 0.01f);
            } else {
                EXPECT_TRUE(p->heard.empty()) << p->name();
            }
        }
    }
}

TEST_F(PrankMenu, OnlyTheFirstTouchPoints) {
    auto* a = button<PointerProbe>("A", {0, 0});
    // Finger 0 stays down through the tap that follows, which makes finger 1 the second touch.
    eng::scriptedInput()->press(screenOf({2, 3}), 0);  // first finger down on nothing
    frames(1);
    tap(screenOf(a), 1);  // a second finger on A
    EXPECT_TRUE(a->heard.empty());
    eng::scriptedInput()->release(screenOf({2, 3}), 0);
    frames(1);
    // With finger 0 lifted, the same button answers, so the silence before was due to the other
    // finger and not to the button.
    tap(a);
    EXPECT_EQ(a->heard, (std::vector<std::string>{"down", "up"}));
}

TEST_F(PrankMenu, ThePrimaryMouseButtonPointsWithoutTouches) {
    auto* a = button<PointerProbe>("A", {0, 0});
    eng::scriptedInput()->mouseDown(screenOf(a));
    // The first frame delivers the press and the second a drag, though the mouse has not moved: a
    // held pointer drags at each frame. A tap has no frame in between, hence no drag in the test
    // above.
    frames(2);
    eng::scriptedInput()->mouseUp(screenOf(a));
    frames(1);
    EXPECT_EQ(a->heard, (std::vector<std::string>{"down", "drag", "up"}));
    EXPECT_EQ(PrankButton::current.get(), nullptr) << "a release clears the pressed button";
}

// The two trigger buttons with their shared check mark, and a display with its plus and minus.
class TriggerMenu : public PrankMenu {
protected:
    // Builds the trigger menu after the base scene. Types, check mark and display are wired before
    // the one frame at the end, in which the buttons start and read them.
    void SetUp() override {
        PrankMenu::SetUp();
        seconds_ = button<PrankButtonCheckboxGroup>("Seconds", {-1.5f, 2});
        seconds_->buttonType = PrankButtonCheckboxGroup::Type::Seconds;
        touches_ = button<PrankButtonCheckboxGroup>("Touches", {1.5f, 2});
        touches_->buttonType = PrankButtonCheckboxGroup::Type::Touches;
        // The parent of the check mark is the authored choice, so starting it under Seconds makes
        // Seconds the default.
        checker_ = make("Check", &seconds_->gameObject());
        // Both buttons share one mark, and choosing a button moves the mark under it.
        seconds_->checkerTransform = touches_->checkerTransform = checker_;
        // Three places and no maximum give the range 0 to 999 that the bounds test relies on.
        number_ = display("Seconds Number", 3, 10);
        plus_ = button<PrankButtonNumbers>("Plus", {1.5f, -1});
        plus_->buttonType = PrankButtonNumbers::Type::Right;
        minus_ = button<PrankButtonNumbers>("Minus", {-1.5f, -1});
        minus_->buttonType = PrankButtonNumbers::Type::Left;
        plus_->fontNumber = minus_->fontNumber = number_;
        frames(1);
    }
    // The chosen button is read from the scene itself, as the parent of the check mark; a mark
    // without a parent would break this.
    eng::GameObject* checkedButton() { return &checker_->transform().parent()->gameObject(); }

    PrankButtonCheckboxGroup *seconds_, *touches_;
    eng::GameObject* checker_;
    PrankFontNumbers* number_;
    PrankButtonNumbers *plus_, *minus_;
};

TEST_F(TriggerMenu, APressThatSlidesOffOntoAnotherButtonDoesNothing) {
    ASSERT_EQ(Settings::getString(kSecondsOrTouchesKey), "Seconds")
        << "the authored default is applied";
    struct Case {
        eng::Component* pressOn;
        eng::Component* releaseOn;
        std::string key;
        eng::Component* checked;
        int number;
    };
    // The cases run in order on one menu and build on each other: the fourth switches to Touches,
    // so the fifth expects Touches to be kept while plus takes 10 to 11.
    const Case cases[] = {
        {touches_, seconds_, "Seconds", seconds_, 10},
        {plus_, minus_, "Seconds", seconds_, 10},
        {minus_, touches_, "Seconds", seconds_, 10},
        {touches_, touches_, "Touches", touches_, 10},  // a press released where it began acts
        {plus_, plus_, "Touches", touches_, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressOn->name() + " released on " + c.releaseOn->name());
        eng::scriptedInput()->press(screenOf(c.pressOn));
        frames(1);
        eng::scriptedInput()->move(screenOf(c.releaseOn));
        frames(1);
        eng::scriptedInput()->release(screenOf(c.releaseOn));
        // The whole press lasts a few frames, far below the 0.5 s of the first held step, so the
        // 11 comes from the release on the same button.
        frames(2);
        EXPECT_EQ(Settings::getString(kSecondsOrTouchesKey), c.key);
        EXPECT_EQ(checkedButton(), &c.checked->gameObject());
        EXPECT_EQ(number_->number, c.number);
    }
}

TEST_F(TriggerMenu, HoldingPlusStepsEveryHalfSecondAndHalvesTheIntervalEverySecond) {
    // Steps at 0.5 and 1.0 s; every 0.25 s up to 2.0 s; then every 0.125 s.
    eng::scriptedInput()->press(screenOf(plus_));
    frames(1);
    struct Checkpoint {
        double heldFor;
        int steps;
    };
    // The times lie between steps, so a frame more or less does not matter. Up to 1.9 s the steps
    // fall at 0.5, 1.0, 1.25, 1.5 and 1.75, which makes 5; 2.0, 2.125, 2.25 and 2.375 make 9 by
    // 2.45 s.
    const Checkpoint checkpoints[] = {{0.25, 0}, {0.75, 1}, {1.1, 2}, {1.9, 5}, {2.45, 9}};
    const double pressedAt = eng::Time::time();
    for (const Checkpoint& c : checkpoints) {
        // Waits for what is left until the checkpoint, measured from the press, so the rounding of
        // waits to whole frames does not add up.
        seconds(pressedAt + c.heldFor - eng::Time::time());
        EXPECT_EQ(number_->number, 10 + c.steps) << "after " << c.heldFor << " s";
    }
    // Brings the hold past 8 s, while the six halvings to 0.5 / 64 = 0.0078 s are over after 6.
    // The fifth leaves 0.0156 s, still above the limit, so a sixth follows.
    seconds(6);
    EXPECT_FLOAT_EQ(plus_->speedTime, 0.5f / 64)
        << "halving stops once the interval is below 0.01 s";
    eng::scriptedInput()->release(screenOf(plus_));
    frames(2);
    // Read after the release has been handled, so a step made by the release itself would not
    // count against the check.
    const int released = number_->number;
    seconds(1);
    EXPECT_EQ(number_->number, released) << "no steps after the release";
}

TEST_F(TriggerMenu, PlusAndMinusHideAtTheDisplaysBoundsAndDoNotStepPastThem) {
    struct Case {
        int number;
        bool plusShown, minusShown;
        int afterPlus, afterMinus;
    };
    // At 0 minus is hidden and a tap where it stands leaves 0; at 999 the same holds for plus. 998
    // has both buttons, and one step up reaches the bound exactly.
    const Case cases[] = {
        {0, true, false, 1, 0}, {998, true, true, 999, 997}, {999, false, true, 999, 998}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Both buttons are tried from the same start, so the number is set again before each tap.
        for (auto [tapped, after] :
             {std::pair{plus_, c.afterPlus}, std::pair{minus_, c.afterMinus}}) {
            number_->number = c.number;
            // The number was written straight into the display, and the buttons need to run before
            // their visibility matches it.
            frames(2);
            EXPECT_EQ(plus_->isShown(), c.plusShown);
            EXPECT_EQ(minus_->isShown(), c.minusShown);
            tap(tapped);
            frames(1);
            EXPECT_EQ(number_->number, after) << tapped->name();
        }
    }
}

TEST_F(TriggerMenu, TheStoredTriggerComesBackAndABadOneIsResetToTheDefault) {
    // Each entry is what to store, then the choice expected after the restart and its warning. The
    // choice is matched with its case, so 'seconds' is refused, and a number is refused as its
    // text '1'.
    const std::pair<std::function<void()>, std::pair<std::string, const char*>> cases[] = {
        {[] { Settings::setString(kSecondsOrTouchesKey, "Touches"); }, {"Touches", nullptr}},
        {[] { Settings::setString(kSecondsOrTouchesKey, "seconds"); },
         {"Seconds", "held 'seconds', not a known choice"}},
        {[] { Settings::setInt(kSecondsOrTouchesKey, 1); },
         {"Seconds", "held '1', not a known choice"}},
    };
    for (const auto& [store, expected] : cases) {
        SCOPED_TRACE(expected.first);
        store();
        // The menu starts again on the same store.
        TearDown();
        // Called by hand in a pair with TearDown, so the test ends with a menu built for gtest's
        // own TearDown. SetUp also renews the button pointers, as the old objects are gone.
        SetUp();
        EXPECT_EQ(Settings::getString(kSecondsOrTouchesKey), expected.first);
        // The buttons are named after the values they store, so one string serves for both the
        // store and the scene.
        EXPECT_EQ(checkedButton()->name(), expected.first);
        if (expected.second)
            EXPECT_EQ(eng::log::count(expected.second), 1);
        else
            EXPECT_FALSE(eng::log::contains("QuorvelPrank:"));
        // The next case starts from an empty store apart from what it stores itself.
        Settings::deleteAll();
    }
}

TEST_F(TriggerMenu, ACanceledTouchLeavesNoButtonHeld) {
    eng::scriptedInput()->press(screenOf(plus_));
    frames(1);
    eng::scriptedInput()->cancel();
    frames(1);
    // Two seconds of holding would have made six steps. An unchanged 10 shows that the cancel
    // neither acts as a release on the button nor leaves it held.
    seconds(2);
    EXPECT_EQ(number_->number, 10);
    EXPECT_EQ(PrankButton::current.get(), nullptr);
}

// The four item groups with their pages, and the page buttons.
class GroupMenu : public PrankMenu {
protected:
    // Separate from SetUp, so a test can store values first: the frame at the end is when the
    // buttons start and restore the choice.
    void build(bool restoringButtonFirst = false) {
        using T = PrankButtonCheckboxGroup::Type;
        checker_ = make("Group Check");
        auto add = [&](const char* name, T t, float x, int pages) {
            auto* g = button<PrankButtonCheckboxGroup>(name, {x, 3});
            g->buttonType = t;
            g->itemsPagesMax = pages;
            g->checkerTransform = checker_;
            // Appends to what is there, so a test that builds a second time must clear the list
            // first.
            groups_.push_back(g);
            return g;
        };
        // Images, the second group, is the one a test stores; it starts first when asked.
        if (restoringButtonFirst) add("Images", T::Images, -0.5f, 3);
        auto* sounds = add("Sounds", T::Sounds, -2, 2);
        // Makes Sounds the default group, in the same way as the trigger menu's check mark. It is
        // set after Sounds exists and before any button has started.
        checker_->transform().setParent(&sounds->transform());
        if (!restoringButtonFirst) add("Images", T::Images, -0.5f, 3);
        add("Animations", T::Animations, 1, 1);
        add("Effects", T::Effects, 2.5f, 4);
        left_ = button<PrankButtonPage>("Page Left", {-2, -4});
        left_->buttonType = PrankButtonPage::Type::Left;
        right_ = button<PrankButtonPage>("Page Right", {2, -4});
        right_->buttonType = PrankButtonPage::Type::Right;
        frames(1);
    }
    // Finds a group by its object's name and gives null for a name that was not built.
    PrankButtonCheckboxGroup* group(const std::string& name) {
        for (auto* g : groups_)
            if (g->name() == name) return g;
        return nullptr;
    }
    std::string checked() { return checker_->transform().parent()->gameObject().name(); }

    eng::GameObject* checker_ = nullptr;
    // Plain pointers to components in the scene; they are of no use once TearDown has run.
    std::vector<PrankButtonCheckboxGroup*> groups_;
    PrankButtonPage *left_ = nullptr, *right_ = nullptr;
};

TEST_F(GroupMenu, PageButtonsStopAtTheBoundsAndTheShownPageIsStoredPerGroup) {
    build();
    EXPECT_EQ(PrankButtonPage::pageMax.get(), 2) << "the default group's pages";
    struct Step {
        eng::Component* tapOn;
        int page;
        bool leftShown, rightShown;
    };
    // Sounds has two pages. Left on page 1 and right on page 2 change nothing, and the button that
    // could go no further is the hidden one.
    const Step steps[] = {{left_, 1, false, true},
                          {right_, 2, true, false},
                          {right_, 2, true, false},
                          {left_, 1, false, true},
                          {right_, 2, true, false}};
    for (const Step& s : steps) {
        tap(s.tapOn);
        frames(1);
        EXPECT_EQ(PrankButtonPage::pageIndex.get(), s.page);
        EXPECT_EQ(Settings::getInt(kItemsPageIndexKey), s.page);
        EXPECT_EQ(left_->isShown(), s.leftShown);
        EXPECT_EQ(right_->isShown(), s.rightShown);
    }
    // Effects has not been shown before, so it opens on page 1, and its 4 pages replace the 2 of
    // Sounds.
    tap(group("Effects"));
    frames(1);
    EXPECT_EQ(Settings::getString(kItemsTypeKey), "Effects");
    EXPECT_EQ(PrankButtonPage::pageIndex.get(), 1);
    EXPECT_EQ(PrankButtonPage::pageMax.get(), 4);
    // Three taps reach page 4 from page 1, and the last two must do nothing.
    for (int i = 0; i < 5; ++i) tap(right_);
    frames(1);
    EXPECT_EQ(PrankButtonPage::pageIndex.get(), 4);
    tap(group("Sounds"));
    frames(1);
    EXPECT_EQ(PrankButtonPage::pageIndex.get(), 2) << "each group keeps the page last shown in it";
    // The stored index follows the group on show: it is 2 again here, after Effects had reached 4.
    EXPECT_EQ(Settings::getInt(kItemsPageIndexKey), 2);
}

TEST_F(GroupMenu, ThePageStripSlidesAtEachFixedStep) {
    build();
    eng::GameObject* strip = make("Strip");
    auto* slide = strip->addComponent<PrankItemsPagePos>();
    // This frame runs while page 1 is shown, so the strip is at rest at x = 0, where the formula
    // below starts.
    frames(1);
    PrankButtonPage::pageIndex = 2;
    const double fixedStep = engine().time().fixedDeltaTime;
    const double before = engine().time().fixedTime;
    frames(7);  // 7 frames of 1/60 s hold 5 fixed steps of 0.02 s
    // The fixed steps are counted from the engine's own clock, so the check does not depend on how
    // frames and steps line up; rounding removes the float error of the division.
    const double steps = std::round((engine().time().fixedTime - before) / fixedStep);
    // Each fixed step closes min(1, step x speed) of the way to page 2 at x = -15.
    const double share = std::min(1.0, fixedStep * slide->speed);
    // After n steps (1 - share)^n of the distance is left. With a share of 0.1, for example, five
    // steps leave 0.59 and the strip stands near -6.1.
    EXPECT_NEAR(strip->transform().localPosition.x, -15 * (1 - std::pow(1 - share, steps)), 1e-3);
    seconds(3);
    EXPECT_NEAR(strip->transform().localPosition.x, -15, 1e-3);
}

TEST_F(GroupMenu, TheLastChoiceAndItsPageAreRestoredAndBadStoredValuesReset) {
    struct Case {
        const char* what;
        std::function<void()> store;
        bool restoringButtonFirst;
        std::string checked;
        int page, pageMax;
        const char* warning;  // null: none
    };
    // Images has 3 pages, so a stored 9 comes back as 3, while text that is no number falls back
    // to 1. An unknown group falls back to Sounds with its 2 pages. Images on page 2 is tried with
    // its button created first and second, since the result must not depend on which button starts
    // first.
    const Case cases[] = {
        {"nothing stored", [] {}, false, "Sounds", 1, 2, nullptr},
        {"Images on page 2",
         [] {
             Settings::setString(kItemsTypeKey, "Images"), Settings::setInt(kItemsPageIndexKey, 2);
         },
         false, "Images", 2, 3, nullptr},
        {"Images on page 2, its button first",
         [] {
             Settings::setString(kItemsTypeKey, "Images"), Settings::setInt(kItemsPageIndexKey, 2);
         },
         true, "Images", 2, 3, nullptr},
        {"a page past the last",
         [] {
             Settings::setString(kItemsTypeKey, "Images"), Settings::setInt(kItemsPageIndexKey, 9);
         },
         false, "Images", 3, 3, "held 9, outside 1..3; clamped to 3"},
        {"a page that is no number",
         [] {
             Settings::setString(kItemsTypeKey, "Images"),
                 Settings::setString(kItemsPageIndexKey, "two");
         },
         false, "Images", 1, 3, "held 'two', not a number; reset to 1"},
        {"an unknown group", [] { Settings::setString(kItemsTypeKey, "Banana"); }, false, "Sounds",
         1, 2, "held 'Banana', not a known choice"},
        {"a group stored as a number", [] { Settings::setInt(kItemsTypeKey, 3); }, false, "Sounds",
         1, 2, "held '3', not a known choice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Cleared after the restart and before the case's own store, so the group starts from
        // exactly what the case describes.
        Settings::deleteAll();
        eng::log::clearCaptured();
        // The old buttons went with the scene, and build() would append to their stale pointers.
        groups_.clear();
        c.store();
        build(c.restoringButtonFirst);
        frames(1);
        EXPECT_EQ(checked(), c.checked);
        // The applied choice is written back, even when nothing or an unknown name was stored.
        EXPECT_EQ(Settings::getString(kItemsTypeKey), c.checked);
        EXPECT_EQ(PrankButtonPage::pageIndex.get(), c.page);
        EXPECT_EQ(PrankButtonPage::pageMax.get(), c.pageMax);
        EXPECT_EQ(Settings::getInt(kItemsPageIndexKey), c.page);
        if (c.warning)
            EXPECT_EQ(eng::log::count(c.warning), 1) << "one warning for the whole group";
        else
            EXPECT_FALSE(eng::log::contains("QuorvelPrank:"));
    }
}

TEST_F(PrankMenu, DuplicateSingletonsAreRemovedAtOnceAndTheFirstStays) {
    // Creates the first input controller through the fixture; the other three singletons are made
    // here, and a frame runs before the copies appear.
    PrankInputController* input = inputController();
    auto* controller = make("Controller")->addComponent<PrankController>();
    auto* labels = make("Labels")->addComponent<Prank>();
    auto* tool = make("Text")->addComponent<PrankTextTool>();
    frames(1);
    eng::GameObject* copies[] = {make("Input 2"), make("Controller 2"), make("Labels 2"),
                                 make("Text 2")};
    copies[0]->addComponent<PrankInputController>();
    copies[1]->addComponent<PrankController>();
    copies[2]->addComponent<Prank>();
    copies[3]->addComponent<PrankTextTool>();
    // No frame runs between adding the copies and these checks, so a removal put off to the next
    // frame would fail.
    for (eng::GameObject* copy : copies) {
        EXPECT_FALSE(copy->activeInHierarchy()) << copy->name() << " is gone before the next frame";
        EXPECT_EQ(engine().find(copy->name()), nullptr) << copy->name();
    }
    // The instances must still be the first objects, not cleared or taken over when the copies
    // went.
    EXPECT_EQ(PrankInputController::instance.get(), input);
    EXPECT_EQ(PrankController::instance.get(), controller);
    EXPECT_EQ(Prank::instance.get(), labels);
    EXPECT_EQ(PrankTextTool::instance.get(), tool);
}

TEST_F(PrankMenu, APageOfItemButtonsIsAddedOnceEach) {
    PrankInputController* input = inputController();
    eng::GameObject* page = make("Items Page");
    // Listed by button() already, so the page's own pass must recognise it and not add it twice.
    auto* first = button<PointerProbe>("Item 1", {0, 0}, {1, 1}, page);  // already listed
    button<PointerProbe>("Item 2", {1, 0}, {1, 1}, page, false);
    // Item 2 was made second under the page, hence child 1; the label sits one level deeper than
    // the page's pass should look.
    eng::GameObject* grandchild = make("Item 2 label", &page->transform().child(1)->gameObject());
    page->addComponent<PrankAddInputController>();
    frames(2);
    ASSERT_EQ(input->buttons.size(), 2u);
    // The entry that was there keeps its place and the new one goes behind it. The order matters,
    // as the first match in the list gets the pointer.
    EXPECT_EQ(input->buttons[0].get(), &first->gameObject());
    EXPECT_EQ(input->buttons[1].get()->name(), "Item 2");
    EXPECT_NE(input->buttons[1].get(), grandchild) << "only direct children";
}

}  // namespace
}  // namespace QuorvelPrank::test
