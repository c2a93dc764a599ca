// Sounds that follow the animator state: each listed state loops its clip, other states are
// silent, and a toy that has not woken up yet stays quiet.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/play_sound_with_animation.h"
#include "toy_fixture.h"

namespace qv {
namespace {

// Idle (default) and Dance, switched by the bool "dance"; Jump is reached by "jump".
constexpr const char* kController = R"({
  "parameters": [{"name": "dance", "type": "bool", "default": false},
                 {"name": "jump", "type": "bool", "default": false}],
  "clips": {"Idle": {"name": "Idle", "loop": true, "length": 1, "curves": []},
            "Dance": {"name": "Dance", "loop": true, "length": 1, "curves": []},
            "Jump": {"name": "Jump", "loop": true, "length": 1, "curves": []}},
  "layers": [{"name": "Base", "default": "Idle", "weight": 1,
              "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Dance", "clip": "Dance"},
                         {"name": "Jump", "clip": "Jump"}],
              "transitions": [
                {"from": "Idle", "to": "Dance", "conditions": [{"bool": "dance", "is": true}], "duration": 0},
                {"from": "Dance", "to": "Idle", "conditions": [{"bool": "dance", "is": false}], "duration": 0},
                {"from": "Idle", "to": "Jump", "conditions": [{"bool": "jump", "is": true}], "duration": 0}]}]
})";

// Builds a singing object whose animator runs kController, then steps frames and reads the audio
// source. Jump is left out of the sound table, so it stands for a state without a sound.
class SoundByState : public test::ToyTest {
protected:
    // The animator sits on a child, as on the toys.
    PlaySoundWithAnimation* makeSinger(const std::function<void(eng::GameObject&)>& ready = {}) {
        auto* object = make("Singer");
        // The object stays inactive while it is put together, so the controller, the sound table
        // and whatever ready adds are in place before it is switched on below.
        object->setActive(false);
        std::string error;
        auto controller = eng::AnimatorController::parse(
            kController, [](const std::string& p) { return p; }, error);
        // ASSERT_TRUE needs a void function, so a parse failure is only recorded here, with the
        // parser's message, and the set-up runs on.
        EXPECT_TRUE(controller) << error;
        animator = make("Body", object)->addComponent<eng::Animator>();
        animator->controller = controller;
        auto* singer = object->addComponent<PlaySoundWithAnimation>();
        singer->AnimationSound = {{"Idle", idleClip}, {"Dance", danceClip}};
        // An empty ready counts as false and is skipped; otherwise it can still add components
        // before activation.
        if (ready) ready(*object);
        object->setActive(true);
        return singer;
    }
    // Looks on the singer's own object, not on the child that holds the animator. No test adds a
    // source, so the first one asserts that it exists.
    eng::AudioSource* source(PlaySoundWithAnimation* s) {
        return s->getComponent<eng::AudioSource>();
    }

    std::shared_ptr<eng::AudioClip> idleClip = clip("idle hum", 2),
                                    danceClip = clip("dance tune", 2);
    // Set by makeSinger and null before that, so call it first.
    eng::Animator* animator = nullptr;
};

TEST_F(SoundByState, EachListedStateLoopsItsOwnClip) {
    auto* singer = makeSinger();
    frames(2);
    EXPECT_EQ(singer->Am.get(), animator) << "the animator is found on a child";
    ASSERT_TRUE(source(singer));
    EXPECT_EQ(source(singer)->clip, idleClip);
    EXPECT_TRUE(source(singer)->isPlaying());
    EXPECT_TRUE(source(singer)->loop);

    animator->setBool("dance", true);
    // The transition has duration 0, so no blend delays the switch; two frames leave room for the
    // animator to change state and the sound to follow.
    frames(2);
    EXPECT_EQ(source(singer)->clip, danceClip);
    EXPECT_TRUE(source(singer)->isPlaying());
}

TEST_F(SoundByState, AStateWithoutAnEntryStopsAndClearsTheSound) {
    auto* singer = makeSinger();
    frames(2);
    ASSERT_TRUE(source(singer)->isPlaying());
    // Jump can be entered only from Idle, the default state, so dance must still be false here.
    animator->setBool("jump", true);
    frames(2);
    EXPECT_FALSE(source(singer)->isPlaying());
    EXPECT_FALSE(source(singer)->clip);
}

TEST_F(SoundByState, TheSameStateDoesNotRestartItsClip) {
    auto* singer = makeSinger();
    frames(2);
    seconds(0.5);
    // A clip restarted each frame would stay near 0, while one left alone has played for about 0.5
    // s; the 0.3 bound leaves a margin.
    const float played = source(singer)->time();
    EXPECT_GT(played, 0.3f) << "the clip ran on instead of starting again each frame";
}

TEST_F(SoundByState, AToyStaysSilentUntilItIsTouchEnabled) {
    Items* toy = nullptr;
    // Items goes on through ready, so the toy is already there when the singer becomes active.
    auto* singer = makeSinger([&](eng::GameObject& o) {
        toy = o.addComponent<Items>();
        toy->ItemID = 3;
    });
    frames(2);
    ASSERT_FALSE(toy->isTouchEnable);
    EXPECT_FALSE(source(singer)->isPlaying());
    seconds(2);  // the toy wakes after 1.8 s
    ASSERT_TRUE(toy->isTouchEnable);
    // One more frame lets the singer react even if it was updated before the toy in the frame that
    // set the flag.
    frames(1);
    EXPECT_EQ(source(singer)->clip, idleClip);
    EXPECT_TRUE(source(singer)->isPlaying());
}

}  // namespace
}  // namespace qv
