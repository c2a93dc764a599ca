#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/gtx/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/handheld.h"
#include "engine/anim/mesh_fragmenter.h"
#include "engine/anim/particle_system.h"
#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/runtime.h"
#include "game/egg_roster.h"
#include "game/rotate_egg.h"
#include "game/scratch_it.h"
#include "game/scratch_progress.h"
#include "game/shake_egg.h"
#include "game/surprise_egg.h"
#include "game/tutorial_gate.h"
#include "shipped_scene.h"
#include "support/engine_fixture.h"
#include "support/param_names.h"
#include "support/scripted_mouse.h"

namespace qv::test {
namespace {

// After a burst the egg's shell halves are no longer drawn; the capsule's halves are.
void expectShellBroken(SceneFiles& f) {
    for (const char* half : {"Chocolate Egg/Left", "Chocolate Egg/Right"})
        EXPECT_FALSE(f.at(half)->getComponent<eng::MeshRenderer>()->isActiveAndEnabled())
            << half << " is still drawn after the burst";
    for (const char* half : {"Chocolate Egg/Capsule/Top", "Chocolate Egg/Capsule/Bottom"})
        EXPECT_TRUE(f.at(half)->getComponent<eng::MeshRenderer>()->isActiveAndEnabled()) << half;
}

TEST_F(SceneFiles, HomeAndPlaySceneLoadWithoutErrors) {
    for (const char* scene : {"home", "test"}) {
        SCOPED_TRACE(scene);
        eng::log::clearCaptured();
        ASSERT_TRUE(engine().scenes().loadSceneNow(scene));
        frames(2);
        EXPECT_EQ(errors(), std::vector<std::string>{});
    }
}

TEST_F(SceneFiles, FirstVisitHomeShowsEveryEggInItsSkinAndATapPlaysIt) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
    frames(2);
    auto slots = engine().findComponents<EggSelection>();
    ASSERT_EQ(slots.size(), 25u);
    auto* roster = engine().findComponent<LoadSurpriseEgg>();
    std::vector<int> ids;
    for (EggSelection* slot : slots) {
        ids.push_back(slot->index_);
        const clsEggSkins* skin = roster->skin(slot->index_);
        ASSERT_TRUE(skin);
        EXPECT_EQ(slot->getComponent<eng::MeshRenderer>()->materials[0]->mainTexture(),
                  skin->texture);
    }
    std::sort(ids.begin(), ids.end());
    for (int i = 0; i < 25; ++i) EXPECT_EQ(ids[i], i);

    eng::GameObject* egg = engine().find("Egg 7");
    const int skin = egg->getComponent<EggSelection>()->index_;
    click(onScreen(egg));
    frames(1);
    EXPECT_EQ(engine().scenes().activeScene().name(), "test");
    EXPECT_EQ(eng::Settings::getInt("SkinIndex", -1), skin);
    EXPECT_EQ(eng::Settings::getInt("SkinIndex-" + std::to_string(skin), 0), 1);
}

// The egg's tap asks for the play scene, which activates once its content is ready: frames on
// the real clock go on meanwhile, and a second egg tapped then is no tap for the home screen.
TEST_F(SceneFiles, ASecondEggTappedWhileThePlaySceneLoadsIsNotOpened) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
    frames(2);
    eng::GameObject* first = engine().find("Egg 7");
    eng::GameObject* second = engine().find("Egg 12");
    ASSERT_TRUE(first && second);
    const int firstSkin = first->getComponent<EggSelection>()->index_;
    const int secondSkin = second->getComponent<EggSelection>()->index_;
    const glm::vec2 secondAt = onScreen(second);
    click(onScreen(first));
    ASSERT_TRUE(engine().scenes().activationWaiting()) << "the tap asked for the play scene";
    // Frames that do not wait for the load workers, as on a device.
    auto frameWithoutWaiting = [&] {
        engine().virtualClock()->advance(engine().config().frameStep);
        engine().step();
    };
    input().mouseDown(secondAt);
    frameWithoutWaiting();
    input().mouseUp(secondAt);
    frameWithoutWaiting();
    ASSERT_EQ(engine().scenes().activeScene().name(), "home")
        << "the content was ready before the second tap ended: the tap was not made during the "
           "wait";
    frames(1);
    EXPECT_EQ(engine().scenes().activeScene().name(), "test");
    EXPECT_EQ(eng::Settings::getInt("SkinIndex", -1), firstSkin);
    EXPECT_EQ(eng::Settings::getInt("SkinIndex-" + std::to_string(firstSkin), 0), 1);
    EXPECT_EQ(eng::Settings::getInt("SkinIndex-" + std::to_string(secondSkin), 0), 0)
        << "a second egg was opened";
}

