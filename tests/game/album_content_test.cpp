/*
 * Loads the shipped toy templates, catalogue, album scenes and egg lists and checks that they
 * agree on toys 1 to 54. The toy number ties them together: it forms the template's file name,
 * finds the catalogue entry, marks the album slot and appears in the egg lists. Most tests end by
 * counting logged errors, so content that loads but complains still fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "game/album.h"
#include "game/all_collected.h"
#include "game/items.h"
#include "game/items_list.h"
#include "game/load_circle.h"
#include "game/load_main_scene.h"
#include "game/load_scene.h"
#include "toy_fixture.h"

namespace qv {
namespace {

std::string toyTemplate(int n) {
    char name[32];
    // Two digits with a leading zero: 7 gives templates/toys/toy_07.json, which takes 27 of the 32
    // bytes with its terminator.
    std::snprintf(name, sizeof name, "templates/toys/toy_%02d.json", n);
    return name;
}

// The shipped toys, album catalogue and album scenes, loaded as the game loads them.
class AlbumContent : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::installRuntime(engine(), {});
        // Set before a test loads a scene by name.
        engine().scenes().setBuildList(test::kBuildList);
    }
    int errors() const {
        int n = 0;
        for (const eng::LogLine& line : eng::log::captured())
            n += line.level == eng::LogLevel::Error ? 1 : 0;
        return n;
    }
    // The loaded scene's slots by toy number.
    std::set<int> slotsOf(const std::string& scene) {
        EXPECT_TRUE(engine().scenes().loadSceneNow(scene)) << scene;
        // A set holds each number once, so the comparison is about which toys have slots, not how
        // many slots there are.
        std::set<int> out;
        for (LoadCircle* slot : engine().findComponents<LoadCircle>(true)) {
            EXPECT_TRUE(slot->Blink) << scene << " slot " << slot->ItemID;
            out.insert(slot->ItemID);
        }
        return out;
    }
};

TEST_F(AlbumContent, EveryToyHasATemplateThatLoadsCleanly) {
    for (int n = 1; n <= 54; ++n) {
        SCOPED_TRACE(n);
        eng::GameObject* object = engine().instantiateTemplate(toyTemplate(n));
        ASSERT_TRUE(object);
        Items* toy = object->getComponent<Items>();
        ASSERT_TRUE(toy);
        EXPECT_EQ(toy->ItemID, n);
        EXPECT_FALSE(toy->Clips.empty());
        EXPECT_TRUE(toy->ThrowSound);
        ASSERT_FALSE(toy->AniName.empty()) << "a toy with clip animations must name them";
        auto* animation = object->getComponent<eng::Animation>();
        ASSERT_TRUE(animation);
        // A name without a matching state on the toy's Animation component would have nothing to
        // play.
        for (const std::string& name : toy->AniName) EXPECT_TRUE(animation->state(name)) << name;
        EXPECT_TRUE(object->transform().find("CP")) << "the camera's aim point";
        // Removed before the next toy is made, so the loop keeps one toy alive at a time.
        engine().destroyImmediate(object);
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(AlbumContent, CatalogueHasAPictureAndASoundForEveryToy) {
    eng::GameObject* object = engine().instantiateTemplate("templates/toys/album_catalogue.json");
    ASSERT_TRUE(object);
    auto* catalogue = object->getComponent<ItemsLest>();
    ASSERT_TRUE(catalogue);
    for (int n = 1; n <= 54; ++n) {
        // Looked up by toy number, which starts at 1, not by a position from 0.
        const clsItemsList* entry = catalogue->entry(n);
        ASSERT_TRUE(entry) << n;
        EXPECT_TRUE(entry->ItemTexture) << n;
        EXPECT_TRUE(entry->Clip) << n;
    }
    EXPECT_EQ(errors(), 0);
}

// Toy 54 leads home after its throw, yet its slot is on the last page, as the page's name says.
TEST_F(AlbumContent, EveryToyHasASlotOnItsAlbumPage) {
    std::map<std::string, std::set<int>> expected;
    for (int n = 1; n <= 53; ++n) expected[album::pageFor(n)].insert(n);
    expected["Cat And Dog 49 - 54"].insert(54);
    // 54 toys at six a page make nine pages. If pageFor named the last page differently from the
    // literal above, a tenth entry would appear and stop the test here.
    ASSERT_EQ(expected.size(), 9u);
    for (const auto& [page, numbers] : expected) EXPECT_EQ(slotsOf(page), numbers) << page;
    EXPECT_EQ(errors(), 0);
}

TEST_F(AlbumContent, OverviewLeadsToEveryPageAndHomeAndCarriesTheCelebration) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("Album"));
    std::set<std::string> targets;
    for (LoadScene* button : engine().findComponents<LoadScene>(true))
        targets.insert(button->SceneName);
    for (int n = 1; n <= 53; ++n) EXPECT_TRUE(targets.count(album::pageFor(n))) << n;
    // With every page found above, a count of nine means no LoadScene button leads anywhere else.
    // The way home is a separate component, checked next.
    EXPECT_EQ(targets.size(), 9u);
    EXPECT_EQ(engine().findComponents<LoadMianScene>(true).size(), 1u);
    AllCollected* celebration = engine().findComponent<AllCollected>(true);
    ASSERT_TRUE(celebration);
    EXPECT_FALSE(celebration->Effects.empty());
    // The effects must be inactive in the scene as loaded, so the celebration does not show at
    // once.
    for (auto& effect : celebration->Effects) EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(errors(), 0);
}

TEST_F(AlbumContent, EverySkinHasToysAndEveryToyIsInSomeEgg) {
    std::ifstream file(engine().contentPath("generated/data/egg_toys.json"));
    ASSERT_TRUE(file) << "the content generator's egg toy lists";
    // With exceptions off, bad JSON gives a discarded value, which the next line catches.
    const auto data = nlohmann::json::parse(file, nullptr, false);
    ASSERT_FALSE(data.is_discarded());
    std::set<int> seen;
    ASSERT_EQ(data["skins"].size(), 25u);
    for (const auto& skin : data["skins"]) {
        EXPECT_FALSE(skin["toys"].empty()) << skin["skin"];
        for (int n : skin["toys"]) {
            seen.insert(n);
            std::ifstream templateFile(engine().contentPath(toyTemplate(n)));
            EXPECT_TRUE(templateFile) << toyTemplate(n);
        }
    }
    // A toy listed under several skins counts once, so this needs 54 different numbers across all
    // skins.
    EXPECT_EQ(seen.size(), 54u);
}

}  // namespace
}  // namespace qv
