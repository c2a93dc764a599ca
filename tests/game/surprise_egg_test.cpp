/*
 * Opens the capsule that the split egg leaves and follows the toy out of it. The fixture splits
 * the egg directly, waits for the capsule and its hint, then closes the hint, because an open
 * panel blocks the pinch. The tests open the capsule by a wheel pinch, a long press, a click or a
 * direct call to open(). Opening sets isFinishAnimation right away, while Gift is filled about a
 * second later, so tests that need the toy let time pass first.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_source.h"
#include "game/egg_roster.h"
#include "game/scratch_progress.h"
#include "game/shake_egg.h"
#include "game/surprise_egg.h"
#include "play_scene_fixture.h"

namespace qv::test {
namespace {

class CapsuleTest : public PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        s = makeEggScene();
        frames(1);
        s.progress->Split(false);
        seconds(1);
        // A fatal failure in SetUp keeps the test body from running, so no test works on a capsule
        // that did not appear.
        ASSERT_TRUE(s.capsule->activeSelf());
        ASSERT_TRUE(s.tutorial[3]->activeSelf());
        s.tutorial[3]->setActive(false);  // the player's release closes hint 3
        centre = screenOf(s.capsule->transform().position());
    }
    void pinch() {
        input().mouseMove(centre);
        input().wheel({0, 1});
        frames(1);
    }
    bool popped() { return s.capsuleAnimator->getCurrentAnimatorStateInfo(0).isName("PopUp"); }
    EggScene s;
    glm::vec2 centre;
};

TEST_F(CapsuleTest, PinchOpensItAndTheToyComesOut) {
    pinch();
    frames(1);
    EXPECT_TRUE(s.surprise->isFinishAnimation);
    EXPECT_TRUE(popped());
    EXPECT_EQ(SuppriceEgg::Instance.get(), s.surprise.get());
    seconds(1.0);
    EXPECT_FALSE(s.surprise->Gift);
    // Together with the check before it, this brackets the toy's arrival: absent about 1 s after
    // the pinch, present some 0.15 s later.
    seconds(0.15);
    ASSERT_TRUE(s.surprise->Gift);
    EXPECT_EQ(s.surprise->Gift->name(), "toy_a");
    EXPECT_EQ(s.surprise->Gift->transform().parent(), &s.capsule->transform());
    EXPECT_TRUE(s.downPart);
    seconds(1.7);
    EXPECT_FALSE(s.downPart);
    EXPECT_EQ(s.capsule->transform().localPosition, glm::vec3(0, 0, 0));
    EXPECT_EQ(s.egg->transform().position(), glm::vec3(0, 0, 0));
    // The message for a toy without CP is "CP Not Found", which does not contain this text, so the
    // two outcomes cannot be confused.
    EXPECT_TRUE(eng::log::contains("CP Found"));
    seconds(3);
    EXPECT_LE(camera()->fieldOfView, 30);
}

TEST_F(CapsuleTest, ToyWithoutCPIsTheZoomTarget) {
    s.roster->Skins[0].Giftes = {writeToyTemplate("toy_plain", false)};
    pinch();
    seconds(3);
    EXPECT_TRUE(eng::log::contains("CP Not Found"));
}

TEST_F(CapsuleTest, PinchIsIgnoredInShakeMode) {
    s.capsuleShaker->isShake = true;
    pinch();
    // Longer than the roughly 1.15 s within which a toy appears, so a delayed opening would show
    // too.
    seconds(1.5);
    EXPECT_FALSE(s.surprise->isFinishAnimation);
    EXPECT_FALSE(popped());
    EXPECT_FALSE(s.surprise->Gift);
    s.capsuleShaker->isShake = false;
    pinch();
    EXPECT_TRUE(s.surprise->isFinishAnimation);
}

TEST_F(CapsuleTest, SecondPinchAfterOpeningDoesNothing) {
    pinch();
    seconds(1.2);
    eng::Ref<eng::GameObject> first = s.surprise->Gift;
    pinch();
    seconds(3);
    EXPECT_EQ(s.surprise->Gift, first);
    // Counted by name over the engine's objects, since a stray second toy need not show in Gift.
    int toys = 0;
    for (auto& o : engine().objects()) toys += o->name() == "toy_a";
    EXPECT_EQ(toys, 1);
}

TEST_F(CapsuleTest, PinchIsIgnoredWhileAHintIsOpen) {
    s.tutorial[3]->setActive(true);
    frames(1);
    pinch();
    EXPECT_FALSE(s.surprise->isFinishAnimation);
}

TEST_F(CapsuleTest, LongTapOpensItToo) {
    input().mouseDown(centre);
    seconds(1);
    input().mouseUp(centre);
    frames(1);
    EXPECT_TRUE(s.surprise->isFinishAnimation);
}

TEST_F(CapsuleTest, ToyIsDrawnFromTheChosenSkinsList) {
    s.roster->Skins.push_back(
        {3, nullptr, {writeToyTemplate("toy_b", true), writeToyTemplate("toy_c", true)}});
    eng::Settings::setInt("SkinIndex", 3);
    std::set<std::string> seen;
    // With even, independent draws, the chance that 12 rounds miss one of the two toys is 2 /
    // 4096, about 0.05 percent.
    for (int run = 0; run < 12; ++run) {
        // Opening sets this flag, and an opened capsule ignores a further pinch, so it is cleared
        // before open() is called again.
        s.surprise->isFinishAnimation = false;
        ASSERT_TRUE(s.surprise->open());
        seconds(1.2);
        ASSERT_TRUE(s.surprise->Gift);
        seen.insert(s.surprise->Gift->name());
        eng::destroy(s.surprise->Gift.get());
        frames(1);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"toy_b", "toy_c"}));
}

class DevelopmentClick : public CapsuleTest, public ::testing::WithParamInterface<eng::Platform> {
    void configure(eng::EngineConfig& c) override {
        CapsuleTest::configure(c);
        // Set after the base configure so that the parameter has the last word on the platform.
        c.platform = GetParam();
    }
};

TEST_P(DevelopmentClick, OpensOnlyInTheWindowsDevelopmentEnvironment) {
    s.surprise->Clip = eng::AudioClip::create("pop", std::vector<float>(4800, 0.1f), 1, 48000);
    s.capsule->addComponent<eng::AudioSource>();
    input().mouseDown(centre);
    frames(1);
    input().mouseUp(centre);
    frames(1);
    // The Linux editor is among the parameters to show that being an editor is not enough.
    const bool windowsEditor = GetParam() == eng::Platform::WindowsEditor;
    EXPECT_EQ(s.surprise->isFinishAnimation, windowsEditor);
    EXPECT_EQ(s.capsule->getComponent<eng::AudioSource>()->oneShotCount(), windowsEditor ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Platforms, DevelopmentClick,
                         ::testing::Values(eng::Platform::WindowsEditor, eng::Platform::Android,
                                           eng::Platform::LinuxEditor),
                         [](const auto& info) {
                             return std::string(eng::platformName(info.param));
                         });

}  // namespace
}  // namespace qv::test
