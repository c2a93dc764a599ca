#include <gtest/gtest.h>

#include "game/close_tutorials.h"
#include "game/tutorial_gate.h"
#include "toy_fixture.h"

namespace qv {
namespace {

class Hints : public test::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        builders_["home"] = [] {};
    }
    // A panel with its closer (on a child) and one extra object that shows with it.
    CloseToturials* makeHint(const std::string& name, bool open,
                             const std::function<void(CloseToturials&)>& ready = {}) {
        auto* panel = make(name);
        panel->setActive(false);
        auto* extra = make(name + " arrow");
        extra->setActive(false);
        auto* closer = make(name + " closer", panel)->addComponent<CloseToturials>();
        closer->Objs = {extra};
        if (ready) ready(*closer);
        panel->setActive(open);
        return closer;
    }
    static eng::GameObject& panelOf(CloseToturials* c) {
        return c->transform().parent()->gameObject();
    }
};

TEST_F(Hints, OpenPanelClosesOnTheFirstRelease) {
    CloseToturials* closer = makeHint("Hint", true);
    frames(1);
    EXPECT_EQ(CloseToturials::instance.get(), closer);
    EXPECT_TRUE(TutorialGate::panelOpen()) << "the gameplay test sees it";
    EXPECT_TRUE(closer->Objs[0]->activeSelf()) << "its objects come on with it";
    press({540, 960});
    seconds(0.5);
    EXPECT_TRUE(panelOf(closer).activeSelf()) << "a press alone does not close it";
    release({540, 960});
    EXPECT_FALSE(panelOf(closer).activeSelf());
    EXPECT_FALSE(closer->Objs[0]->activeSelf());
    EXPECT_FALSE(TutorialGate::panelOpen());
    EXPECT_EQ(sceneName(), "test");
}

TEST_F(Hints, ChainOpensTheNextHintWhichWaitsForItsOwnRelease) {
    CloseToturials* second = makeHint("Second", false);
    CloseToturials* first =
        makeHint("First", true, [&](CloseToturials& c) { c.OpenNextObject = &panelOf(second); });
    frames(1);
    tap({540, 960});
    frames(1);
    EXPECT_FALSE(panelOf(first).activeSelf());
    EXPECT_TRUE(panelOf(second).activeSelf());
    EXPECT_TRUE(TutorialGate::panelOpen());
    tap({540, 960});
    EXPECT_FALSE(panelOf(second).activeSelf());
    EXPECT_FALSE(TutorialGate::panelOpen());
}

// The next hint updates after the one that opens it, in the same frame.
TEST_F(Hints, ReopenedPanelIgnoresTheReleaseThatOpenedIt) {
    CloseToturials* first = makeHint("First", true);
    CloseToturials* second = makeHint("Second", true);
    first->OpenNextObject = &panelOf(second);
    frames(1);
    panelOf(second).setActive(false);
    frames(1);
    tap({540, 960});
    EXPECT_FALSE(panelOf(first).activeSelf());
    EXPECT_TRUE(panelOf(second).activeSelf());
}

// The foil comes off under the rubbing finger and opens a hint: lifting that finger leaves the
// hint up for the child to read; the next touch closes it.
TEST_F(Hints, FingerAlreadyDownWhenThePanelOpensDoesNotCloseIt) {
    CloseToturials* closer = makeHint("Hint", false);
    frames(1);
    press({540, 960});
    frames(2);
    panelOf(closer).setActive(true);
    frames(2);
    release({540, 960});
    frames(1);
    EXPECT_TRUE(panelOf(closer).activeSelf()) << "the lift of the finger that was down closed it";
    tap({540, 960});
    EXPECT_FALSE(panelOf(closer).activeSelf());
}

TEST_F(Hints, LastHintCanLeadHome) {
    makeHint("Hint", true, [](CloseToturials& c) { c.isLoadMain = true; });
    frames(1);
    tap({540, 960});
    frames(1);
    EXPECT_EQ(sceneName(), "home");
}

}  // namespace
}  // namespace qv
