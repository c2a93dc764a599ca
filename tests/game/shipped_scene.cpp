/*
 * Lets tests handle a loaded scene much as a player would: an object path is resolved to an
 * object, then to a screen point, and that point is fed to the scripted mouse. Longer actions are
 * written as script text and run frame by frame against the same engine. SetUp has to come first,
 * since it installs the runtime and the list of scenes, and the screen size should be set before a
 * scene is loaded.
 */
#include "shipped_scene.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/embedded_server.h"
#include "app/player_host.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "engine/core/settings.h"
#include "engine/gui/canvas.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/runtime.h"
#include "game/scratch_progress.h"
#include "game/tutorial_gate.h"
#include "support/scripted_mouse.h"

namespace qv::test {

void SceneFiles::SetUp() {
    EngineTest::SetUp();
    eng::installRuntime(engine(), {});
    std::ifstream in(engine().contentPath("scenes/build_list.json"));
    // With exceptions off, a missing or broken file gives a discarded value, and the check below
    // stops before the list is read from it.
    auto list = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(list.is_discarded());
    engine().scenes().setBuildList(list["scenes"].get<std::vector<std::string>>());
}

void SceneFiles::useScreen(int width, int height, float dpi) {
    eng::ScreenState& s = eng::Screen::state();
    s.width = s.windowWidth = width;
    s.height = s.windowHeight = height;
    s.dpi = dpi;
    eng::Settings::setInt("isFirstLoaded", 1);
}

eng::GameObject* SceneFiles::at(std::string_view path) {
    const auto slash = path.find('/');
    eng::GameObject* root = engine().find(path.substr(0, slash));
    // A path without a slash is the root itself. It must return here, because npos + 1 wraps to 0
    // and the root's own name would be looked up among its children.
    if (!root || slash == std::string_view::npos) return root;
    eng::Transform* t = root->transform().find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

glm::vec2 SceneFiles::onScreen(const glm::vec3& world) {
    return glm::vec2(eng::Camera::main()->worldToScreenPoint(world));
}

glm::vec2 SceneFiles::onScreen(eng::GameObject* o) {
    return onScreen(o->transform().position());
}

// The path must name an existing element with a RectTransform. A centre of (270, 100) on a canvas
// of scale 2 gives the point (540, 200).
glm::vec2 SceneFiles::onScreen(const std::string& uiPath) {
    // Canvas units are screen pixels over the canvas's scale, both from the bottom left.
    eng::GameObject* o = at(uiPath);
    eng::Canvas* canvas = eng::canvasOf(*o);
    return o->getComponent<eng::RectTransform>()->rect().center() *
           (canvas ? canvas->scale() : 1.f);
}

void SceneFiles::click(glm::vec2 at) {
    eng::test::mouseClick(engine(), at);
}

void SceneFiles::drag(glm::vec2 from, glm::vec2 to, int steps) {
    eng::test::mouseDrag(engine(), from, to, steps);
}

void SceneFiles::closeHint() {
    // With no hint open, the click would land on whatever the scene has at that point.
    if (TutorialGate::panelOpen()) click({540, 1700});
}

std::vector<std::string> SceneFiles::errors() {
    std::vector<std::string> out;
    for (const auto& line : eng::log::captured())
        if (line.level == eng::LogLevel::Error) out.push_back(line.text);
    return out;
}

::testing::AssertionResult SceneFiles::play(const std::string& text) {
    player::ParseError error;
    auto script = player::parseScript(text, error);
    if (!script)
        return ::testing::AssertionFailure() << "line " << error.line << ": " << error.message;
    player::EmbeddedServer noServer;
    player::Host host(engine(), dir_.path(), noServer, "the scene tests run without an ad server");
    player::ScriptRunner runner(std::move(*script), host);
    // The runner acts before each frame and the engine then takes one step, so a command's effect
    // is there when the runner looks again. Failure ends the loop too, so it is asked about
    // afterwards.
    while (!runner.finished() && !runner.failed()) {
        runner.beforeFrame();
        frames(1);
    }
    if (runner.failed()) return ::testing::AssertionFailure() << runner.failure();
    return ::testing::AssertionSuccess();
}

void SceneFiles::holdButton(const std::string& uiPath, double seconds) {
    // The point is worked out once, so press and release land on the same spot even if the layout
    // moves.
    const glm::vec2 button = onScreen(uiPath);
    input().mouseDown(button);
    this->seconds(seconds);
    input().mouseUp(button);
    frames(1);
}

int SceneFiles::rubTheFoil(int rounds, double seconds) {
    ScretchProgress* progress = ScretchProgress::Instance.get();
    if (!progress) return 0;
    const std::string rub = " " + std::to_string(seconds) + "\n";
    for (int round = 1; round <= rounds; ++round) {
        for (const char* half : {"0", "1"}) {
            // Checked before each half, so a foil that came off in the first half ends the round
            // without rubbing the second.
            if (progress->isStopUpdateing) return round;
            // With the default time the command reads "scrub-component ScratchIt 0 5.000000". A
            // failed script also returns 0, but marks the test as failed.
            if (auto r = play(std::string("scrub-component ScratchIt ") + half + rub); !r) {
                ADD_FAILURE() << r.message();
                return 0;
            }
        }
        if (progress->isStopUpdateing) return round;
        // The rotate buttons turn 60 degrees a second.
        holdButton("Canvas/Rotate Left", 1.5);
    }
    return 0;
}

}  // namespace qv::test
