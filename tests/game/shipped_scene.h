#pragma once
// The shipped scenes on the headless runtime, with the player's script runner for the commands
// that aim by object and component (rubbing a foil half where the screen shows it).
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gui/gui_labels.h"
#include "engine/input/scripted_input.h"
#include "support/engine_fixture.h"

namespace qv::test {

class SceneFiles : public eng::test::EngineTest {
public:
    void SetUp() override;

    // The device's screen for what loads next, and a returning player's first load passed.
    void useScreen(int width, int height, float dpi);
    // An object by its path "Root/Child" (find() takes single names).
    eng::GameObject* at(std::string_view path);
    eng::ScriptedInput& input() { return *eng::scriptedInput(); }
    glm::vec2 onScreen(const glm::vec3& world);
    glm::vec2 onScreen(eng::GameObject* o);
    // The centre of a canvas element, in input coordinates.
    glm::vec2 onScreen(const std::string& uiPath);
    void click(glm::vec2 at);
    void drag(glm::vec2 from, glm::vec2 to, int steps);
    // A release anywhere closes an open hint panel.
    void closeHint();
    // Error lines logged while loading, e.g. a field or path the file gets wrong.
    std::vector<std::string> errors();
    // Plays script commands to their end; the failure, if one fails.
    ::testing::AssertionResult play(const std::string& script);
    // A finger held on a canvas button for `seconds`, then lifted on it.
    void holdButton(const std::string& uiPath, double seconds);
    // Rounds of rubbing as a child does, until the foil is off or `rounds` are done: each rubs
    // both halves where they show for `seconds` and then turns the egg a quarter with the left
    // rotate button. Returns the round in which the foil came off, 0 if it stayed on.
    int rubTheFoil(int rounds, double seconds = 5);
};

// The shipped scenes on one screen shape of the parameter (its width, height and dpi), with the
// GUI's labels recorded.
template <class Shape>
class ScenesOnScreen : public SceneFiles, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        SceneFiles::SetUp();
        const Shape& shape = this->GetParam();
        useScreen(shape.width, shape.height, shape.dpi);
        eng::GuiLabels::setRecording(true);
    }

    void load(const std::string& scene) {
        ASSERT_TRUE(engine().scenes().loadSceneNow(scene)) << scene;
        frames(3);
    }
};

}  // namespace qv::test
