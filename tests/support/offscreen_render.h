#pragma once
// A headless engine that renders for real: OpenGL through SDL's offscreen driver at 320 x 240,
// with the GUI. Skips the test when no GL context can be made here.
#include "engine/gui/gui_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"

namespace eng::test {

class OffscreenRenderTest : public EngineTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        EngineTest::SetUp();
        ScreenState& s = Screen::state();
        s.width = s.windowWidth = 320;
        s.height = s.windowHeight = 240;
        installRendering(engine(), RenderBackendKind::OpenGL, "offscreen test");
        render = engine().subsystem<RenderSystem>();
        if (render->backend().kind() != RenderBackendKind::OpenGL)
            GTEST_SKIP() << "no OpenGL context: "
                         << (log::captured().empty() ? "" : log::captured().back().text);
        installGui(engine());
    }
    RenderSystem* render = nullptr;
};

}  // namespace eng::test