// The whole egg, as a player does it: scrub both foil halves (turning the egg with the rotate
// buttons to reach its back), cut the chocolate egg, pinch the capsule, see the toy come out.
TEST_F(SceneFiles, PlaySceneFromFoilToToy) {
    eng::Settings::setInt("isFirstLoaded", 1);
    eng::Settings::setInt("SkinIndex", 4);
    ASSERT_TRUE(engine().scenes().loadSceneNow("test"));
    frames(2);
    auto* progress = ScretchProgress::Instance.get();
    ASSERT_TRUE(progress);
    eng::GameObject* egg = engine().find("Chocolate Egg");
    EXPECT_EQ(
        at("Chocolate Egg/Left")->getComponent<eng::MeshRenderer>()->materials[0]->mainTexture(),
        LoadSurpriseEgg::Instance->skin(4)->texture);
    EXPECT_TRUE(TutorialGate::panelOpen()) << "hint 1 opens with the scene";
    closeHint();
    seconds(0.5);

    auto* left = at("Chocolate Egg/Foil Left")->getComponent<ScratchIt>();
    auto foil = left->current;
    ASSERT_TRUE(left->tex);
    const std::vector<eng::Color32> authored = left->data;
    // Rubbed as a child does: both halves where they show, turning the egg between rounds.
    rubTheFoil(3);
    ASSERT_TRUE(progress->isStopUpdateing) << "the foil never came off: " << progress->UB->value();
    EXPECT_TRUE(foil->getPixels32() == authored) << "the authored foil was scratched";
    frames(1);
    EXPECT_FALSE(at("Chocolate Egg/Foil Left"));
    closeHint();
    seconds(1.1);
    ASSERT_TRUE(progress->isReadyToSplit);

    const glm::vec2 centre = onScreen(egg);
    drag(centre + glm::vec2(0, 200), centre + glm::vec2(0, -200), 20);
    eng::GameObject* capsule = at("Chocolate Egg/Capsule");
    ASSERT_TRUE(capsule->activeSelf()) << "the swipe did not cut the egg";
    seconds(1);
    closeHint();

    input().mouseMove(onScreen(capsule));
    input().wheel({0, 1});
    frames(2);
    EXPECT_TRUE(SuppriceEgg::Instance->isFinishAnimation);
    seconds(1.2);
    // The toy templates are the toys' own content; without them the capsule says so.
    const bool toysExist = std::filesystem::exists(
        engine().contentPath(LoadSurpriseEgg::Instance->skin(4)->Giftes[0]));
    EXPECT_EQ(static_cast<bool>(SuppriceEgg::Instance->Gift), toysExist);
    EXPECT_EQ(eng::log::contains("SuppriceEgg: cannot create the toy"), !toysExist);
}

