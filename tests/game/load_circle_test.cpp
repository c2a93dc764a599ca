/*
 * Loads an album page with chosen saved keys and checks what its slots show, what they play and
 * where the blink marker lands. Tests save the collected toys and, where needed, the newest one
 * first, because the slots read these settings after the page loads; visit() then loads the page
 * and waits out the slots' delay. The catalogue outlives scene changes, so a second visit builds
 * another one while the first still exists.
 */
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/gui/canvas.h"
#include "game/album.h"
#include "game/items_list.h"
#include "game/load_circle.h"
#include "toy_fixture.h"

namespace qv {
namespace {

using eng::Settings;

// An album page built in code: a catalogue holding the toys 7 to 11 (not 12), six slots for
// 7 to 12 side by side on a canvas, and the blink marker (inactive).
class AlbumSlots : public test::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        // The comma joins both assignments into one statement, so the loop without braces fills
        // both maps for each number.
        for (int n = 7; n <= 11; ++n)
            pictures_[n] = std::make_shared<eng::Texture>(2, 2),
            sounds_[n] = clip("album " + std::to_string(n));
        builders_["Human 7 - 12"] = [this] { buildPage(); };
        // An empty scene to leave for, so that the page is torn down before it is visited again.
        builders_["home"] = [] {};
    }

    void buildPage() {
        auto* catalogue = make("Catalogue")->addComponent<ItemsLest>();
        for (int n = 7; n <= 11; ++n) catalogue->List.push_back({n, pictures_[n], sounds_[n]});
        auto* canvas = make("Canvas");
        canvas->addComponent<eng::Canvas>();
        auto* blink = make("Blink", canvas);
        blink->addComponent<eng::RectTransform>()->sizeDelta = {120, 120};
        blink->addComponent<eng::Image>();
        blink->setActive(false);
        for (int n = 7; n <= 12; ++n) {
            auto* slot = make("Slot " + std::to_string(n), canvas);
            auto* rect = slot->addComponent<eng::RectTransform>();
            // Slots stand 150 apart with toy 9 in the middle: toy 7 at -300, toy 10 at 150, toy 12
            // at 450. No two share a place, so the marker's position tells which slot it chose.
            rect->anchoredPosition = {static_cast<float>(n - 9) * 150, 300};
            slot->addComponent<eng::Image>();
            auto* circle = slot->addComponent<LoadCircle>();
            circle->ItemID = n;
            circle->Blink = blink;
            circle->newItem = markerSound_;
        }
    }

    void visit() {
        engine().scenes().loadSceneNow("Human 7 - 12");
        // Slots are still empty after 0.1 seconds and filled after 0.3.
        seconds(0.3);
    }
    // Looked up by name on each call, because every page load builds new slots and old pointers
    // would dangle.
    LoadCircle* slot(int n) {
        return eng::find("Slot " + std::to_string(n))->getComponent<LoadCircle>();
    }
    eng::Image* picture(int n) {
        return eng::find("Slot " + std::to_string(n))->getComponent<eng::Image>();
    }

    std::map<int, std::shared_ptr<eng::Texture>> pictures_;
    std::map<int, std::shared_ptr<eng::AudioClip>> sounds_;
    // One second long, so it is still counted when visit() returns after 0.3 seconds.
    std::shared_ptr<eng::AudioClip> markerSound_ = clip("marker", 1);
};

TEST_F(AlbumSlots, CollectedToysShowTheirPictureAndPlayTheirSound) {
    Settings::setInt(album::collectedKey(8), 1);
    visit();
    EXPECT_TRUE(slot(8)->isComplete);
    EXPECT_EQ(picture(8)->texture, pictures_[8]);
    EXPECT_EQ(slot(8)->clip, sounds_[8]);
    // No newest toy is saved here, so no marker sound plays and the count of one comes from this
    // click.
    slot(8)->OnClick();
    EXPECT_EQ(slot(8)->Ac->oneShotCount(), 1);
    EXPECT_FALSE(slot(9)->isComplete);
    EXPECT_EQ(picture(9)->texture, nullptr);
    slot(9)->OnClick();
    EXPECT_EQ(slot(9)->Ac->oneShotCount(), 0) << "slots of toys not yet collected are silent";
}

TEST_F(AlbumSlots, SlotWithoutCatalogueEntryStaysEmpty) {
    // Being collected is not enough: toy 12 has a slot and a saved key, but the catalogue ends at
    // 11.
    Settings::setInt(album::collectedKey(12), 1);
    visit();
    EXPECT_FALSE(slot(12)->isComplete);
    EXPECT_EQ(picture(12)->texture, nullptr);
    EXPECT_EQ(slot(12)->clip, nullptr);
}

TEST_F(AlbumSlots, NothingShowsBeforeTheSlotsWait) {
    Settings::setInt(album::collectedKey(8), 1);
    engine().scenes().loadSceneNow("Human 7 - 12");
    seconds(0.1);
    EXPECT_EQ(picture(8)->texture, nullptr);
    seconds(0.2);
    EXPECT_EQ(picture(8)->texture, pictures_[8]);
}

TEST_F(AlbumSlots, BlinkMarkerSitsOnTheNewestToyOnEveryVisit) {
    Settings::setInt(album::collectedKey(10), 1);
    Settings::setInt(album::kCurrentKey, 10);
    // The second round shows that a visit does not use the marker up: the saved number still
    // points to toy 10.
    for (int visitNumber = 1; visitNumber <= 2; ++visitNumber) {
        SCOPED_TRACE(visitNumber);
        visit();
        eng::GameObject* blink = eng::find("Blink");
        ASSERT_TRUE(blink);
        EXPECT_TRUE(blink->activeSelf());
        const glm::vec2 marker = blink->getComponent<eng::RectTransform>()->rect().center();
        const glm::vec2 target =
            eng::find("Slot 10")->getComponent<eng::RectTransform>()->rect().center();
        EXPECT_NEAR(marker.x, target.x, 0.01);
        EXPECT_NEAR(marker.y, target.y, 0.01);
        EXPECT_EQ(slot(10)->Ac->oneShotCount(), 1) << "the marker sound";
        engine().scenes().loadSceneNow("home");
    }
}

TEST_F(AlbumSlots, NoMarkerWithoutANewToyOnThePage) {
    // Toy 40 has no slot among 7 to 12, so no slot claims the marker and it stays inactive.
    Settings::setInt(album::kCurrentKey, 40);
    visit();
    EXPECT_FALSE(eng::find("Blink")->activeSelf());
}

TEST_F(AlbumSlots, OneCatalogueLivesAcrossVisits) {
    visit();
    ItemsLest* first = ItemsLest::Instance.get();
    ASSERT_TRUE(first);
    engine().scenes().loadSceneNow("home");
    EXPECT_EQ(ItemsLest::Instance.get(), first) << "it survives the scene change";
    visit();
    EXPECT_EQ(ItemsLest::Instance.get(), first);
    EXPECT_EQ(engine().findComponents<ItemsLest>(true).size(), 1u)
        << "the page's copy removed itself";
}

}  // namespace
}  // namespace qv
