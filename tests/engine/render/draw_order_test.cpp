// The order the renderer draws in: cameras by depth, and within a camera the opaque meshes as
// they come, then the transparent ones from far to near; equals keep the order of their objects.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderers.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

// Writes down each clear (one per camera) and each mesh drawn, by the name of its material.
class RecordingBackend : public RenderBackend {
public:
    std::map<const Material*, std::string>* names = nullptr;
    std::vector<std::string> log;

    RenderBackendKind kind() const override { return RenderBackendKind::Null; }
    void beginFrame(int, int) override {}
    void clear(const Rect& viewport, const Color&, bool, bool) override {
        log.push_back("camera " + std::to_string(static_cast<int>(viewport.width)));
    }
    void drawMesh(const MeshDraw& draw, const LightInfo&) override {
        log.push_back((*names)[draw.material]);
    }
    void draw2D(const std::vector<Vertex2D>&, const std::vector<Batch2D>&) override {}
    void endFrame() override {}
    void uploadTexture(const Texture&, const PixelRect&) override {}
    void releaseTexture(uint64_t) override {}
    bool readFrame(Texture&) override { return false; }
};

class DrawOrder : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto backend = std::make_unique<RecordingBackend>();
        backend->names = &names_;
        recorder_ = backend.get();
        engine().addSubsystem<RenderSystem>(std::move(backend));
        quad_ = std::make_shared<Mesh>();
        quad_->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        quad_->setTriangles({0, 1, 2});
    }
    // A camera whose viewport is `widthShare` of the screen, so its clear names it.
    void camera(float depth, float widthShare) {
        auto* c = make("camera")->addComponent<Camera>();
        c->depth = depth;
        c->rect = {0, 0, widthShare, 1};
    }
    void mesh(const std::string& name, const char* shader, float z) {
        GameObject* o = make(name);
        o->transform().localPosition = {0, 0, z};
        o->addComponent<MeshFilter>()->mesh = quad_;
        auto material = std::make_shared<Material>(Shader::find(shader));
        names_[material.get()] = name;
        o->addComponent<MeshRenderer>()->materials = {material};
    }
    std::vector<std::string> frame() {
        recorder_->log.clear();
        frames(1);
        return recorder_->log;
    }

    RecordingBackend* recorder_ = nullptr;
    std::map<const Material*, std::string> names_;
    std::shared_ptr<Mesh> quad_;
};

using V = std::vector<std::string>;

TEST_F(DrawOrder, CamerasGoByDepthAndEqualDepthsByTheirObjects) {
    camera(1, 0.5f);
    camera(0, 0.25f);
    camera(1, 0.75f);
    camera(-1, 1);
    const int w = Screen::width();
    auto name = [&](float share) {
        return "camera " + std::to_string(static_cast<int>(share * static_cast<float>(w)));
    };
    EXPECT_EQ(frame(), (V{name(1), name(0.25f), name(0.5f), name(0.75f)}));
}

TEST_F(DrawOrder, OpaqueFirstThenTransparentFromFarToNearWithTiesAsTheyCame) {
    camera(0, 1);  // at the origin, looking along +z
    mesh("glass near", "Transparent/Diffuse", 2);
    mesh("wall", "Mobile/Diffuse", 1);
    mesh("glass far", "Unlit/Transparent", 9);
    mesh("glass mid a", "Transparent/Diffuse", 5);
    mesh("floor", "Unlit/Texture", 30);
    mesh("glass mid b", "Sprites/Default", 5);
    const V expected{"camera " + std::to_string(Screen::width()),
                     "wall",
                     "floor",
                     "glass far",
                     "glass mid a",
                     "glass mid b",
                     "glass near"};
    EXPECT_EQ(frame(), expected);
    EXPECT_EQ(frame(), expected) << "the same in a frame that reuses the lists";
}

// The renderer keeps its sprite materials from frame to frame; one left spare lets go of its
// picture, so that a scene's pictures go with the scene.
TEST_F(DrawOrder, ASpriteGoneLeavesNoPictureHeldByTheRenderer) {
    camera(0, 1);
    GameObject* sprite = make("sprite");
    sprite->transform().localPosition = {0, 0, 5};
    auto* renderer = sprite->addComponent<SpriteRenderer>();
    renderer->sprite = std::make_shared<Texture>(4, 4, Color::white());
    std::weak_ptr<Texture> picture = renderer->sprite;
    frame();
    engine().destroy(sprite);
    frames(2);
    EXPECT_TRUE(picture.expired());
}

}  // namespace
}  // namespace eng::test
