// Script positions are the emulated device's display pixels: the same touch lands on the same
// spot of the scene whatever size the desktop window shows the device at and whatever render
// resolution the optimiser sets, so a script recorded in a window plays the same headless.
#include <gtest/gtest.h>

#include <string>

#include "app/embedded_server.h"
#include "app/player_host.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

class PlayerHost : public RuntimeTest {};

TEST_F(PlayerHost, ScriptPositionsAreDisplayPixelsWhateverTheWindowAndRenderSize) {
    struct Case {
        glm::ivec2 window;
        glm::ivec2 render;  // the display is 1080 x 1920
    };
    const Case cases[] = {
        {{1080, 1920}, {1080, 1920}},
        {{506, 900}, {1080, 1920}},  // the desktop window fits the phone to a laptop screen
        {{506, 900}, {540, 960}},
        {{1080, 1920}, {720, 1280}},
    };
    player::EmbeddedServer server;
    player::Host host(engine(), "", server, "no server in this test");
    ScreenState& s = Screen::state();
    s.width = s.displayWidth = 1080;
    s.height = s.displayHeight = 1920;
    for (const Case& c : cases) {
        SCOPED_TRACE("window " + std::to_string(c.window.x) + "x" + std::to_string(c.window.y) +
                     ", render " + std::to_string(c.render.x) + "x" + std::to_string(c.render.y));
        s.windowWidth = c.window.x;
        s.windowHeight = c.window.y;
        Screen::setResolution(c.render.x, c.render.y, true);
        EXPECT_EQ(host.screenSize(), glm::vec2(1080, 1920));

        host.touchDown(0, {270, 480});
        frames(1);
        ASSERT_EQ(Input::touchCount(), 1);
        const float k = static_cast<float>(c.render.x) / 1080;
        const glm::vec2 at = Input::getTouch(0).position;  // render pixels from the bottom left
        EXPECT_NEAR(at.x, 270 * k, 0.01f);
        EXPECT_NEAR(at.y, static_cast<float>(c.render.y) - 480 * k, 0.01f);
        host.touchUp(0, {270, 480});
        frames(2);
    }
}

}  // namespace
}  // namespace eng::test
