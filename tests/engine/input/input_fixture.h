#pragma once
// An engine with physics and scripted input, a main camera at the origin looking down +z and
// a 4-unit box ("Target") 10 units in front of it, under the middle of the screen.
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"

namespace eng::test {

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installPhysics(engine());
        installInput(engine(), InputSourceKind::Scripted);
        input_ = scriptedInput();
        GameObject* cam = make("Main Camera");
        cam->tag = "MainCamera";
        cam->addComponent<Camera>();
        target_ = make("Target");
        target_->transform().localPosition = {0, 0, 10};
        target_->addComponent<BoxCollider>()->size = {4, 4, 4};
    }
    ScriptedInput& input() { return *input_; }
    glm::vec2 centre() const {
        return {static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2};
    }

    ScriptedInput* input_ = nullptr;
    GameObject* target_ = nullptr;
};

}  // namespace eng::test
