/*
 * Plays keyframed clips on one object and reads the result back from its transform and from
 * isPlaying(). The fixture adds a looping clip that moves x from 0 to 1 in a second and a
 * one-second clip that holds y at 5, so the axis shows which clip is posing the object. Tests
 * start a clip, let simulated time pass and compare the pose, covering fades, wrap modes,
 * stopping, disabling and automatic play.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

// A parse error is reported here with the parser's own reason, and null is still returned to the
// caller.
std::shared_ptr<AnimationClip> clip(const char* json) {
    std::string error;
    auto c = AnimationClip::parse(json, error);
    EXPECT_NE(c, nullptr) << error;
    return c;
}

class AnimClipAnimation : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installAnimation(engine());
        toy = make("Toy");
        anim = toy->addComponent<Animation>();
        // Switched off so that a clip runs from the moment a test starts it.
        anim->playAutomatically = false;
        anim->addClip(clip(R"({ "name": "Walk", "loop": true, "curves": [
            { "property": "position", "keys": [[0, 0, 0, 0], [1, 1, 0, 0]] } ] })"));
        anim->addClip(clip(R"({ "name": "Jump", "curves": [
            { "property": "position", "keys": [[0, 0, 5, 0], [1, 0, 5, 0]] } ] })"));
    }
    GameObject* toy = nullptr;
    Animation* anim = nullptr;
};

// At 0.15 s of a 0.3 s fade both clips count about half, so y is near 2.5, well inside 1 to 4.
// After 0.45 s the fade is over and x has returned to 0, so nothing of the old clip is left in the
// pose.
TEST_F(AnimClipAnimation, CrossFadeEndsInTheNewClip) {
    anim->play("Walk");
    seconds(0.5);
    anim->crossFade("Jump", 0.3f);
    seconds(0.15);
    EXPECT_TRUE(anim->isPlaying("Walk"));
    EXPECT_TRUE(anim->isPlaying("Jump"));
    float midY = toy->transform().localPosition.y;
    EXPECT_GT(midY, 1.f);
    EXPECT_LT(midY, 4.f);
    seconds(0.3);
    EXPECT_FALSE(anim->isPlaying("Walk"));
    EXPECT_TRUE(anim->isPlaying("Jump"));
    EXPECT_NEAR(toy->transform().localPosition.y, 5.f, 1e-4f);
    EXPECT_NEAR(toy->transform().localPosition.x, 0.f, 1e-4f);
}

TEST_F(AnimClipAnimation, OnceClipStopsAtItsEndHoldingTheLastPose) {
    anim->play("Jump");
    seconds(0.9);
    EXPECT_TRUE(anim->isPlaying());
    seconds(0.2);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(toy->transform().localPosition.y, 5.f, 1e-4f);
}

// At 1.25 s Loop has wrapped to 0.25 and PingPong is on its way back at 0.75. ClampForever and
// Once both rest at 1, but just Once stops playing. The cases share one object, so play() has to
// restart a clip that the case before left running.
TEST_F(AnimClipAnimation, WrapModesShapeTime) {
    struct Case {
        WrapMode mode;
        double after;
        float x;
        bool playing;
    };
    for (const Case& c :
         {Case{WrapMode::Loop, 1.25, 0.25f, true}, Case{WrapMode::PingPong, 1.25, 0.75f, true},
          Case{WrapMode::ClampForever, 1.5, 1.f, true}, Case{WrapMode::Once, 1.5, 1.f, false}}) {
        anim->state("Walk")->wrapMode = c.mode;
        anim->play("Walk");
        seconds(c.after);
        EXPECT_NEAR(toy->transform().localPosition.x, c.x, 0.03f) << static_cast<int>(c.mode);
        EXPECT_EQ(anim->isPlaying("Walk"), c.playing) << static_cast<int>(c.mode);
    }
}

TEST_F(AnimClipAnimation, StopAndUnknownNames) {
    anim->play("Walk");
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->play("Fly"));
    EXPECT_TRUE(log::contains("has no clip 'Fly'"));
}

TEST_F(AnimClipAnimation, DisabledAnimationStandsStill) {
    anim->play("Walk");
    seconds(0.3);
    anim->setEnabled(false);
    float x = toy->transform().localPosition.x;
    seconds(0.5);
    EXPECT_FLOAT_EQ(toy->transform().localPosition.x, x);
    EXPECT_TRUE(anim->isPlaying("Walk"));
}

TEST_F(AnimClipAnimation, PlaysTheDefaultClipAutomatically) {
    GameObject* o = make("Other");
    o->setActive(false);
    auto* a = o->addComponent<Animation>();
    // The clip is assigned while the object is inactive, because activation is what starts it.
    a->clip = clip(R"({ "name": "Spin", "loop": true, "curves": [
        { "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 360, 0]] } ] })");
    o->setActive(true);
    EXPECT_TRUE(a->isPlaying("Spin"));
    seconds(0.25);
    EXPECT_NEAR(o->transform().localEulerAngles().y, 90.f, 3.f);
}

}  // namespace
}  // namespace eng::test
