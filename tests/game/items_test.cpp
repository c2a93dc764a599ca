/*
 * Drives one toy at a time with simulated taps, swipes and seconds, and checks its flight,
 * animation counter, sounds, saved album keys and hints. A typical test builds the toy with
 * makeToy, sometimes adjusting it in a callback, lets wake() pass its start-up delay, sends input
 * and then waits for timers before checking. Some state lives outside the toy: the saved settings,
 * the static flags ScretchProgress::b4 and RotateEgg::isRotation, and the shared music player.
 * Tests therefore set saved keys before a toy is created when newness matters, and put the
 * rotation flag back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "game/album.h"
#include "game/items.h"
#include "game/play_background_sound.h"
#include "game/rotate_egg.h"
#include "game/scratch_progress.h"
#include "toy_fixture.h"

namespace qv {
namespace {

using eng::Settings;

constexpr glm::vec2 kMiddle{540, 960};

class ToyItems : public test::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        controller_ = makeController();
        // Hint 4 shown already, unless a test is about it.
        ScretchProgress::b4 = true;
        frames(1);
    }
    // Past the toy's wake-up and its first sound.
    void wake() { seconds(2); }
    // Starts at 800, above the bottom quarter, and travels 200 pixels; a drag of 120 pixels is
    // still a tap.
    void throwUp() { swipe({540, 800}, {540, 1000}); }

    ScretchProgress* controller_ = nullptr;
};

TEST_F(ToyItems, NewToyIsCollectedAtOnceAndOpensItsAlbumPageAfterTheThrow) {
    Items* toy = makeToy(9);
    EXPECT_EQ(Settings::getInt(album::collectedKey(9), 0), 1) << "collected as soon as it exists";
    // No key was saved before the toy appeared, so it counts as new, and this flag is what makes
    // the throw end on an album page.
    EXPECT_TRUE(toy->isOpenCollectedItem);
    EXPECT_FALSE(toy->isTouchEnable);
    wake();
    ASSERT_TRUE(toy->isTouchEnable);
    const float startY = toy->transform().position().y;
    throwUp();
    seconds(1);
    ASSERT_TRUE(toy) << "still flying";
    EXPECT_GT(toy->transform().position().y, startY + 10) << "it flies up first";
    EXPECT_EQ(sceneName(), "test");
    // The page load replaces the scene that owns the toy, so from here on only the settings and
    // the scene name are read. Toy 9 falls on the page for 7 to 12.
    seconds(3);
    EXPECT_EQ(Settings::getInt(album::kCurrentKey, 0), 9);
    EXPECT_EQ(sceneName(), "Human 7 - 12");
}

TEST_F(ToyItems, OldToyOnlyBringsHintFiveAndStays) {
    // Must be saved before makeToy, because the toy decides at its start whether it is new. The
    // marker gets 3 so that a wrong write of 9 would show.
    Settings::setInt(album::collectedKey(9), 1);
    Settings::setInt(album::kCurrentKey, 3);
    Items* toy = makeToy(9);
    EXPECT_FALSE(toy->isOpenCollectedItem);
    wake();
    throwUp();
    // As long as the new toy above takes to reach its page, so staying in the scene means
    // something.
    seconds(4);
    EXPECT_EQ(sceneName(), "test");
    EXPECT_EQ(Settings::getInt(album::kCurrentKey, 0), 3) << "the marker stays on the last new toy";
    EXPECT_TRUE(controller_->Tutorial5->activeSelf());
}

// The bottom quarter of a 1920-pixel-high screen ends at 480.
TEST_F(ToyItems, OnlyPressesAboveTheBottomQuarterCanThrow) {
    struct Case {
        float startY;
        bool throws;
    };
    // 480 and 481 pin the edge: 1920 / 4 = 480 is still too low, one pixel higher throws. Each
    // drag covers 400 pixels, so only the starting height decides.
    for (Case c : {Case{100, false}, Case{480, false}, Case{481, true}, Case{900, true}}) {
        SCOPED_TRACE(c.startY);
        // The first case saves toy 30 as collected, so the later, thrown toys are old ones and do
        // not leave for the album.
        Items* toy = makeToy(30);
        wake();
        const glm::vec3 before = toy->transform().position();
        const int animationBefore = toy->CurrentAnimation;
        swipe({540, c.startY}, {540, c.startY + 400});
        seconds(1);
        EXPECT_NE(toy->CurrentAnimation, animationBefore) << "every press counts as a tap";
        EXPECT_EQ(toy->transform().position() != before, c.throws);
        eng::Engine::current().destroyImmediate(&toy->gameObject());
    }
}

TEST_F(ToyItems, AShortDragOnlyTaps) {
    Items* toy = makeToy(30);
    wake();
    const glm::vec3 before = toy->transform().position();
    // Starts well above the bottom quarter, so the 120 pixels of travel are the only reason that
    // nothing flies.
    swipe({540, 900}, {540, 1020});
    seconds(4);
    EXPECT_EQ(toy->transform().position(), before);
    EXPECT_EQ(toy->CurrentAnimation, 1);
}

// The toy is thrown once: a second swipe while it flies starts no second flight.
TEST_F(ToyItems, ASecondSwipeWhileTheToyFliesDoesNotThrowItAgain) {
    Items* toy = makeToy(30, [&](Items& t) {
        t.Clips.clear();  // taps play nothing, so every one-shot is a throw
        // Five seconds outlast the 0.7 seconds up to the check, so the first throw's sound is
        // still counted and a second throw would make two.
        t.ThrowSound = clip("throw", 5);
    });
    Settings::setInt(album::collectedKey(30), 1);  // already collected: it stays in the scene
    // The toy was created as new and had already set this flag; saving the key alone would not
    // stop the throw from opening the album.
    toy->isOpenCollectedItem = false;
    wake();
    throwUp();
    seconds(0.5);
    throwUp();
    seconds(0.2);
    EXPECT_EQ(toy->getComponent<eng::AudioSource>()->oneShotCount(), 1) << "thrown twice";
}

// A toy with an animator steps it on with the trigger "PlayNext" on each tap.
TEST_F(ToyItems, TapFiresTheAnimatorsPlayNext) {
    Items* toy = makeToy(30, [&](Items& t) {
        std::string error;
        auto controller = eng::AnimatorController::parse(
            R"({"parameters": [{"name": "PlayNext", "type": "trigger"}],
                "layers": [{"name": "Base", "default": "Idle", "states": [{"name": "Idle"}, {"name": "Wave"}],
                            "transitions": [{"from": "Idle", "to": "Wave", "conditions": [{"trigger": "PlayNext"}]}]}]})",
            [](const std::string& p) { return p; }, error);
        // A failed assert leaves only this lambda, so the test body would go on with a toy that
        // has no animator.
        ASSERT_TRUE(controller) << error;
        t.gameObject().addComponent<eng::Animator>()->controller = controller;
    });
    wake();
    auto* animator = toy->getComponent<eng::Animator>();
    EXPECT_TRUE(animator->getCurrentAnimatorStateInfo(0).isName("Idle"));
    tap(kMiddle);
    seconds(0.5);
    EXPECT_TRUE(animator->getCurrentAnimatorStateInfo(0).isName("Wave"));
}

TEST_F(ToyItems, TapsInsideTheDebounceAdvanceOnce) {
    struct Case {
        double gap;
        int advances;
    };
    // The debounce ends somewhere between 0.3 and 0.5 seconds: a gap of 0.3 still merges both taps
    // into one advance, 0.5 gives two.
    for (Case c : {Case{0.1, 1}, Case{0.3, 1}, Case{0.5, 2}}) {
        SCOPED_TRACE(c.gap);
        Items* toy = makeToy(12);
        wake();
        tap(kMiddle);
        seconds(c.gap);
        tap(kMiddle);
        seconds(1);
        EXPECT_EQ(toy->CurrentAnimation, c.advances);
        eng::Engine::current().destroyImmediate(&toy->gameObject());
    }
}

TEST_F(ToyItems, AnimationsRunInTurnAndWrapAround) {
    Items* toy = makeToy(12);
    wake();
    auto* animation = toy->getComponent<eng::Animation>();
    // The counter moves before the clip plays, so the first tap skips Idle: 1 Dance, 2 Jump, 0
    // Idle, then 1 Dance again.
    for (const char* expected : {"Dance", "Jump", "Idle", "Dance"}) {
        tap(kMiddle);
        seconds(0.5);
        EXPECT_TRUE(animation->isPlaying(expected)) << expected;
    }
    EXPECT_EQ(toy->CurrentAnimation, 1);
}

TEST_F(ToyItems, ClickSoundAlternatesWithTheToysOwnSound) {
    Items* toy = makeToy(12, [&](Items& t) { t.ClickSound = clip("click", 0.1f); });
    wake();
    auto* source = toy->getComponent<eng::AudioSource>();
    for (bool flipAfter : {true, false, true, false}) {
        tap(kMiddle);
        // The click lasts 0.1 seconds yet is still counted 0.42 seconds after the tap, so sounds
        // start with a delay and a longer wait could miss it.
        seconds(0.42);
        EXPECT_EQ(toy->isFlipSound, flipAfter);
        EXPECT_EQ(source->oneShotCount(), 1) << "one sound per tap";
        // Lets the sound run out, so that the next tap's count starts from zero again.
        seconds(1);
    }
}

TEST_F(ToyItems, TapsChangeNothingWhileARotateButtonIsHeld) {
    for (bool held : {true, false}) {
        SCOPED_TRACE(held);
        Items* toy = makeToy(12, [&](Items& t) { t.ClickSound = clip("click", 0.1f); });
        wake();
        RotateEgg::isRotation = held;
        tap(kMiddle);
        seconds(0.42);
        auto* source = toy->getComponent<eng::AudioSource>();
        EXPECT_EQ(toy->CurrentAnimation, held ? 0 : 1);
        EXPECT_EQ(source->oneShotCount(), held ? 0 : 1);
        // The flag is static and outlives this toy; left set, it would silence the taps of later
        // toys.
        RotateEgg::isRotation = false;
        eng::Engine::current().destroyImmediate(&toy->gameObject());
    }
}

TEST_F(ToyItems, NothingReactsBeforeTheToyWakesUp) {
    Items* toy = makeToy(12);
    seconds(1);
    tap(kMiddle);
    seconds(0.5);
    EXPECT_EQ(toy->CurrentAnimation, 0);
    EXPECT_FALSE(toy->getComponent<eng::Animation>()->enabled()) << "it stands still at first";
    seconds(1);
    EXPECT_TRUE(toy->getComponent<eng::Animation>()->enabled());
}

TEST_F(ToyItems, OpenHintIgnoresTapsAndTheFirstReleaseClosesIt) {
    Items* toy = makeToy(12);
    wake();
    controller_->Tutorial4->setActive(true);
    frames(1);
    // With no hint open the next tap would be an ordinary one, so the checks after it would prove
    // nothing.
    ASSERT_TRUE(TutorialGate::panelOpen());
    tap(kMiddle);
    seconds(0.5);
    EXPECT_EQ(toy->CurrentAnimation, 0) << "the tap only closed the hint";
    EXPECT_FALSE(controller_->Tutorial4->activeSelf());
    EXPECT_FALSE(TutorialGate::panelOpen());
    tap(kMiddle);
    seconds(0.5);
    EXPECT_EQ(toy->CurrentAnimation, 1);
}

TEST_F(ToyItems, HintFourComesThreeSecondsAfterTheToyOncePerRun) {
    ScretchProgress::b4 = false;
    makeToy(12);
    // 2.9 seconds and then 0.2 more bracket the three-second mark from both sides.
    seconds(2.9);
    EXPECT_TRUE(eng::log::contains("Start T"));
    EXPECT_FALSE(controller_->Tutorial4->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(controller_->Tutorial4->activeSelf());
    controller_->Tutorial4->setActive(false);
    // A toy with another number, so the missing hint shows that the flag holds for the whole run
    // and not for one toy.
    makeToy(13);
    seconds(3.5);
    EXPECT_FALSE(controller_->Tutorial4->activeSelf());
}

TEST_F(ToyItems, ALoopingToyBorrowsTheMusicAndGivesItBack) {
    auto* player = make("Music");
    // Inactive until Clips is filled, so the player starts with its list in place. One entry
    // leaves its pick no choice.
    player->setActive(false);
    auto music = clip("music", 30);
    player->addComponent<PlayBackgroundSound>()->Clips = {{music, 0.5f}};
    player->setActive(true);
    frames(2);
    eng::AudioSource& source = PlayBackgroundSound::Instance->source();
    ASSERT_EQ(source.clip, music);
    auto loop = clip("toy loop", 2);
    Items* toy = makeToy(12, [&](Items& t) {
        t.PlaySoundLoop = true;
        t.Clips = {loop};
    });
    wake();
    EXPECT_EQ(source.clip, loop);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(toy->TemClip, music);
    tap(kMiddle);
    seconds(0.5);
    EXPECT_EQ(toy->getComponent<eng::AudioSource>()->oneShotCount(), 0)
        << "a looping toy never sounds on taps";
    // Switching the toy off is what hands the player back the clip kept in TemClip.
    toy->gameObject().setActive(false);
    EXPECT_EQ(source.clip, music);
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
}  // namespace qv
