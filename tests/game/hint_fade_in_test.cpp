// The swipe hint of the shipped play scene follows the tap hint after a pause in which the toy
// shows and the game takes input, then fades in and closes on the next release as hints do.
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/gui/canvas.h"
#include "game/hint_fade_in.h"
#include "game/tutorial_gate.h"
#include "shipped_scene.h"

namespace qv::test {
namespace {

class ChainedHint : public SceneFiles {};

TEST_F(ChainedHint, ComesUpAfterAPauseAndFadesIn) {
    eng::Settings::setInt("isFirstLoaded", 1);
    ASSERT_TRUE(engine().scenes().loadSceneNow("test"));
    frames(2);
    at("Canvas/Tutorial1")->setActive(false);
    frames(1);
    eng::GameObject* hint = at("Canvas/Tutorial4 Swipe");
    ASSERT_TRUE(hint && hint->getComponent<HintFadeIn>());
    auto* dim = hint->getComponent<eng::Image>();
    const float authored = dim->color.a;
    ASSERT_GT(authored, 0);

    hint->setActive(true);
    frames(2);
    EXPECT_EQ(dim->color.a, 0);
    EXPECT_FALSE(dim->raycastTarget);
    EXPECT_FALSE(at("Canvas/Tutorial4 Swipe/Picture")->activeSelf());
    EXPECT_FALSE(TutorialGate::panelOpen()) << "the game takes input while the toy shows";
    click(onScreen("Canvas/Tutorial4 Swipe"));
    EXPECT_TRUE(hint->activeSelf()) << "a release cannot close a hint that is not up yet";

    seconds(hint->getComponent<HintFadeIn>()->Delay + 0.1);
    EXPECT_TRUE(at("Canvas/Tutorial4 Swipe/Picture")->activeSelf());
    EXPECT_TRUE(TutorialGate::panelOpen());
    EXPECT_GT(dim->color.a, 0);
    EXPECT_LT(dim->color.a, authored);
    seconds(0.5);
    EXPECT_FLOAT_EQ(dim->color.a, authored);

    click(onScreen("Canvas/Tutorial4 Swipe"));
    frames(1);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FLOAT_EQ(dim->color.a, authored);
    EXPECT_TRUE(dim->raycastTarget);
}

}  // namespace
}  // namespace qv::test