// Shake mode with the scene's real bodies and walls: a shake of 3 g knocks (between 120 and
// 350), one of 5 g bursts the ready egg.
TEST_F(SceneFiles, ShakingTheDeviceKnocksAndBurstsTheEggAgainstTheWalls) {
    eng::Settings::setInt("isFirstLoaded", 1);
    ASSERT_TRUE(engine().scenes().loadSceneNow("test"));
    input().setAcceleration({0, -1, 0});
    frames(2);
    closeHint();
    auto* progress = ScretchProgress::Instance.get();
    progress->SkinOff();
    frames(1);
    closeHint();
    seconds(1.1);
    ASSERT_TRUE(progress->isReadyToSplit);

    click(onScreen("Canvas/Shake"));
    eng::GameObject* egg = engine().find("Chocolate Egg");
    ASSERT_TRUE(egg->getComponent<ShakEgg>()->isShake);
    ASSERT_FALSE(egg->getComponent<eng::Rigidbody>()->isKinematic);

    const int buzzes = eng::Handheld::vibrationCount();
    input().setAcceleration({3, -1, 0});
    frames(1);
    input().setAcceleration({0, -1, 0});
    seconds(0.5);
    EXPECT_GT(eng::Handheld::vibrationCount(), buzzes) << "the knock did not sound";
    EXPECT_FALSE(at("Chocolate Egg/Capsule")->activeSelf()) << "a knock below 350 burst the egg";

    seconds(1);
    input().setAcceleration({-5, -1, 0});
    frames(1);
    input().setAcceleration({0, -1, 0});
    seconds(0.5);
    EXPECT_TRUE(at("Chocolate Egg/Capsule")->activeSelf())
        << "the hard knock did not burst the egg";
    auto* burst = engine().find("Shell Burst")->getComponent<eng::MeshFragmenter>();
    EXPECT_TRUE(burst->isExploding());
    expectShellBroken(*this);

    // Opened by the knock: the touches of playing on (closing hints, the capsule) are no taps.
    seconds(3);
    ASSERT_FALSE(burst->isExploding());
    closeHint();
    for (int i = 0; i < 6; ++i) click(onScreen(egg));
    frames(2);
    EXPECT_FALSE(burst->isExploding()) << "six touches after the knock burst the shell again";
}

// The foil comes off while the finger still rubs: the scratch sparkles at the finger and the
// foil's own sparkles stop with it.
TEST_F(SceneFiles, FoilComingOffUnderTheFingerStopsTheSparkles) {
    eng::Settings::setInt("isFirstLoaded", 1);
    ASSERT_TRUE(engine().scenes().loadSceneNow("test"));
    frames(2);
    closeHint();
    seconds(0.5);
    auto* progress = ScretchProgress::Instance.get();
    eng::GameObject* sparkles = engine().find("Scratch Effect");
    ASSERT_TRUE(progress->partical && progress->partical->getComponent<eng::ParticleSystem>());
    EXPECT_TRUE(progress->partical->activeSelf());
    const glm::vec2 centre = onScreen(engine().find("Chocolate Egg"));
    input().mouseDown(centre);
    for (int i = 0; i < 10; ++i) {
        input().mouseMove(centre + glm::vec2(8.f * i, 0));
        frames(1);
    }
    ASSERT_TRUE(sparkles->activeSelf()) << "rubbing shows the scratch sparkles";
    progress->SkinOff();
    for (int i = 0; i < 10; ++i) {
        input().mouseMove(centre + glm::vec2(80 - 8.f * i, 0));
        frames(1);
    }
    EXPECT_FALSE(sparkles->activeSelf())
        << "the scratch sparkles stayed on after the foil came off";
    EXPECT_FALSE(progress->partical->activeSelf()) << "the foil's sparkles stayed on";
    input().mouseUp(centre);
    frames(1);
}

// A second egg in the same run shows no first hint, so no hint closer blocks the rotate buttons'
// touch-down turn: a finger landing on a canvas button turns the egg one step at once.
TEST_F(SceneFiles, TouchDownOnARotateButtonTurnsTheEggAtOnce) {
    eng::Settings::setInt("isFirstLoaded", 1);
    ScretchProgress::b1 = true;
    ASSERT_TRUE(engine().scenes().loadSceneNow("test"));
    frames(2);
    ASSERT_FALSE(TutorialGate::closerExists());
    eng::GameObject* egg = engine().find("Chocolate Egg");
    const glm::quat before = egg->transform().localRotation;
    input().mouseDown(onScreen("Canvas/Rotate Left"));
    frames(1);
    const float step = 60.f / 60;  // the scene's 60 degrees a second, one frame
    const float turned =
        glm::degrees(glm::angle(glm::inverse(before) * egg->transform().localRotation));
    EXPECT_NEAR(turned, step, 1e-3f) << "the touch-down turn did not fire";
    input().mouseUp(onScreen("Canvas/Rotate Left"));
    frames(1);
}

