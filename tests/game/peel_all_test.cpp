/*
 * Tests two helpers of the play scene: a developer panel that strips the foil and rewrites the
 * album keys, and a component that gives both foil halves the same texture. The panel is worked by
 * clicks at fixed screen spots, so the same clicks can be repeated without it to show that nothing
 * else reacts.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/screen.h"
#include "game/change_texture.h"
#include "game/peel_all.h"
#include "game/scratch_it.h"
#include "game/scratch_progress.h"
#include "play_scene_fixture.h"

namespace qv::test {
namespace {

class PealAllTest : public PlayScene {
protected:
    // Clicks the developer panel's n-th button (0 at the top); GUI rows run down from the top.
    void clickButton(int n) {
        // Aims at the middle of a row 90 pixels high. Input counts y from the bottom, so on a
        // 1920-pixel-high screen button 2 is at 1920 - 230 = 1690.
        const glm::vec2 at{100, static_cast<float>(eng::Screen::height()) - (50 + 90 * n)};
        input().mouseDown(at);
        frames(1);
        input().mouseUp(at);
        frames(1);
    }
};

TEST_F(PealAllTest, ButtonsTakeTheFoilOffAndClearOrFillTheAlbum) {
    EggScene s = makeEggScene();
    make("Developer")->addComponent<PealAll>();
    frames(1);

    clickButton(2);
    for (int n = 1; n <= 54; ++n)
        EXPECT_EQ(eng::Settings::getInt("ItemCollected-" + std::to_string(n), 0), 1) << n;
    EXPECT_FALSE(eng::Settings::hasKey("ItemCollected-0"));
    EXPECT_FALSE(eng::Settings::hasKey("ItemCollected-55"));

    clickButton(1);
    // Clearing stores zeros instead of deleting keys; the default of -1 tells a stored 0 from a
    // missing key.
    for (int n = 0; n <= 99; ++n)
        EXPECT_EQ(eng::Settings::getInt("ItemCollected-" + std::to_string(n), -1), 0) << n;

    EXPECT_FALSE(s.progress->isStopUpdateing);
    clickButton(0);
    EXPECT_TRUE(s.progress->isStopUpdateing);
    EXPECT_FALSE(s.half1);
}

TEST_F(PealAllTest, WithoutThePanelThereAreNoButtons) {
    EggScene s = makeEggScene();
    frames(1);
    clickButton(0);
    clickButton(2);
    EXPECT_FALSE(s.progress->isStopUpdateing);
    EXPECT_FALSE(eng::Settings::hasKey("ItemCollected-1"));
}

TEST_F(PlayScene, BothFoilHalvesShareOneRandomDesign) {
    std::vector<std::shared_ptr<eng::Texture>> designs;
    for (int i = 0; i < 4; ++i) designs.push_back(solid(4, {uint8_t(i * 60), 0, 0, 255}));
    std::set<eng::Texture*> chosen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Fixed seeds make the twelve draws the same on every run, so the count at the end cannot
        // fail by chance.
        engine().random().seed(seed);
        auto* left = makeQuad("Left", {-2, 0, 0}, 2, nullptr);
        auto* right = makeQuad("Right", {2, 0, 0}, 2, nullptr);
        auto* change = make("Designs")->addComponent<ChangeTexture>();
        change->m1 = left->getComponent<eng::MeshRenderer>();
        change->m2 = right->getComponent<eng::MeshRenderer>();
        change->Textures = designs;
        frames(1);
        auto design = left->getComponent<eng::MeshRenderer>()->materials[0]->mainTexture();
        ASSERT_TRUE(design);
        EXPECT_EQ(right->getComponent<eng::MeshRenderer>()->materials[0]->mainTexture(), design);
        chosen.insert(design.get());
        for (auto* o : {left, right, &change->gameObject()}) eng::destroy(o);
        frames(1);
    }
    EXPECT_GT(chosen.size(), 2u) << "the design is drawn at random";
}

}  // namespace
}  // namespace qv::test
