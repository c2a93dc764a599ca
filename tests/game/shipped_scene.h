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

// A device's screen: its name in test names, its size in pixels and its density.
struct ScreenShape {
    const char* name;
    int width, height;
    float dpi;
};

// The album's pages, in the order of the album overview.
inline constexpr const char* kAlbumPages[] = {
    "Cat 1 - 6",     "Human 7 - 12",  "Human 13 - 18", "Human 19 - 24",      "Human 25 - 30",
    "Horse 31 - 36", "T-Rex 37 - 42", "Diano 43 - 48", "Cat And Dog 49 - 54"};

// The shipped scenes on the screen shape of the parameter, with the GUI's labels recorded.
class ScenesOnScreen : public SceneFiles, public ::testing::WithParamInterface<ScreenShape> {
protected:
    void SetUp() override {
        SceneFiles::SetUp();
        useScreen(GetParam().width, GetParam().height, GetParam().dpi);
        eng::GuiLabels::setRecording(true);
    }

    void load(const std::string& scene) {
        ASSERT_TRUE(engine().scenes().loadSceneNow(scene)) << scene;
        frames(3);
    }
};

}  // namespace qv::test
