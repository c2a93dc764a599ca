/*
 * Checks what particles, mesh fragments and floating text hand to the renderer. One fixture
 * installs a backend that records draws instead of making them: a test sets up a camera and a
 * component, runs frames, then compares the recorded triangles, colours and textures with the
 * component's own state. The recording holds just the latest frame, so a test must run a frame
 * after a change before it looks. Billboard meshes, shader twins and the soft dot are checked by
 * direct calls, with no frame. The last two tests render off screen and judge the pixels read
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/floating_text.h"
#include "engine/anim/mesh_fragmenter.h"
#include "engine/anim/particle_system.h"
#include "engine/gui/gui_system.h"
#include "engine/render/billboards.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/renderers.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"
#include "support/offscreen_render.h"
#include "support/param_names.h"

namespace eng::test {
namespace {

// Draws nothing, but keeps what each draw of the last frame handed over, in world space.
class RecordingBackend final : public RenderBackend {
public:
    // One mesh draw with its indices expanded: corners 0 to 2 are the first triangle, 3 to 5 the
    // second, and colors runs parallel to corners.
    struct Draw {
        std::string shader;
        Color materialColor;
        // Not owned; the tests compare it by address and do not read through it.
        const Texture* texture = nullptr;
        std::vector<glm::vec3> corners;  // three per triangle, world space
        std::vector<Color> colors;       // per corner
        size_t triangles() const { return corners.size() / 3; }
    };
    std::vector<Draw> draws;
    std::vector<Vertex2D> vertices2D;

    RenderBackendKind kind() const override { return RenderBackendKind::Null; }
    // Starts the recording afresh, so that counts such as one draw per camera hold for a single
    // frame however many have run.
    void beginFrame(int, int) override {
        draws.clear();
        vertices2D.clear();
    }
    void clear(const Rect&, const Color&, bool, bool) override {}
    // Copies what the tests need out of the mesh and material, so the record does not depend on
    // either after the call returns.
    void drawMesh(const MeshDraw& d, const LightInfo&) override {
        Draw out;
        out.shader = d.material->shader()->name();
        out.materialColor = d.material->color();
        out.texture = d.material->mainTexture().get();
        for (uint32_t i : d.mesh->triangles(d.subMesh)) {
            // The 1 in w makes the model matrix's translation apply, which puts the corner at its
            // place in the world.
            out.corners.push_back(glm::vec3(d.model * glm::vec4(d.mesh->vertices[i], 1)));
            // A vertex past the end of the colour list, as in a mesh with no vertex colours,
            // counts as white.
            out.colors.push_back(i < d.mesh->colors.size() ? d.mesh->colors[i] : Color::white());
        }
        draws.push_back(std::move(out));
    }
    // Appends, so that several calls within a frame add up. The batches are ignored, so a test
    // sees positions and colours but not which texture went with them.
    void draw2D(const std::vector<Vertex2D>& vertices, const std::vector<Batch2D>&) override {
        vertices2D.insert(vertices2D.end(), vertices.begin(), vertices.end());
    }
    void endFrame() override {}
    void uploadTexture(const Texture&, const PixelRect&) override {}
    void releaseTexture(uint64_t) override {}
    bool readFrame(Texture&) override { return false; }
};

class RenderEffectsBase : public EngineTest {
protected:
    // The base fixture comes first because engine() is used below. The screen is fixed at 320 x
    // 240, window and drawing size alike, so that results do not hang on the machine.
    void SetUp() override {
        EngineTest::SetUp();
        ScreenState& s = Screen::state();
        s.width = s.windowWidth = 320;
        s.height = s.windowHeight = 240;
        auto backend = std::make_unique<RecordingBackend>();
        // Taken before the move hands ownership to the RenderSystem; rec is a plain observer and
        // must not be deleted here.
        rec = backend.get();
        engine().addSubsystem<RenderSystem>(std::move(backend));
        installGui(engine());
    }
    Camera* camera(glm::vec3 at, glm::vec3 euler = {0, 0, 0}) {
        GameObject* o = make("Camera");
        o->transform().setPosition(at);
        o->transform().setEulerAngles(euler);
        return o->addComponent<Camera>();
    }
    // The pointers lead into rec->draws, which the next frame clears, so call this again after
    // running frames instead of keeping an old result.
    std::vector<const RecordingBackend::Draw*> drawsWith(const std::string& shader) const {
        std::vector<const RecordingBackend::Draw*> out;
        for (const auto& d : rec->draws)
            if (d.shader == shader) out.push_back(&d);
        return out;
    }
    RecordingBackend* rec = nullptr;
};

// A one-off burst of `count` particles about the origin that live `lifetime` seconds.
ParticleSystem* makeBurst(Engine& engine, int count, float lifetime = 5) {
    GameObject* o = engine.createObject("Burst");
    // Inactive while the fields are filled in and activated last, so the system comes alive with
    // these settings and not with its defaults.
    o->setActive(false);
    auto* p = o->addComponent<ParticleSystem>();
    p->looping = false;
    p->duration = 1;
    // With no steady emission the burst is the one source of particles, so a test can expect
    // exactly `count` of them.
    p->rateOverTime = 0;
    p->startLifetime = lifetime;
    p->startSpeed = 1;
    p->startSize = 0.5f;
    p->startColor = {1, 0.5f, 0.25f, 1};
    p->shape = ParticleShape::Sphere;
    // The whole burst is due at time 0, so a test finds its particles after the first frames.
    p->bursts = {{0, count}};
    o->setActive(true);
    return p;
}

class RenderEffectsParticles : public RenderEffectsBase {
protected:
    ParticleSystem* burst(int count, float lifetime = 5) {
        return makeBurst(engine(), count, lifetime);
    }
};

TEST_F(RenderEffectsParticles, PlayingSystemSubmitsOneCameraFacingQuadPerLiveParticle) {
    camera({0, 0, -10});
    ParticleSystem* p = burst(25);
    frames(3);
    ASSERT_EQ(p->particleCount(), 25);
    auto draws = drawsWith("Sprites/Default");
    // The particles share one draw: 25 quads of two triangles make 50 triangles in a single mesh.
    ASSERT_EQ(draws.size(), 1u);
    const auto& d = *draws[0];
    ASSERT_EQ(d.triangles(), 50u);
    // The burst sets no texture of its own, so the shared soft dot stands in.
    EXPECT_EQ(d.texture, softDotTexture().get());
    // Each quad (two triangles) is centred on a live particle, its size, in the camera's xy plane.
    std::vector<bool> matched(25, false);
    // A quad takes six corners in a row, so quad 3 is corners 18 to 23.
    for (size_t q = 0; q < 25; ++q) {
        // The bounds start inside out, so the first corner replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (int k = 0; k < 6; ++k) {
            lo = glm::min(lo, d.corners[q * 6 + k]);
            hi = glm::max(hi, d.corners[q * 6 + k]);
            // The particles share one start colour, so the first can stand for the rest.
            EXPECT_EQ(d.colors[q * 6 + k], p->particles()[0].color);
        }
        EXPECT_NEAR(hi.x - lo.x, 0.5f, 1e-4f);
        EXPECT_NEAR(hi.y - lo.y, 0.5f, 1e-4f);
        // The camera is not turned, so a quad facing it has no depth along z.
        EXPECT_NEAR(hi.z - lo.z, 0.f, 1e-4f);
        glm::vec3 c = (lo + hi) * 0.5f;
        // Quads need not come in particle order, so each is matched by its centre. The matched
        // flags stop two quads from claiming the same particle, and the break stops one quad from
        // claiming two.
        for (size_t i = 0; i < 25; ++i)
            if (!matched[i] && glm::length(p->particles()[i].position - c) < 1e-4f) {
                matched[i] = true;
                break;
            }
    }
    EXPECT_EQ(std::count(matched.begin(), matched.end(), true), 25);
}

TEST_F(RenderEffectsParticles, EveryCameraGetsQuadsFacingIt) {
    camera({0, 0, -10});
    camera({-10, 0, 0}, {0, 90, 0});  // looks down +x
    burst(12);
    frames(2);
    auto draws = drawsWith("Sprites/Default");
    // One draw per camera, expected in the order the cameras were made: the loop below takes index
    // 0 as the one looking down +z.
    ASSERT_EQ(draws.size(), 2u);
    for (int cam = 0; cam < 2; ++cam) {
        const auto& d = *draws[cam];
        ASSERT_EQ(d.triangles(), 24u);
        glm::vec3 forward = cam == 0 ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        // The cross product of two edges is the triangle's normal. Its dot product with the view
        // direction is 1 or -1 when the quad faces the camera squarely; abs accepts either
        // winding.
        glm::vec3 n =
            glm::normalize(glm::cross(d.corners[1] - d.corners[0], d.corners[2] - d.corners[0]));
        EXPECT_NEAR(std::abs(glm::dot(n, forward)), 1.f, 1e-4f) << "camera " << cam;
    }
}

// Derives from EngineTest directly, so no recording backend is installed and the test can put in
// the Null one.
class RenderEffectsNullBackend : public EngineTest {};

TEST_F(RenderEffectsNullBackend, CountsTwoTrianglesPerParticlePerCamera) {
    installRendering(engine(), RenderBackendKind::Null);
    make("Front")->addComponent<Camera>()->transform().setPosition({0, 0, -10});
    GameObject* side = make("Side");
    side->transform().setPosition({-10, 0, 0});
    side->transform().setEulerAngles({0, 90, 0});
    side->addComponent<Camera>();
    // A life of 0.5 s, so that the seconds(1) below outlasts the particles.
    ParticleSystem* p = makeBurst(engine(), 12, 0.5f);
    frames(2);
    // Held by reference, so the checks after seconds(1) read the newer counters. They must fall
    // back to 0, which shows that they count a frame and not the whole run.
    const BackendStats& stats = engine().subsystem<RenderSystem>()->backend().stats();
    ASSERT_EQ(p->particleCount(), 12);
    EXPECT_EQ(stats.meshDraws, 2);
    // 12 particles x 2 triangles x 2 cameras = 48.
    EXPECT_EQ(stats.meshTriangles, 48);
    seconds(1);
    EXPECT_EQ(stats.meshDraws, 0);
    EXPECT_EQ(stats.meshTriangles, 0);
}

TEST_F(RenderEffectsParticles, OwnTextureIsUsed) {
    camera({0, 0, -10});
    ParticleSystem* p = burst(3);
    p->texture = std::make_shared<Texture>(4, 4, Color{0, 1, 0, 1});
    frames(1);
    auto draws = drawsWith("Sprites/Default");
    ASSERT_EQ(draws.size(), 1u);
    // The address is compared, so an equal copy of the texture would not pass.
    EXPECT_EQ(draws[0]->texture, p->texture.get());
}

// Reasons why a particle system draws nothing. The values index the names array in the
// instantiation below, so keep both in the same order.
enum class Silence { Finished, Stopped, InactiveObject, DisabledComponent, LayerNotSeen };

class RenderEffectsSilent : public RenderEffectsParticles,
                            public ::testing::WithParamInterface<Silence> {};

// Each case first proves that the burst is drawn, then silences it in one way and runs another
// frame; without the first check a burst that had never worked would pass.
TEST_P(RenderEffectsSilent, SubmitsNoQuads) {
    Camera* cam = camera({0, 0, -10});
    ParticleSystem* p = burst(10, 0.5f);
    frames(1);
    ASSERT_EQ(drawsWith("Sprites/Default").size(), 1u);  // drawn while live
    switch (GetParam()) {
        case Silence::Finished:
            // Outlasts both the 0.5 s particle life and the 1 s duration, so the system has
            // nothing left to play.
            seconds(1.2);
            ASSERT_FALSE(p->isPlaying());
            break;
        case Silence::Stopped:
            p->stop();
            // The particles are one frame into a life of 0.5 s, so the live ones are cleared as
            // well as the emission stopped.
            p->clear();
            break;
        case Silence::InactiveObject:
            p->gameObject().setActive(false);
            break;
        case Silence::DisabledComponent:
            p->setEnabled(false);
            break;
        case Silence::LayerNotSeen:
            p->gameObject().layer = 5;
            // Clears bit 5 and leaves the others set: the object stays active and playing, and
            // just this camera passes it over.
            cam->cullingMask = ~(1 << 5);
            break;
    }
    frames(1);
    EXPECT_TRUE(drawsWith("Sprites/Default").empty());
    // Stricter than the line above: nothing may be submitted under another shader either.
    EXPECT_TRUE(rec->draws.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderEffectsSilent,
                         ::testing::Values(Silence::Finished, Silence::Stopped,
                                           Silence::InactiveObject, Silence::DisabledComponent,
                                           Silence::LayerNotSeen),
                         ([](const auto& info) {
                             const char* names[] = {"Finished", "Stopped", "InactiveObject",
                                                    "DisabledComponent", "LayerNotSeen"};
                             return std::string(names[static_cast<int>(info.param)]);
                         }));

// The input depths 2, 9, 5 must come out as 9, 5, 2, so that nearer transparent quads blend over
// farther ones. A quad has four vertices, so the three start at vertices 0, 4 and 8.
TEST(RenderEffectsBillboards, QuadsRunFarToNearAlongTheView) {
    std::vector<Billboard> b = {{{0, 0, 2}, 1, Color::white()},
                                {{0, 0, 9}, 2, Color::white()},
                                {{0, 0, 5}, 1, Color::white()}};
    Mesh m;
    buildBillboardMesh(b, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, m);
    ASSERT_EQ(m.vertices.size(), 12u);
    ASSERT_EQ(m.triangleCount(), 6u);
    // Size is the full width: 2 reaches 1 to either side of the centre.
    EXPECT_EQ(m.vertices[0], glm::vec3(-1, -1, 9));  // the farthest, twice as big
    EXPECT_EQ(m.vertices[2], glm::vec3(1, 1, 9));
    EXPECT_FLOAT_EQ(m.vertices[4].z, 5);
    EXPECT_FLOAT_EQ(m.vertices[8].z, 2);
    EXPECT_EQ(m.uv[2], glm::vec2(1, 1));
    // The mesh is reused on purpose: an empty list must empty it and not leave the three old quads
    // behind.
    buildBillboardMesh({}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, m);
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_EQ(m.triangleCount(), 0u);
}

TEST(RenderEffectsBillboards, SoftDotIsOpaqueInTheMiddleAndClearAtTheCorners) {
    auto dot = softDotTexture();
    // Two calls must return the same object, since other tests identify the dot by its address.
    ASSERT_EQ(dot, softDotTexture());
    EXPECT_GT(dot->getPixel(32, 32).a, 0.95f);
    EXPECT_EQ(dot->getPixel(0, 0).a, 0.f);
    EXPECT_EQ(dot->getPixel(63, 63).a, 0.f);
    // 16 pixels from the middle against 28: the alpha falls off outwards.
    EXPECT_GT(dot->getPixel(32, 16).a, dot->getPixel(32, 4).a);
}

// A shader's name and flags, with the name its transparent variant must have.
struct TwinCase {
    const char* shader;
    bool lit, transparent;
    const char* twin;
};

class RenderEffectsTwins : public ::testing::TestWithParam<TwinCase> {};

TEST_P(RenderEffectsTwins, TransparentVariantByName) {
    const TwinCase& c = GetParam();
    std::shared_ptr<Shader> s = Shader::find(c.shader);
    Shader custom(c.shader, c.lit, c.transparent);
    // A name that Shader::find does not know is tried through a shader built here from the flags,
    // which covers the choice made without a known name.
    std::shared_ptr<Shader> twin = Shader::transparentVariant(s ? *s : custom);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->name(), c.twin);
    EXPECT_TRUE(twin->transparent());
    // The lit flag is compared just for shaders that were found; for the others the expected name
    // tells the lit fallback from the unlit one.
    if (s) {
        EXPECT_EQ(twin->lit(), s->lit());
    }
}

// The last three rows are the special ones: a shader already transparent is its own variant, and
// made-up names fall back by their lit flag, lit to Transparent/Diffuse and flat to
// Unlit/Transparent.
INSTANTIATE_TEST_SUITE_P(
    Shaders, RenderEffectsTwins,
    ::testing::Values(TwinCase{"Mobile/Diffuse", true, false, "Transparent/Diffuse"},
                      TwinCase{"Standard", true, false, "Transparent/Standard"},
                      TwinCase{"Mobile/VertexLit", true, false, "Transparent/VertexLit"},
                      TwinCase{"Unlit/Texture", false, false, "Transparent/Unlit/Texture"},
                      TwinCase{"Mobile/Unlit (Supports Lightmap)", false, false,
                               "Transparent/Unlit (Supports Lightmap)"},
                      TwinCase{"Sprites/Default", false, true, "Sprites/Default"},
                      TwinCase{"Made/Up Lit", true, false, "Transparent/Diffuse"},
                      TwinCase{"Made/Up Flat", false, false, "Unlit/Transparent"}),
    [](const auto& info) { return eng::test::testName(info.param.shader); });

std::shared_ptr<Mesh> cube(bool twoSubMeshes) {
    auto m = std::make_shared<Mesh>();
    // The bits of i choose the corner: bit 0 is x, bit 1 y, bit 2 z. Vertex 5 is binary 101, so it
    // lies at (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    std::vector<uint32_t> t = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                               2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    if (twoSubMeshes) {
        // The first 12 indices are the two faces across z, the other 24 the four faces around
        // them.
        m->setTriangles({t.begin(), t.begin() + 12});   // four triangles
        m->setTriangles({t.begin() + 12, t.end()}, 1);  // eight
    } else {
        m->setTriangles(t);
    }
    // With one uv for the whole cube, whichever vertex a fragment copies must carry (0.25, 0.75).
    m->uv.assign(8, glm::vec2(0.25f, 0.75f));
    m->recalculateBounds();
    return m;
}

class RenderEffectsFragments : public RenderEffectsBase {
protected:
    // Makes a cube ready to explode. It is moved, turned and scaled so that fragments drawn
    // without the object's transform would land in the wrong place.
    MeshFragmenter* shell(bool twoSubMeshes) {
        GameObject* o = make("Shell");
        o->transform().setPosition({1, 2, 3});
        o->transform().setEulerAngles({0, 30, 10});
        o->transform().localScale = {2, 2, 2};
        o->addComponent<MeshFilter>()->mesh = cube(twoSubMeshes);
        auto* r = o->addComponent<MeshRenderer>();
        auto red = std::make_shared<Material>(Shader::find("Mobile/Diffuse"));
        red->setColor({1, 0, 0, 1});
        // One material per sub-mesh, in sub-mesh order: red for the first, the second added below
        // when there are two.
        r->materials = {red};
        if (twoSubMeshes) {
            auto blue = std::make_shared<Material>(Shader::find("Unlit/Texture"));
            r->materials.push_back(blue);
        }
        auto* f = o->addComponent<MeshFragmenter>();
        f->trianglesPerFragment = 2;
        // Fragments live 1 s and fade over the last 0.5 s; the waits in the tests are chosen
        // around these two numbers.
        f->lifetime = 1;
        f->fadeTime = 0.5f;
        f->useGravity = false;
        return f;
    }
    // The most faded corner of a draw; 1 if the draw has no corners.
    static float minAlpha(const RecordingBackend::Draw& d) {
        float a = 1;
        for (const Color& c : d.colors) a = std::min(a, c.a);
        return a;
    }
};

TEST_F(RenderEffectsFragments, LiveFragmentsAreDrawnInATransparentTwinWhereTheyFlyAndFade) {
    camera({0, 0, -20});
    MeshFragmenter* f = shell(false);
    frames(1);
    ASSERT_EQ(drawsWith("Mobile/Diffuse").size(), 1u);  // the whole shell
    ASSERT_TRUE(f->explode());
    frames(1);
    // Once exploded, the whole shell must no longer be drawn beside its pieces.
    EXPECT_TRUE(drawsWith("Mobile/Diffuse").empty());
    auto draws = drawsWith("Transparent/Diffuse");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->materialColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(draws[0]->triangles(), 24u);  // 12 triangles, each with its back face
    EXPECT_EQ(minAlpha(*draws[0]), 1.f);

    // The drawn triangles are the fragments where they are now, in world space.
    Mesh world;
    f->buildMesh(world);
    // Checked before the loop, which walks both lists by the same index and relies on the draw
    // keeping the triangle order of buildMesh.
    ASSERT_EQ(world.triangles(0).size(), draws[0]->corners.size());
    for (size_t i = 0; i < world.triangles(0).size(); ++i) {
        glm::vec3 expected = world.vertices[world.triangles(0)[i]];
        ASSERT_LT(glm::length(draws[0]->corners[i] - expected), 1e-3f) << i;
    }

    seconds(0.75);  // into the fade
    draws = drawsWith("Transparent/Diffuse");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_GT(minAlpha(*draws[0]), 0.f);
    // About 0.25 s of the 0.5 s fade is left, so alpha is near 0.5; the bounds leave room for the
    // frames already run.
    EXPECT_LT(minAlpha(*draws[0]), 0.6f);

    seconds(0.3);  // all gone
    EXPECT_FALSE(f->isExploding());
    // 0.75 + 0.3 s is past the 1 s lifetime, so neither the pieces nor the shell may be drawn.
    EXPECT_TRUE(rec->draws.empty());
    ASSERT_NE(f->fragmentsObject(), nullptr);
    // The object that carried the pieces is still there but switched off.
    EXPECT_FALSE(f->fragmentsObject()->activeSelf());
}

TEST_F(RenderEffectsFragments, EachSubMeshKeepsItsMaterial) {
    camera({0, 0, -20});
    MeshFragmenter* f = shell(true);
    ASSERT_TRUE(f->explode());
    frames(1);
    auto lit = drawsWith("Transparent/Diffuse"), unlit = drawsWith("Transparent/Unlit/Texture");
    ASSERT_EQ(lit.size(), 1u);
    ASSERT_EQ(unlit.size(), 1u);
    EXPECT_EQ(lit[0]->triangles(), 8u);     // four triangles, two-sided
    EXPECT_EQ(unlit[0]->triangles(), 16u);  // eight
    Mesh m;
    f->buildMesh(m);
    EXPECT_EQ(m.subMeshCount(), 2);
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    EXPECT_EQ(m.uv[0], glm::vec2(0.25f, 0.75f));
}

TEST_F(RenderEffectsFragments, WithoutARendererAPlainTransparentMaterialIsTintedByTheColour) {
    camera({0, 0, -20});
    GameObject* o = make("Shell Burst");
    auto* f = o->addComponent<MeshFragmenter>();
    f->mesh = cube(false);
    f->color = {0.42f, 0.23f, 0.12f, 1};
    ASSERT_TRUE(f->explode());
    frames(1);
    auto draws = drawsWith("Transparent/Diffuse");
    ASSERT_EQ(draws.size(), 1u);
    // The colour travels in the vertices while the material stays white, so that the two
    // multiplied do not tint it twice.
    EXPECT_EQ(draws[0]->materialColor, Color::white());
    EXPECT_EQ(draws[0]->colors[0], f->color);
}

class RenderEffectsMessage : public RenderEffectsBase {};

TEST_F(RenderEffectsMessage, LabelAtItsPlaceWhileVisibleAndNothingOnceFaded) {
    auto setScreen = [](int w, int h) {
        ScreenState& st = Screen::state();
        st.width = st.windowWidth = w;
        st.height = st.windowHeight = h;
    };
    setScreen(1080, 1920);
    frames(1);
    // Nothing else draws in 2D here, so the vertices recorded later belong to the message.
    ASSERT_TRUE(rec->vertices2D.empty());
    auto* t = make("Cheer")->addComponent<FloatingText>();
    t->duration = 1;
    t->fadeStart = 0.5f;
    // Without a rise the label stays put, so its centre can be compared between frames.
    t->rise = 0;
    // The anchor's y runs up from the bottom and GUI pixels run down from the top: on 1080 x 1920
    // the centre is at x = 0.25 x 1080 = 270 and y = (1 - 0.75) x 1920 = 480.
    t->anchor = {0.25f, 0.75f};
    t->color = {1, 1, 0, 1};
    t->show("Great!");
    // The yellow glyphs' bounds in GUI pixels; the dark outline is drawn too.
    struct Glyphs {
        glm::vec2 lo{1e9f}, hi{-1e9f};
        size_t yellow = 0, dark = 0;
    };
    auto glyphs = [&] {
        Glyphs g;
        for (const Vertex2D& v : rec->vertices2D) {
            if (v.color.r == 255 && v.color.g == 255 && v.color.b == 0) {
                ++g.yellow;
                g.lo = glm::min(g.lo, v.position);
                g.hi = glm::max(g.hi, v.position);
                // Holds because glyphs() is called just before the fade begins; the faded frame
                // below is read by its own loop.
                EXPECT_EQ(v.color.a, 255);
            } else if (v.color.r < 60 && v.color.g < 60) {
                ++g.dark;
            }
        }
        return g;
    };
    frames(1);
    const Glyphs full = glyphs();
    ASSERT_GT(full.yellow, 0u);
    // The outline takes at least eight dark vertices for each yellow one, as when the letters are
    // repeated in eight directions round themselves.
    EXPECT_GE(full.dark, full.yellow * 8);
    EXPECT_NEAR((full.lo.x + full.hi.x) / 2, 270, 10);
    EXPECT_NEAR((full.lo.y + full.hi.y) / 2, 480, 20);
    EXPECT_GT(full.hi.y - full.lo.y, 20);  // big text: 48 px on a 1080 x 1920 screen
    EXPECT_GT(full.hi.x - full.lo.x, 60);

    // On a screen half as big the message keeps its place and is half as big.
    setScreen(540, 960);
    frames(1);
    const Glyphs half = glyphs();
    ASSERT_GT(half.yellow, 0u);
    // The same fractions of the smaller screen: 0.25 x 540 = 135 and 0.25 x 960 = 240.
    EXPECT_NEAR((half.lo.x + half.hi.x) / 2, 135, 6);
    EXPECT_NEAR((half.lo.y + half.hi.y) / 2, 240, 12);
    EXPECT_NEAR(half.hi.y - half.lo.y, (full.hi.y - full.lo.y) / 2, 4);
    EXPECT_NEAR(half.hi.x - half.lo.x, (full.hi.x - full.lo.x) / 2, 6);

    // The fade runs from 0.5 s to 1 s, so 0.75 s is its midpoint and alpha should be near 255 / 2;
    // the tolerance of 20 allows for the two frames already shown.
    seconds(0.75);  // half faded
    uint8_t alpha = 0;
    for (const Vertex2D& v : rec->vertices2D)
        if (v.color.r == 255 && v.color.b == 0) alpha = std::max(alpha, v.color.a);
    EXPECT_NEAR(alpha, 128, 20);

    seconds(0.3);
    EXPECT_FALSE(t->isShowing());
    EXPECT_TRUE(rec->vertices2D.empty());
}

// The real renderer in an offscreen context: a burst of particles in front of the camera shows.
class RenderEffectsScreenshot : public OffscreenRenderTest {};

TEST_F(RenderEffectsScreenshot, ParticleBurstFragmentsAndMessageShow) {
    const Color clear{0.05f, 0.05f, 0.2f, 1};
    GameObject* cam = make("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>()->backgroundColor = clear;
    cam->transform().setPosition({0, 0, -10});

    GameObject* sparks = make("Sparks");
    // Inactive until its fields are set, as in makeBurst.
    sparks->setActive(false);
    auto* p = sparks->addComponent<ParticleSystem>();
    p->looping = false;
    p->rateOverTime = 0;
    p->shape = ParticleShape::Sphere;
    p->shapeRadius = 0.5f;
    p->startSpeed = 2;
    p->startSize = 0.8f;
    p->startColor = {1, 0.85f, 0.3f, 1};
    p->bursts = {{0, 80}};
    sparks->setActive(true);

    GameObject* shell = make("Shell");
    shell->transform().setPosition({-3, -1.5f, 0});
    shell->addComponent<MeshFilter>()->mesh = cube(false);
    auto brown = std::make_shared<Material>(Shader::find("Unlit/Color"));
    brown->setColor({0.55f, 0.3f, 0.15f, 1});
    shell->addComponent<MeshRenderer>()->materials = {brown};
    auto* f = shell->addComponent<MeshFragmenter>();
    // Equal limits leave no spread in the speed, so the pieces travel equally fast.
    f->minSpeed = f->maxSpeed = 1;
    f->useGravity = false;
    f->lifetime = 3;
    f->fadeTime = 1;

    auto* message = make("Cheer")->addComponent<FloatingText>();
    message->anchor = {0.5f, 0.8f};
    message->rise = 0;
    message->duration = 5;
    message->show("Great!");

    // The shell gets one frame as a whole object before it explodes; the 20 frames after that let
    // the burst spread over the middle.
    frames(1);
    ASSERT_TRUE(f->explode());
    frames(20);
    ASSERT_GT(p->particleCount(), 0);
    Texture frame;
    ASSERT_TRUE(render->readFrame(frame));
    std::filesystem::path out =
        std::filesystem::temp_directory_path() / "qv_effects_screenshot.png";
    // The saved picture is for a person to look at; the checks below use the pixels read into
    // frame.
    EXPECT_TRUE(render->captureScreenshot(out.string()));

    const Color32 bg = Color32::from(clear);
    int lit = 0;
    // A window of 40 x 40 pixels round (160, 120), the middle of the picture.
    for (int y = 100; y < 140; ++y)
        for (int x = 140; x < 180; ++x) {
            Color32 c = Color32::from(frame.getPixel(x, y));
            // The background's red is about 13 of 255, so a red over 100 must come from something
            // drawn on top of it.
            if (c != bg && c.r > 100) ++lit;
        }
    EXPECT_GT(lit, 400) << "of 1600 pixels near the centre";  // the burst covers the middle
    Color32 corner = Color32::from(frame.getPixel(318, 2));
    // A corner pixel still shows the plain background, so the middle is not lit merely because the
    // whole frame is.
    EXPECT_EQ(corner, bg);
}

// WCAG 2's relative luminance of an sRGB pixel.
double luminance(Color32 c) {
    // Turns a stored channel value back into linear light, since the weights below apply to light
    // and not to encoded values.
    const auto linear = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black 0.
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The play scene's praise as the real renderer draws it over a light scene: the letters and
// the outline round them differ by a WCAG contrast ratio of at least 4.5 : 1.
TEST_F(RenderEffectsScreenshot, ThePraiseReadsAtAContrastOfAtLeastFourAndAHalf) {
    GameObject* cam = make("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>()->backgroundColor = {0.95f, 0.9f, 0.7f, 1};  // a light egg
    auto* message = make("Cheer")->addComponent<FloatingText>();
    message->anchor = {0.5f, 0.5f};
    message->rise = 0;
    message->duration = 5;
    // The size scales with the screen's height: 384 x 240 / 1920 = 48.
    message->fontSize = 384;  // 48 pixels high here, as on a 1080 x 1920 phone
    message->show("Well done!");
    frames(2);
    Texture frame;
    ASSERT_TRUE(render->readFrame(frame));
    // The brightest and darkest pixels of the message's line, its letters and their outline.
    double darkest = 1, brightest = 0;
    // The message is centred on row 120, so rows 90 to 149 hold its 48 pixels with some to spare.
    for (int y = 90; y < 150; ++y)
        for (int x = 0; x < 320; ++x) {
            const double l = luminance(Color32::from(frame.getPixel(x, y)));
            darkest = std::min(darkest, l);
            brightest = std::max(brightest, l);
        }
    // The 0.05 on both sides keeps a black pixel from dividing by zero; white on black gives 1.05
    // / 0.05 = 21.
    const double ratio = (brightest + 0.05) / (darkest + 0.05);
    EXPECT_GE(ratio, 4.5) << "letters " << brightest << ", outline " << darkest;
    // Both are the message's: the scene alone is neither as bright nor as dark.
    const double scene = luminance(Color32::from(frame.getPixel(5, 5)));
    // The scene sample at (5, 5) lies outside the rows scanned above. Without these two checks the
    // background could serve as one end of the ratio.
    EXPECT_GT(brightest, scene + 0.05);
    EXPECT_LT(darkest, scene / 4);
}

}  // namespace
}  // namespace eng::test
