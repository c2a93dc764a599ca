/*
 * Follows the eggs through a whole cycle by way of the settings: each slot has an assigned skin
 * id, each skin id has an opened flag, and SkinIndex carries the tapped egg into the play scene.
 * LoadSurpriseEgg shuffles the assignment and dresses the play scene's shell, EggSelection dresses
 * a home slot and handles its tap, and CheckAllScriptGone starts a new cycle once no egg is left.
 * The scenes are registered empty, so each test loads one, adds its objects and then runs a frame
 * to let them start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "game/all_eggs_gone.h"
#include "game/egg_roster.h"
#include "support/engine_fixture.h"

namespace qv {
namespace {

using eng::Settings;

class EggRoster : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each id gets a texture object of its own, so comparing pointers tells which skin is
        // worn.
        for (int id = 0; id < roster::kEggCount; ++id)
            skins_.push_back(std::make_shared<eng::Texture>(2, 2));
        authored_ = std::make_shared<eng::Texture>(2, 2);
        for (const char* name : {"PrePostAd", "home", "test"})
            engine().scenes().registerBuilder(name, [](eng::Engine&) {});
        // The order matters: "PrePostAd" is scene zero, where a new cycle has to begin.
        engine().scenes().setBuildList({"PrePostAd", "home", "test"});
    }

    std::vector<int> assignment() const {
        std::vector<int> out;
        // -1 stands for a slot without a stored assignment, since 0 is a real skin id.
        for (int slot = 0; slot < roster::kEggCount; ++slot)
            out.push_back(Settings::getInt(roster::assignmentKey(slot), -1));
        return out;
    }

    LoadSurpriseEgg* makeRoster() {
        auto* roster = make("Roster")->addComponent<LoadSurpriseEgg>();
        for (int id = 0; id < roster::kEggCount; ++id)
            roster->Skins.push_back({id, skins_[id], {}});
        return roster;
    }

    // An egg slot with a shell renderer on the egg and one on a child, both in the authored look.
    EggSelection* makeSlot(int number, LoadSurpriseEgg* roster) {
        auto* egg = make("Egg " + std::to_string(number));
        auto* shell = make("Shell", egg);
        for (auto* object : {egg, shell}) {
            auto* renderer = object->addComponent<eng::MeshRenderer>();
            // Each renderer has its own material, so dressing the egg cannot change the child's
            // look through a shared one.
            renderer->materials.push_back(std::make_shared<eng::Material>());
            renderer->materials[0]->setMainTexture(authored_);
        }
        auto* slot = egg->addComponent<EggSelection>();
        // Starts as the slot's number; once an assigned skin is found it holds the skin's id
        // instead. Code that reads it later must not take it for the slot.
        slot->index_ = number;
        slot->LSE = roster;
        return slot;
    }

    static std::shared_ptr<eng::Texture> look(EggSelection* slot) {
        return slot->gameObject().getComponent<eng::MeshRenderer>()->materials[0]->mainTexture();
    }
    static std::shared_ptr<eng::Texture> childLook(EggSelection* slot) {
        return slot->transform()
            .child(0)
            ->gameObject()
            .getComponent<eng::MeshRenderer>()
            ->materials[0]
            ->mainTexture();
    }

    std::vector<std::shared_ptr<eng::Texture>> skins_;
    std::shared_ptr<eng::Texture> authored_;
};

TEST_F(EggRoster, ShuffleIsAPermutationOfAllSkinsWithEveryFlagCleared) {
    for (uint64_t seed : {1u, 2u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        engine().random().seed(seed);
        // All flags start at 1, so the zeros checked below must come from the reload.
        for (int i = 0; i < roster::kEggCount; ++i) Settings::setInt(roster::openedKey(i), 1);
        LoadSurpriseEgg::ReloadAllEggs();
        std::vector<int> got = assignment();
        std::vector<int> sorted = got;
        // Sorted, the assignment must read 0 to 24, which means that each id appears exactly once.
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> expected(roster::kEggCount);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(sorted, expected);
        EXPECT_NE(got, expected) << "the skins were not shuffled";
        // The -1 default tells a flag written as 0 from one that was merely deleted.
        for (int i = 0; i < roster::kEggCount; ++i)
            EXPECT_EQ(Settings::getInt(roster::openedKey(i), -1), 0) << i;
    }
}

TEST_F(EggRoster, ShuffleReachesEverySkinInEverySlot) {
    // Each skin lands in each slot about 1/25 of the time; a biased draw (an inclusive upper
    // bound, a fixed first pick) leaves cells empty or far off.
    std::vector<std::vector<int>> counts(roster::kEggCount, std::vector<int>(roster::kEggCount, 0));
    const int runs = 1000;
    for (int run = 0; run < runs; ++run) {
        LoadSurpriseEgg::ReloadAllEggs();
        std::vector<int> got = assignment();
        // Rows are slots and columns are skins, so each run adds one to a single cell in every
        // row.
        for (int slot = 0; slot < roster::kEggCount; ++slot) ++counts[slot][got[slot]];
    }
    for (int slot = 0; slot < roster::kEggCount; ++slot)
        for (int id = 0; id < roster::kEggCount; ++id) {
            // With 1000 runs and 25 skins a cell expects 40 hits with a spread of about 6. The
            // limits of 15 and 75 lie at least four spreads away, wide enough for chance but not
            // for a biased draw.
            EXPECT_GT(counts[slot][id], 15) << "slot " << slot << " skin " << id;
            EXPECT_LT(counts[slot][id], 75) << "slot " << slot << " skin " << id;
        }
}

TEST_F(EggRoster, FirstStartShufflesOnceAndLaterStartsKeepTheAssignment) {
    engine().scenes().loadSceneNow("home");
    makeRoster();
    frames(1);
    EXPECT_EQ(Settings::getInt("isFirstLoaded", 0), 1);
    std::vector<int> first = assignment();
    // No -1 is left, so every slot got a skin.
    EXPECT_EQ(std::count(first.begin(), first.end(), -1), 0);

    // Another seed would make a second shuffle come out differently, so an unchanged assignment
    // shows that none took place.
    engine().random().seed(777);
    engine().scenes().loadSceneNow("home");
    makeRoster();
    frames(1);
    EXPECT_EQ(assignment(), first);
}

TEST_F(EggRoster, HomeSlotsShowEverySkinOnTheVeryFirstVisitWhateverStartsFirst) {
    engine().scenes().loadSceneNow("home");
    // The slots are made (and so start) before the roster.
    auto* roster = make("Roster")->addComponent<LoadSurpriseEgg>();
    std::vector<EggSelection*> slots;
    for (int n = 0; n < roster::kEggCount; ++n) slots.push_back(makeSlot(n, roster));
    // Switched off, so the slots cannot lean on the roster having started. This test stores no
    // assignment either, so the skins checked below have to be dealt out within the coming frame.
    roster->setEnabled(false);
    for (int id = 0; id < roster::kEggCount; ++id) roster->Skins.push_back({id, skins_[id], {}});
    frames(1);
    std::vector<int> ids;
    for (int n = 0; n < roster::kEggCount; ++n) {
        // index_ now holds the skin id, so the look is compared with that id and not with n.
        EXPECT_EQ(look(slots[n]), skins_[slots[n]->index_]) << n;
        EXPECT_EQ(childLook(slots[n]), skins_[slots[n]->index_]) << n;
        ids.push_back(slots[n]->index_);
    }
    // Gathered in slot order, the ids must match what was stored, so the look on screen and the
    // saved assignment cannot drift apart.
    EXPECT_EQ(ids, assignment());
    EXPECT_EQ(LoadSurpriseEgg::Instance.get(), nullptr)
        << "the home roster is not the play scene's";
}

TEST_F(EggRoster, SlotWearsItsAssignedSkinAndTakesItsId) {
    // Marks the first start as done; otherwise the roster would shuffle and overwrite the
    // assignment written next.
    Settings::setInt("isFirstLoaded", 1);
    // Slot and skin get different numbers, so code that mixes up the two fails in the checks
    // below.
    Settings::setInt(roster::assignmentKey(3), 17);
    engine().scenes().loadSceneNow("home");
    auto* slot = makeSlot(3, makeRoster());
    frames(1);
    EXPECT_EQ(slot->index_, 17);
    EXPECT_EQ(look(slot), skins_[17]);
    EXPECT_EQ(childLook(slot), skins_[17]);

    slot->onMouseUpAsButton();
    EXPECT_EQ(Settings::getInt("SkinIndex", -1), 17);
    EXPECT_EQ(Settings::getInt(roster::openedKey(17), 0), 1);
    EXPECT_EQ(Settings::getInt(roster::openedKey(3), 0), 0) << "the flag is keyed by skin id";
}

TEST_F(EggRoster, SlotWithoutAnAssignmentKeepsItsAuthoredLookAndNumber) {
    Settings::setInt("isFirstLoaded", 1);
    engine().scenes().loadSceneNow("home");
    auto* slot = makeSlot(7, makeRoster());
    frames(1);
    EXPECT_EQ(slot->index_, 7);
    EXPECT_EQ(look(slot), authored_);
    // Without an assignment the slot's own number serves as the skin id, so the tap stores 7 both
    // as the skin to play and in the opened flag's key.
    slot->onMouseUpAsButton();
    EXPECT_EQ(Settings::getInt("SkinIndex", -1), 7);
    EXPECT_EQ(Settings::getInt(roster::openedKey(7), 0), 1);
}

TEST_F(EggRoster, SlotWhoseSkinTheRosterLacksKeepsItsAuthoredLook) {
    Settings::setInt("isFirstLoaded", 1);
    // The roster's ids end at 24, so 40 cannot be found. The slot must then keep its number 2 and
    // not take over the unknown id.
    Settings::setInt(roster::assignmentKey(2), 40);
    engine().scenes().loadSceneNow("home");
    auto* slot = makeSlot(2, makeRoster());
    frames(1);
    EXPECT_EQ(slot->index_, 2);
    EXPECT_EQ(look(slot), authored_);
}

TEST_F(EggRoster, TappedEggLoadsThePlaySceneAndIsGoneFromHomeAfterwards) {
    Settings::setInt("isFirstLoaded", 1);
    Settings::setInt(roster::assignmentKey(5), 9);
    engine().scenes().loadSceneNow("home");
    auto* slot = makeSlot(5, makeRoster());
    frames(1);
    slot->onMouseUpAsButton();
    // The scene change that the tap asks for is checked after a frame has run.
    frames(1);
    EXPECT_EQ(engine().scenes().activeScene().name(), "test");

    // Back home without opening it: the egg no longer stands there.
    engine().scenes().loadSceneNow("home");
    // Rebuilt with the same number, this slot reads skin 9 again, whose opened flag the tap has
    // set.
    auto* again = makeSlot(5, makeRoster());
    // This reference turns empty when its object is destroyed, whereas a plain pointer would
    // dangle and could not be tested.
    eng::Ref<eng::GameObject> egg(&again->gameObject());
    frames(2);
    EXPECT_FALSE(egg);
}

TEST_F(EggRoster, PlaySceneRosterDressesTheShellInThePlayedSkin) {
    Settings::setInt("isFirstLoaded", 1);
    Settings::setInt("SkinIndex", 4);
    engine().scenes().loadSceneNow("test");
    auto* roster = makeRoster();
    for (const char* part : {"Shell1", "Shell2"}) {
        auto* renderer = make(part)->addComponent<eng::MeshRenderer>();
        // The material has no texture yet, so the skin found below must come from the roster.
        renderer->materials.push_back(std::make_shared<eng::Material>());
    }
    // Both parts have to be set before the frame in which the roster starts, as that is when it
    // dresses them.
    roster->obj1 = engine().find("Shell1");
    roster->obj2 = engine().find("Shell2");
    frames(1);
    for (const char* part : {"Shell1", "Shell2"})
        EXPECT_EQ(
            engine().find(part)->getComponent<eng::MeshRenderer>()->materials[0]->mainTexture(),
            skins_[4])
            << part;
    // In the play scene the roster registers itself as the instance, unlike on the home screen,
    // where it stays null.
    EXPECT_EQ(LoadSurpriseEgg::Instance.get(), roster);
}

TEST_F(EggRoster, AllEggsGoneClearsTheFlagsKeepsTheSkinsAndRestartsAtSceneZero) {
    Settings::setInt("isFirstLoaded", 1);
    LoadSurpriseEgg::ReloadAllEggs();
    std::vector<int> skins = assignment();
    // Set after the reload, because the reload clears every flag.
    for (int i = 0; i < roster::kEggCount; ++i) Settings::setInt(roster::openedKey(i), 1);
    engine().scenes().loadSceneNow("home");
    auto* roster = makeRoster();
    std::vector<EggSelection*> slots;
    for (int n = 0; n < roster::kEggCount; ++n) slots.push_back(makeSlot(n, roster));
    auto* checker = make("Checker")->addComponent<CheckAllScriptGone>();
    frames(2);
    EXPECT_EQ(engine().findComponents<EggSelection>(true).size(), 0u) << "every opened egg is gone";

    // Sent by name, so the method must stay reachable under exactly this text; the next test calls
    // it directly.
    checker->gameObject().sendMessage("CheckAllEggsGone");
    frames(1);
    EXPECT_EQ(engine().scenes().activeScene().name(), "PrePostAd");
    // A new cycle resets only the opened flags. The skins keep their slots, so this is not another
    // shuffle.
    EXPECT_EQ(assignment(), skins);
    for (int i = 0; i < roster::kEggCount; ++i)
        EXPECT_EQ(Settings::getInt(roster::openedKey(i), -1), 0) << i;
}

TEST_F(EggRoster, EggsLeftMeanNoNewCycle) {
    LoadSurpriseEgg::ReloadAllEggs();
    Settings::setInt("isFirstLoaded", 1);
    // The flags are keyed by skin id, so the egg that remains is in whichever slot was dealt skin
    // 12, not necessarily in slot 12.
    for (int i = 0; i < roster::kEggCount; ++i)
        Settings::setInt(roster::openedKey(i), i == 12 ? 0 : 1);
    engine().scenes().loadSceneNow("home");
    auto* roster = makeRoster();
    for (int n = 0; n < roster::kEggCount; ++n) makeSlot(n, roster);
    auto* checker = make("Checker")->addComponent<CheckAllScriptGone>();
    frames(2);
    ASSERT_EQ(engine().findComponents<EggSelection>(true).size(), 1u);
    checker->CheckAllEggsGone();
    frames(1);
    EXPECT_EQ(engine().scenes().activeScene().name(), "home");
    // The flag of an opened egg is still 1, so the check neither changed the scene nor reset
    // progress while one egg was left.
    EXPECT_EQ(Settings::getInt(roster::openedKey(0), 0), 1);
}

}  // namespace
}  // namespace qv
