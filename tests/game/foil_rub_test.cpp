// The foil of the shipped play scene comes off under a child's rubbing on every screen: each
// round rubs both halves where the screen shows them (aimed by component, nothing at the tips)
// and turns the egg a quarter with the left rotate button.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "game/scratch_progress.h"
#include "game/tutorial_gate.h"
#include "shipped_scene.h"

namespace qv::test {
namespace {

struct Screen {
    const char* name;
    int width, height;
};

class FoilRub : public SceneFiles, public ::testing::WithParamInterface<Screen> {};

TEST_P(FoilRub, RubbingBothHalvesAndTurningTakesTheFoilOffWithinThreeRounds) {
    eng::Screen::state().width = GetParam().width;
    eng::Screen::state().height = GetParam().height;
    eng::Settings::setInt("isFirstLoaded", 1);
    ASSERT_TRUE(engine().scenes().loadSceneNow("test"));
    frames(2);
    ASSERT_TRUE(play("tap-object Tutorial1\nwait 0.6\n"));
    ASSERT_FALSE(TutorialGate::panelOpen());
    ScretchProgress* progress = ScretchProgress::Instance.get();
    EXPECT_LT(progress->UB->value(), scratch::kPulseAbove) << "the bar starts low";

    const int round = rubTheFoil(6);
    RecordProperty("rounds", round);
    ASSERT_GT(round, 0) << "six rounds of 5 s per half left the foil at " << progress->UB->value();
    EXPECT_LE(round, 3) << "the foil came off in round " << round << " of rubbing";
}

INSTANTIATE_TEST_SUITE_P(Screens, FoilRub,
                         ::testing::Values(Screen{"Phone", 1080, 1920},
                                           Screen{"SmallPhone", 720, 1280},
                                           Screen{"TabletLandscape", 2048, 1536},
                                           Screen{"TabletPortrait", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
