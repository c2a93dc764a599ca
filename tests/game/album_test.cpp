/*
 * Checks the album's rules: which page an item id opens, how a collected toy is remembered, and
 * when the celebrated set is complete. The collection tests read and write Settings directly
 * beside the album calls, so the stored key format and values are pinned as well as the answers.
 */
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "game/album.h"
#include "support/engine_fixture.h"

namespace qv {
namespace {

using eng::Settings;

class Album : public eng::test::EngineTest {};

TEST_F(Album, PageTableAtEveryBound) {
    struct Case {
        int itemID;
        const char* page;
    };
    // Both ends of the page ranges are listed. Id 53 is the last to open the final page; 54 and 99
    // give home.
    const Case cases[] = {{1, "Cat 1 - 6"},
                          {6, "Cat 1 - 6"},
                          {7, "Human 7 - 12"},
                          {12, "Human 7 - 12"},
                          {13, "Human 13 - 18"},
                          {18, "Human 13 - 18"},
                          {19, "Human 19 - 24"},
                          {24, "Human 19 - 24"},
                          {25, "Human 25 - 30"},
                          {30, "Human 25 - 30"},
                          {31, "Horse 31 - 36"},
                          {36, "Horse 31 - 36"},
                          {37, "T-Rex 37 - 42"},
                          {42, "T-Rex 37 - 42"},
                          {43, "Diano 43 - 48"},
                          {48, "Diano 43 - 48"},
                          {49, "Cat And Dog 49 - 54"},
                          {53, "Cat And Dog 49 - 54"},
                          {54, "home"},
                          {99, "home"}};
    for (const Case& c : cases) EXPECT_EQ(album::pageFor(c.itemID), c.page) << c.itemID;
}

TEST_F(Album, CollectingWritesTheFlagAndTellsWhetherTheToyWasNew) {
    EXPECT_EQ(album::collectedKey(17), "ItemCollected-17");
    EXPECT_FALSE(album::isCollected(17));
    EXPECT_TRUE(album::collect(17));
    EXPECT_EQ(Settings::getInt("ItemCollected-17", 0), 1);
    EXPECT_FALSE(album::collect(17));
    EXPECT_TRUE(album::isCollected(17));
}

TEST_F(Album, CelebrationNeedsEveryToyFromOneToTwentyFive) {
    for (int missing : {1, 13, 25}) {
        SCOPED_TRACE(missing);
        // Without this, the toy left out now would still be set from the round before: 13 is
        // written while 1 is missing.
        Settings::deleteAll();
        // Filling up to 54 shows that later toys cannot stand in for a missing one.
        for (int n = 1; n <= 54; ++n)
            if (n != missing) Settings::setInt(album::collectedKey(n), 1);
        EXPECT_FALSE(album::celebratedSetComplete());
    }
    Settings::deleteAll();
    for (int n = 1; n <= 25; ++n) Settings::setInt(album::collectedKey(n), 1);
    EXPECT_TRUE(album::celebratedSetComplete()) << "toys above 25 take no part";
    // A stored 0 counts as not collected, so the key's presence is not enough.
    Settings::setInt(album::collectedKey(7), 0);
    EXPECT_FALSE(album::celebratedSetComplete());
}

}  // namespace
}  // namespace qv
