/*
 * Checks that a reset sets the eggs' opened flags back to 0 but leaves the collected toys and the
 * current one alone. Two ways lead there: a click on the button, and a home scene that holds no
 * eggs. SetUp stores a fully opened shelf and registers a home scene built in code, whose egg
 * count comes from eggsOnHome_ at each load.
 */
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "game/album.h"
#include "game/egg_roster.h"
#include "game/reset_eggs.h"
#include "toy_fixture.h"

namespace qv {
namespace {

using eng::Settings;

class Reset : public test::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        builders_["home"] = [this] {
            ++homeLoads_;
            make("Reset")->addComponent<ResetEggs>();
            for (int i = 0; i < eggsOnHome_; ++i)
                make("Egg " + std::to_string(i))->addComponent<EggSelection>()->index_ = i;
        };
        // Collects toys 1, 4, 7 and so on up to 52; the current toy, 19, is one of them.
        for (int n = 1; n <= 54; n += 3) Settings::setInt(album::collectedKey(n), 1);
        Settings::setInt(album::kCurrentKey, 19);
        for (int i = 0; i < roster::kEggCount; ++i) {
            Settings::setInt(roster::openedKey(i), 1);
            Settings::setInt(roster::assignmentKey(i), i);
        }
    }
    static bool allOpenedFlagsCleared() {
        for (int i = 0; i < roster::kEggCount; ++i)
            if (Settings::getInt(roster::openedKey(i), -1) != 0) return false;
        return true;
    }
    static void expectAlbumKept() {
        for (int n = 1; n <= 54; ++n)
            EXPECT_EQ(Settings::getInt(album::collectedKey(n), 0), (n - 1) % 3 == 0 ? 1 : 0) << n;
        EXPECT_EQ(Settings::getInt(album::kCurrentKey, 0), 19);
    }

    int homeLoads_ = 0;
    int eggsOnHome_ = 0;
};

TEST_F(Reset, ButtonReshufflesTheEggsKeepsTheAlbumAndGoesHome) {
    auto* button = make("Button")->addComponent<ResetEggs>();
    make("Egg")->addComponent<EggSelection>();
    // Eggs here and on the next home leave the click as the only cause of a reset.
    eggsOnHome_ = 1;
    frames(1);
    button->OnClick();
    EXPECT_TRUE(allOpenedFlagsCleared());
    expectAlbumKept();
    frames(1);
    EXPECT_EQ(sceneName(), "home");
}

TEST_F(Reset, HomeWithoutEggsReshufflesAndReloadsItselfOnce) {
    engine().scenes().loadSceneNow("home");
    EXPECT_EQ(homeLoads_, 1);
    eggsOnHome_ = roster::kEggCount;  // the new cycle brings the eggs back
    seconds(0.1);
    EXPECT_EQ(homeLoads_, 1) << "it waits 0.2 s";
    // 0.3 s in total, past the wait.
    seconds(0.2);
    EXPECT_EQ(homeLoads_, 2);
    EXPECT_TRUE(allOpenedFlagsCleared());
    expectAlbumKept();
    seconds(1);
    EXPECT_EQ(homeLoads_, 2) << "eggs are back: no further reset";
}

}  // namespace
}  // namespace qv
