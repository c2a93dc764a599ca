#pragma once
// A play scene built in code on the headless runtime: a camera looking at foil quads, scripted
// input, and a stand-in tutorial closer on a hint panel.
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "engine/runtime.h"
#include "game/tutorial_gate.h"

namespace eng {
class MeshFragmenter;
class Rigidbody;
}  // namespace eng

namespace qv {
class ScretchProgress;
class ScratchIt;
class ShakEgg;
class ShakeButton;
class SliceInTheMiddle;
class SuppriceEgg;
class RotateEgg;
class LoadSurpriseEgg;
}  // namespace qv
#include "support/engine_fixture.h"

namespace qv::test {

// Closes nothing: it only registers itself as the scene's tutorial closer when it starts.
class TestCloser : public eng::Component {
    ENG_COMPONENT(TestCloser, eng::Component)
public:
    void start() override { TutorialGate::closer = this; }
};

// The pieces of the play scene that the gestures and the controller work on.
struct EggScene {
    eng::Ref<ScretchProgress> progress;
    eng::Ref<ScratchIt> half1;
    eng::Ref<ScratchIt> half2;
    eng::Ref<eng::GameObject> partical;
    eng::Ref<eng::GameObject> egg;  // tagged "Egg", box collider, body, animator, shaker, swipe
    eng::Ref<ShakEgg> eggShaker;
    eng::Ref<SliceInTheMiddle> slice;
    eng::Ref<eng::MeshFragmenter> shellBurst;
    eng::Ref<eng::GameObject> capsule;  // inactive until the split
    eng::Ref<SuppriceEgg> surprise;
    eng::Ref<ShakEgg> capsuleShaker;
    eng::Ref<eng::Animator> capsuleAnimator;
    eng::Ref<eng::GameObject> spawnPoint;
    eng::Ref<eng::GameObject> downPart;
    eng::Ref<ShakeButton> startShake;
    eng::Ref<ShakeButton> stopShake;
    eng::Ref<RotateEgg> rotateLeft;
    eng::Ref<RotateEgg> rotateRight;
    eng::Ref<eng::GameObject> innerP1;
    eng::Ref<eng::GameObject> innerP2;
    eng::Ref<LoadSurpriseEgg> roster;
    eng::Ref<eng::GameObject> tutorial[6];  // 1 to 5, inactive
};

class PlayScene : public eng::test::EngineTest {
protected:
    void configure(eng::EngineConfig& c) override { c.contentDir = dir_.path() + "/content"; }
    void SetUp() override;

    // The whole play scene in code: controller, halves (bare, completion set by hand), egg,
    // capsule, shake and rotate buttons, hint panels and a roster whose skin 0 holds one toy.
    EggScene makeEggScene();
    // A tiny toy template under the test's content folder.
    std::string writeToyTemplate(const std::string& name, bool withCP);

    eng::ScriptedInput& input() { return *eng::scriptedInput(); }
    eng::Camera* camera() { return camera_.get(); }
    glm::vec2 screenOf(const glm::vec3& world) {
        return glm::vec2(camera_->worldToScreenPoint(world));
    }

    // A w x h quad facing the camera at `centre`, UV (0, 0) at its bottom left, with a mesh
    // collider and a renderer showing `texture`.
    eng::GameObject* makeQuad(const std::string& name, glm::vec3 centre, float size,
                              std::shared_ptr<eng::Texture> texture,
                              eng::GameObject* parent = nullptr);
    static std::shared_ptr<eng::Texture> solid(int side, eng::Color32 colour);
    // A hint panel with the stand-in closer on a child; returns the panel.
    eng::GameObject* makeTutorialPanel(const std::string& name, bool open);
    // An animator on `object` whose controller has the given JSON parameters, one state and a
    // state per trigger named after it.
    eng::Animator* addAnimator(eng::GameObject* object, const std::string& parametersJson,
                               const std::string& statesJson, const std::string& transitionsJson);
    // A gesture-free drag of the primary button from a to b in `steps` frames.
    void drag(glm::vec2 from, glm::vec2 to, int steps);
    void tap(glm::vec2 at);

    eng::Ref<eng::Camera> camera_;
};

}  // namespace qv::test
