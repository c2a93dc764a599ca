#pragma once
// The quit menu, the rating prompts and the social networks screen on a headless runtime that
// talks to the local ad server: a build list of small scenes made in code, a camera, the GUI's
// controls recorded so that a test taps a button by its label, and the back key and pauses as
// the device gives them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "engine/core/settings.h"
#include "engine/gui/gui_labels.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/runtime.h"
#include "support/local_server_test.h"
#include "support/scripted_mouse.h"

namespace qv::test {

class MenuTest : public LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        if (HasFatalFailure()) return;
        eng::installRuntime(engine(), serverRuntime());
        pointHostsAtServer();
        eng::GuiLabels::setRecording(true);
        eng::SceneManager& scenes = engine().scenes();
        scenes.setBuildList({"PrePostAd", "home", "test", "Album"});
        for (const char* name : {"PrePostAd", "home", "test", "Album"})
            scenes.registerBuilder(name, [this, name](eng::Engine& e) {
                e.createObject(std::string(name) + " marker");
                if (auto it = builders.find(name); it != builders.end()) it->second(e);
            });
        camera = make("Main Camera");
        camera->tag = "MainCamera";
        camera->addComponent<eng::Camera>();
    }

    // A new engine on an empty settings store, for one row of a table.
    void fresh() {
        TearDown();
        SetUp();
        eng::Settings::deleteAll();
    }

    static std::shared_ptr<eng::Texture> picture(int w, int h) {
        return std::make_shared<eng::Texture>(w, h);
    }

    // The controls labelled `label` that take input, drawn in the last frame.
    static std::vector<eng::GuiControlLabel> controls(std::string_view label) {
        std::vector<eng::GuiControlLabel> out;
        for (const eng::GuiControlLabel& c : eng::GuiLabels::lastFrame())
            if (c.takesInput && c.label == label) out.push_back(c);
        return out;
    }
    // Taps the control labelled `label` at its centre; fails the test when there is none.
    void tapGui(std::string_view label) {
        const auto found = controls(label);
        ASSERT_FALSE(found.empty()) << "no control \"" << label << "\"";
        const glm::vec2 at = found.front().rect.center();
        eng::test::mouseClick(engine(), {at.x, static_cast<float>(eng::Screen::height()) - at.y});
    }
    // The back key goes down in one frame and up in the next.
    void backKey() {
        eng::scriptedInput()->keyDown(eng::KeyCode::Escape);
        frames(1);
        eng::scriptedInput()->keyUp(eng::KeyCode::Escape);
        frames(1);
    }
    // The app goes to the background and comes back.
    void pauseAndResume() {
        engine().setPaused(true);
        frames(1);
        engine().setPaused(false);
        frames(2);
    }
    static std::vector<std::string> analytics(std::string_view name) {
        std::vector<std::string> out;
        for (const eng::AnalyticsEvent& e : eng::Analytics::events())
            if (e.name == name) out.push_back(e.parameter + "=" + e.value);
        return out;
    }
    std::string activeScene() { return engine().scenes().activeScene().name(); }

    // Extra objects of a scene of the build list, made when it loads.
    std::map<std::string, std::function<void(eng::Engine&)>> builders;
    eng::GameObject* camera = nullptr;
};

}  // namespace qv::test
