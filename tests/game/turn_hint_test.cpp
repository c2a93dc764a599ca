// The turn hint in the shipped play scene: a child who only rubs what it sees, never touching a
// rotate button, gets the foil off every egg of the shelf; the hint shows after the bar has
// stood still under rubbing, and a press on a rotate button ends it without a turn.
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/render/screen.h"
#include "game/rotate_egg.h"
#include "game/scratch_progress.h"
#include "game/turn_hint.h"
#include "game/tutorial_gate.h"
#include "shipped_scene.h"

namespace qv::test {
namespace {

struct Screen {
    const char* name;
    int width, height;
    float dpi;
};

class TurnHintScene : public SceneFiles, public ::testing::WithParamInterface<Screen> {
protected:
    // Loads the play scene for the egg in `slot` with the first hint closed.
    void playEgg(int slot) {
        eng::Screen::state().width = GetParam().width;
        eng::Screen::state().height = GetParam().height;
        eng::Screen::state().dpi = GetParam().dpi;
        eng::Settings::setInt("isFirstLoaded", 1);
        eng::Settings::setInt("SkinIndex", slot);
        ASSERT_TRUE(engine().scenes().loadSceneNow("test"));
        frames(2);
        ASSERT_TRUE(play("if-object Tutorial1 tap-object Tutorial1\nwait 0.6\n"));
        ASSERT_FALSE(TutorialGate::panelOpen());
        hint = engine().findComponent<TurnHint>();
        ASSERT_NE(hint, nullptr) << "the shipped scene carries the turn hint";
    }
    TurnHint* hint = nullptr;
};

TEST_P(TurnHintScene, RubbingOnlyWhatShowsTakesTheFoilOffEveryEggWithinThirtySeconds) {
    for (int slot = 0; slot < 25; ++slot) {
        SCOPED_TRACE("egg " + std::to_string(slot));
        playEgg(slot);
        if (HasFatalFailure()) return;
        ScretchProgress* progress = ScretchProgress::Instance.get();
        double rubbed = 0;
        bool pressed = false;
        // Rubbing in strokes of a second over each half in turn where it shows (a half turned
        // away from the screen is not rubbed), as a child does.
        for (int stroke = 0; stroke < 200 && rubbed < 40 && !progress->isStopUpdateing; ++stroke) {
            if (play("scrub-component ScratchIt " + std::to_string(stroke % 2) + " 1\n"))
                rubbed += 1;
            else
                frames(1);
            pressed = pressed || RotateEgg::isRotation;
        }
        EXPECT_FALSE(pressed) << "the script never touched a rotate button";
        EXPECT_TRUE(progress->isStopUpdateing) << "the bar stayed at " << progress->UB->value();
        EXPECT_LE(rubbed, 30) << "seconds of rubbing";
        EXPECT_GE(hint->turnsTaken(), 1) << "the back is reached only by turning";
    }
}

TEST_P(TurnHintScene, TheHintWaitsForAStillBarAndAPressOnARotateButtonEndsItWithoutATurn) {
    playEgg(0);
    if (HasFatalFailure()) return;
    // Rubbing the front clean: the bar moves, so no hint yet.
    ASSERT_TRUE(play("scrub-component ScratchIt 0 1\n"));
    EXPECT_FALSE(hint->hinting());
    // Rubbing on until the hint shows.
    for (int i = 0; i < 20 && !hint->hinting(); ++i)
        ASSERT_TRUE(play("scrub-component ScratchIt 0 1\n"));
    ASSERT_TRUE(hint->hinting());
    ASSERT_NE(at("Canvas/Turn Hint/Turn Hand"), nullptr);
    EXPECT_TRUE(at("Canvas/Turn Hint/Turn Hand")->activeInHierarchy());
    holdButton("Canvas/Rotate Left", 0.5);
    frames(2);
    EXPECT_FALSE(hint->hinting());
    EXPECT_FALSE(at("Canvas/Turn Hint/Turn Hand")->activeInHierarchy());
    seconds(5);
    EXPECT_EQ(hint->turnsTaken(), 0) << "the child turned it; the hint does not";
}

INSTANTIATE_TEST_SUITE_P(Screens, TurnHintScene,
                         ::testing::Values(Screen{"Phone", 1080, 1920, 420},
                                           Screen{"SmallPhone", 480, 800, 240}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
