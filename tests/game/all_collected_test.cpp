/*
 * Runs the celebration over simulated frames with the album flags written beforehand, and counts
 * the effects that have come on. The flags are set before the component is made, so they are in
 * place when it starts.
 */
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "game/album.h"
#include "game/all_collected.h"
#include "toy_fixture.h"

namespace qv {
namespace {

using eng::Settings;

class Celebration : public test::ToyTest {
protected:
    AllCollected* makeCelebration() {
        auto* object = make("Celebration");
        auto* celebration = object->addComponent<AllCollected>();
        celebration->Sound = clip("celebration", 3);
        for (int i = 0; i < 4; ++i) {
            auto* effect = make("Effect " + std::to_string(i));
            // Switched off first, so an active effect can only have been turned on by the
            // celebration.
            effect->setActive(false);
            celebration->Effects.push_back(effect);
        }
        return celebration;
    }
    static int shown(const AllCollected* c) {
        int n = 0;
        for (auto& e : c->Effects) n += e->activeSelf() ? 1 : 0;
        return n;
    }
    static void collect(int first, int last) {
        for (int n = first; n <= last; ++n) Settings::setInt(album::collectedKey(n), 1);
    }
};

TEST_F(Celebration, EffectsComeOnOneAfterAnotherWhenOneToTwentyFiveAreCollected) {
    collect(1, 25);
    AllCollected* c = makeCelebration();
    frames(1);
    EXPECT_TRUE(c->Effects[0]->activeSelf()) << "the first effect comes at once";
    EXPECT_EQ(c->getComponent<eng::AudioSource>()->oneShotCount(), 1);
    // Only the end of the sequence is pinned: all four effects are on after 6.1 seconds, whatever
    // the steps between them.
    seconds(6.1);
    EXPECT_EQ(shown(c), 4);
}

TEST_F(Celebration, NoCelebrationWithAGapInOneToTwentyFive) {
    struct Case {
        int first, last;
    };
    // The cases lack only toy 25, only toy 1, and the whole range. Case{2, 54} has 53 toys and
    // still must not celebrate.
    for (Case collected : {Case{1, 24}, Case{2, 54}, Case{26, 54}}) {
        SCOPED_TRACE(collected.first);
        Settings::deleteAll();
        collect(collected.first, collected.last);
        AllCollected* c = makeCelebration();
        // Longer than the 6.1 seconds in which a full celebration shows every effect, so a late
        // start would be seen too.
        seconds(7);
        EXPECT_EQ(shown(c), 0);
        // The effects are objects of their own and not children of the celebration, so both are
        // removed before the next round.
        for (auto& e : c->Effects) eng::Engine::current().destroyImmediate(e.get());
        eng::Engine::current().destroyImmediate(&c->gameObject());
    }
}

}  // namespace
}  // namespace qv