// However often the rotate buttons turned the egg, the cut halves open so that the capsule shows
// between them when the child is asked to pinch it: nothing lies between the camera and it.
class CutAfterTurns : public SceneFiles, public ::testing::WithParamInterface<int> {};

TEST_P(CutAfterTurns, CutHalvesLeaveTheCapsuleInView) {
    eng::Settings::setInt("isFirstLoaded", 1);
    ASSERT_TRUE(engine().scenes().loadSceneNow("test"));
    frames(2);
    closeHint();
    auto* progress = ScretchProgress::Instance.get();
    progress->SkinOff();
    frames(1);
    closeHint();
    for (int turn = 0; turn < GetParam(); ++turn)
        holdButton("Canvas/Rotate Left", 1.5);  // 90 degrees
    seconds(1.1);
    ASSERT_TRUE(progress->isReadyToSplit);
    const glm::vec2 centre = onScreen(engine().find("Chocolate Egg"));
    drag(centre + glm::vec2(0, 200), centre - glm::vec2(0, 200), 20);
    eng::GameObject* capsule = at("Chocolate Egg/Capsule");
    ASSERT_TRUE(capsule->activeSelf()) << "the swipe did not cut the egg";
    seconds(1);

    // The halves get colliders of their own shape, so that a ray finds what is in front.
    for (const char* half : {"Chocolate Egg/Left", "Chocolate Egg/Right"}) {
        eng::GameObject* o = at(half);
        o->addComponent<eng::MeshCollider>()->sharedMesh = o->getComponent<eng::MeshFilter>()->mesh;
    }
    frames(1);
    eng::RaycastHit hit;
    ASSERT_TRUE(
        eng::Physics::raycast(eng::Camera::main()->screenPointToRay(onScreen(capsule)), hit));
    EXPECT_EQ(&hit.collider->gameObject(), capsule)
        << "'" << hit.collider->gameObject().name() << "' hides the capsule";
}

INSTANTIATE_TEST_SUITE_P(QuarterTurns, CutAfterTurns, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) {
                             return "QuarterTurns" + std::to_string(info.param);
                         });

// Six taps burst the egg's own shell: the fragments come from where the egg stands, turned as it
// is turned, and the shell halves are gone, so the capsule shows.
TEST_F(SceneFiles, SixTapsBreakTheEggsOwnShellAndShowTheCapsule) {
    eng::Settings::setInt("isFirstLoaded", 1);
    ASSERT_TRUE(engine().scenes().loadSceneNow("test"));
    frames(2);
    closeHint();
    holdButton("Canvas/Rotate Left", 0.5);
    auto* progress = ScretchProgress::Instance.get();
    progress->SkinOff();
    frames(1);
    closeHint();
    seconds(1.1);
    ASSERT_TRUE(progress->isReadyToSplit);
    eng::GameObject* egg = engine().find("Chocolate Egg");
    for (int i = 0; i < 6; ++i) click(onScreen(egg));
    ASSERT_TRUE(at("Chocolate Egg/Capsule")->activeSelf()) << "six taps did not burst the egg";
    auto* burst = engine().find("Shell Burst")->getComponent<eng::MeshFragmenter>();
    ASSERT_TRUE(burst->isExploding());
    EXPECT_LT(glm::distance(burst->transform().position(), egg->transform().position()), 0.01f);
    EXPECT_GT(std::abs(glm::dot(burst->transform().rotation(), egg->transform().rotation())),
              0.9999f)
        << "the fragments are not the turned egg's shell";
    expectShellBroken(*this);
}

}  // namespace
}  // namespace qv::test
