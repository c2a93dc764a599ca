/*
 * Renders small scenes offscreen, reads the finished frame back and checks its pixels. Each test
 * builds a main camera, some add a textured quad or a GUI component, then a few frames run before
 * readFrame copies the picture out. Samples go through at(), which counts from the top left as the
 * GUI does. Scene colours are pure channel values, so most checks can compare exact bytes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/gui/gui.h"
#include "engine/gui/gui_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderers.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"
#include "support/offscreen_render.h"

namespace eng::test {

class ScreenshotGui : public Component {
    ENG_COMPONENT(ScreenshotGui, Component)
public:
    // A single green pixel stretched over the rectangle, so a sample may fall anywhere inside it.
    std::shared_ptr<Texture> green = std::make_shared<Texture>(1, 1, Color{0, 1, 0, 1});
    void onGUI() override {
        GUI::setDepth(0);
        // The rectangle is x, y, width, height from the top left: it covers x 10 to 70 and y 10 to
        // 50, which puts the sample at (40, 30) in its centre.
        GUI::drawTexture({10, 10, 60, 40}, green);
        GUI::box({200, 150, 100, 60}, "<color=#ffff00>Box</color>");
    }
};
ENG_REGISTER(ScreenshotGui) {}

namespace {

std::shared_ptr<Mesh> quadMesh() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles run clockwise seen from negative z, where the camera stands. Normals and
    // bounds derive from the vertices and triangles, so they are computed last.
    m->setTriangles({0, 2, 1, 0, 3, 2});
    m->recalculateNormals();
    m->recalculateBounds();
    return m;
}

Color32 at(const Texture& frame, int xTopLeft, int yTopLeft) {
    // Texture rows count from the bottom: in a frame 240 high, y 30 from the top is row 209.
    return Color32::from(frame.getPixel(xTopLeft, frame.height() - 1 - yTopLeft));
}

class RenderScreenshot : public OffscreenRenderTest {};

// Edges are smoothed: along a tilted edge of a red quad on blue, pixels that the edge
// crosses mix the two colours, which a single sample per pixel cannot give.
TEST_F(RenderScreenshot, TiltedEdgesAreAntiAliased) {
    GameObject* cam = make("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->addComponent<Camera>();
    camera->backgroundColor = {0, 0, 1, 1};
    cam->transform().setPosition({0, 0, -5});
    GameObject* quad = make("quad");
    // A turn about z keeps the quad facing the camera while its edges cut through pixels at
    // changing points.
    quad->transform().setEulerAngles({0, 0, 17});
    quad->addComponent<MeshFilter>()->mesh = quadMesh();
    auto material = std::make_shared<Material>(Shader::find("Unlit/Texture"));
    material->setMainTexture(std::make_shared<Texture>(2, 2, Color{1, 0, 0, 1}));
    quad->addComponent<MeshRenderer>()->setSharedMaterial(material);
    frames(2);
    Texture frame;
    ASSERT_TRUE(render->readFrame(frame));
    int red = 0, blue = 0, mixed = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const Color32 c = at(frame, x, y);
            if (c.r == 255 && c.b == 0)
                ++red;
            else if (c.b == 255 && c.r == 0)
                ++blue;
            else if (c.r > 20 && c.b > 20)
                ++mixed;
        }
    // Proves that both quad and background were drawn before the mixed count is judged.
    ASSERT_GT(red, 1000);
    ASSERT_GT(blue, 1000);
    EXPECT_GT(mixed, 100) << "the quad's edges show no blended pixels";
}

TEST_F(RenderScreenshot, SceneAndGuiReachThePicture) {
    GameObject* cam = make("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->addComponent<Camera>();
    camera->backgroundColor = {0, 0, 1, 1};
    cam->transform().setPosition({0, 0, -5});

    GameObject* quad = make("quad");
    quad->addComponent<MeshFilter>()->mesh = quadMesh();
    auto material = std::make_shared<Material>(Shader::find("Unlit/Texture"));
    material->setMainTexture(std::make_shared<Texture>(2, 2, Color{1, 0, 0, 1}));
    quad->addComponent<MeshRenderer>()->setSharedMaterial(material);
    make("gui")->addComponent<ScreenshotGui>();

    frames(2);
    Texture frame;
    ASSERT_TRUE(render->readFrame(frame));
    // The sample points below are fixed for this size.
    ASSERT_EQ(frame.width(), 320);
    ASSERT_EQ(frame.height(), 240);
    EXPECT_EQ(at(frame, 160, 120), (Color32{255, 0, 0, 255}));  // the red quad, centred
    EXPECT_EQ(at(frame, 5, 230), (Color32{0, 0, 255, 255}));    // clear colour
    EXPECT_EQ(at(frame, 40, 30), (Color32{0, 255, 0, 255}));    // the GUI texture
    Color32 box = at(frame, 205, 205);                          // box background over blue
    // The background alone has blue 255, so a low value shows the box darkened it; the red limit
    // rules out a yellow label pixel.
    EXPECT_LT(box.b, 100);
    EXPECT_LT(box.r, 60);

    std::filesystem::path out = std::filesystem::temp_directory_path() / "qv_render_screenshot.png";
    // No frame runs between readFrame and this call, so file and frame must match pixel for pixel.
    ASSERT_TRUE(render->captureScreenshot(out.string()));
    Texture back;
    std::ifstream in(out, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    ASSERT_TRUE(back.loadImage(bytes));
    EXPECT_EQ(back.getPixels32(), frame.getPixels32());
}

TEST_F(RenderScreenshot, LowerResolutionIsScaledToTheWindow) {
    GameObject* cam = make("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>()->backgroundColor = {1, 1, 0, 1};
    Screen::setResolution(160, 120, true);
    frames(1);
    Texture frame;
    ASSERT_TRUE(render->readFrame(frame));
    // The frame has the resolution that was set, so its centre is (80, 60).
    EXPECT_EQ(frame.width(), 160);
    EXPECT_EQ(frame.height(), 120);
    EXPECT_EQ(at(frame, 80, 60), (Color32{255, 255, 0, 255}));
}

}  // namespace
}  // namespace eng::test
