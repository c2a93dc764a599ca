// A scene's content is made ready on the load workers before the scene is built: the build takes
// what they decoded (the files are not read again), a template is parsed once for the run, a
// file the workers cannot use fails its field as a read on the main thread would, a load asked
// for at once activates at the end of the frame after the one that asked, and a waiting load
// sends its pictures to the GPU a slice a frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animation_clip.h"
#include "engine/core/content_preload.h"
#include "engine/core/field_codecs.h"
#include "engine/render/material.h"
#include "engine/render/mesh_binary.h"
#include "engine/render/mesh_file.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

// Its four pointer fields each take a different kind of content file, so one object in a scene
// file covers all the kinds under test. The plain count shows whether an entry's other fields were
// still read after a file failed.
class Dressed : public Component {
    ENG_COMPONENT(Dressed, Component)
public:
    std::shared_ptr<Texture> picture;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::shared_ptr<AnimationClip> clip;
    int count = 0;
};
ENG_REGISTER(Dressed) {
    b.field("picture", &Dressed::picture)
        .field("mesh", &Dressed::mesh)
        .field("material", &Dressed::material)
        .field("clip", &Dressed::clip)
        .field("count", &Dressed::count);
}

// Asks for a scene at once from its first update.
class Asker : public Component {
    ENG_COMPONENT(Asker, Component)
public:
    std::string scene;
    void update() override {
        // Update runs again in later frames. Clearing the name after the request makes this test
        // stop them, so the scene is asked for once.
        if (scene.empty()) return;
        Engine::current().scenes().loadScene(scene);
        scene.clear();
    }
};
ENG_REGISTER(Asker) {
    b.field("scene", &Asker::scene);
}

// Builds its content files at run time below dir_, so that a test can change or remove them
// between the request for a scene and its activation.
class ScenePreloads : public EngineTest {
protected:
    // This must stay the same directory that content() returns, otherwise the engine looks for the
    // files somewhere other than where write() puts them.
    void configure(EngineConfig& c) override { c.contentDir = dir_.path() + "/content"; }
    std::string content(const std::string& relative) const {
        return dir_.path() + "/content/" + relative;
    }
    // An ofstream does not create missing directories, so the parents are made first. Binary mode
    // keeps PNG and mesh bytes from being altered as line ends. Writing an existing name replaces
    // the file, which the template and shared picture tests rely on.
    void write(const std::string& relative, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(content(relative)).parent_path());
        std::ofstream(content(relative), std::ios::binary) << bytes;
    }
    // Every picture is plain white, so its size is the only thing that tells one from another.
    // Tests that compare pictures therefore give them different sizes.
    void writePicture(const std::string& relative, int width, int height) {
        const std::vector<uint8_t> png = Texture(width, height, Color::white()).encodeToPNG();
        write(relative, std::string(png.begin(), png.end()));
    }
    void writeTriangle(const std::string& relative) {
        // The arrays are named locals that live until encode returns, so the parts may refer to
        // them without a copy.
        const std::vector<glm::vec3> positions{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        const std::vector<uint32_t> indices{0, 1, 2};
        meshbin::Parts parts;
        parts.name = "triangle";
        parts.positions = positions;
        parts.subMeshes.emplace_back(indices);
        write(relative, meshbin::encode(parts));
    }
    // Returns the texts rather than a count. A comparison with an empty list then prints what was
    // logged when it fails.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& line : log::captured())
            if (line.level == LogLevel::Error || line.level == LogLevel::Warning)
                out.push_back(line.text);
        return out;
    }
};

// The order is the point here: ask, wait for the workers, remove the files, and only then run the
// frame that builds. Anything the build still tried to read from those directories would be gone.
TEST_F(ScenePreloads, TheBuildTakesWhatTheWorkersDecodedWithoutReadingTheFilesAgain) {
    writePicture("pictures/front.png", 4, 2);
    writePicture("pictures/skin.png", 8, 8);
    writeTriangle("meshes/triangle.mesh");
    // The material names a picture of its own, which no scene field mentions. It can only be found
    // by reading the material, so the read ahead has to follow that second step.
    write("materials/skin.json",
          R"({"shader": "Standard", "textures": {"_MainTex": "pictures/skin.png"}})");
    write("clips/wave.json", R"({"name": "wave", "length": 2, "curves": []})");
    // The two objects cover both forms of mesh, binary and JSON, and both a material with a
    // picture and one without.
    write("scenes/dressed.json",
          R"({"objects": [{"name": "Dressed", "components": [{"type": "Dressed",
        "fields": {"picture": "pictures/front.png", "mesh": "meshes/triangle.mesh",
                   "material": "materials/skin.json", "clip": "clips/wave.json"}}]},
        {"name": "Authored", "components": [{"type": "Dressed", "fields": {"mesh": "meshes/authored.json",
                   "material": "materials/plain.json"}}]}]})");
    write("materials/plain.json", R"({"shader": "Standard", "color": [1, 0, 0, 1]})");
    write("meshes/authored.json",
          R"({"name": "authored", "vertices": [[0,0,0],[0,1,0],[1,0,0]], "subMeshes": [[0,1,2]]})");
    ASSERT_TRUE(engine().scenes().loadScene("dressed"));
    // Without this wait the removal below would race with the workers, and a file could vanish
    // before it was decoded.
    engine().scenes().awaitLoads(30);
    // Ready: the files can go, the scene is built from what was read.
    std::filesystem::remove_all(content("pictures"));
    std::filesystem::remove_all(content("meshes"));
    std::filesystem::remove_all(content("materials"));
    std::filesystem::remove_all(content("clips"));
    frames(1);
    GameObject* o = engine().find("Dressed");
    ASSERT_NE(o, nullptr);
    auto* d = o->getComponent<Dressed>();
    ASSERT_TRUE(d->picture && d->mesh && d->material && d->clip);
    // The picture is 4 by 2, not square, so swapped dimensions would show.
    EXPECT_EQ(d->picture->width(), 4);
    EXPECT_EQ(d->picture->height(), 2);
    EXPECT_EQ(d->mesh->vertices.size(), 3u);
    EXPECT_EQ(d->mesh->name, "triangle");
    // The material's picture is 8 wide and the field's is 4, so this also shows that the two were
    // not mixed up.
    ASSERT_TRUE(d->material->mainTexture());
    EXPECT_EQ(d->material->mainTexture()->width(), 8);
    EXPECT_EQ(d->clip->name, "wave");
    auto* authored = engine().find("Authored")->getComponent<Dressed>();
    ASSERT_TRUE(authored->mesh) << "an authored JSON mesh is read ahead too";
    EXPECT_EQ(authored->mesh->name, "authored");
    ASSERT_TRUE(authored->material) << "so is a material that names no pictures";
    // The file plain.json holds no name, so the material takes it from the file's own name.
    EXPECT_EQ(authored->material->name, "plain");
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(ScenePreloads, FilesTheWorkersCannotUseFailTheirFieldAndTheSceneStillLoads) {
    write("pictures/junk.png", "not a picture at all");
    // The right opening bytes and then a single one more: the file starts as a binary mesh and
    // ends before any mesh content.
    write("meshes/cut.mesh", std::string(meshbin::kMagic) + "\x03");
    // Three ways to fail: a picture that does not decode, a mesh that is cut short and a file that
    // does not exist. The count stands after the two broken fields of its entry.
    write("scenes/faulty.json",
          R"({"objects": [{"name": "Faulty", "components": [{"type": "Dressed",
        "fields": {"picture": "pictures/junk.png", "mesh": "meshes/cut.mesh", "count": 7}}]},
        {"name": "Missing", "components": [{"type": "Dressed", "fields": {"picture": "pictures/none.png"}}]}]})");
    // A field that cannot be filled does not fail the scene, so the load still reports success.
    ASSERT_TRUE(engine().scenes().loadSceneNow("faulty"));
    for (const char* name : {"Faulty", "Missing"}) {
        GameObject* o = engine().find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->getComponent<Dressed>()->picture, nullptr) << name;
    }
    EXPECT_EQ(engine().find("Faulty")->getComponent<Dressed>()->mesh, nullptr);
    // The member's default is 0, so 7 can only have come from the file.
    EXPECT_EQ(engine().find("Faulty")->getComponent<Dressed>()->count, 7)
        << "the other fields are read";
    for (const char* file : {"junk.png", "cut.mesh", "none.png"})
        EXPECT_TRUE(log::contains(file)) << file;
}

TEST_F(ScenePreloads, ATemplateIsParsedOnceForTheRun) {
    write(
        "templates/egg.json",
        R"({"object": {"name": "Egg", "components": [{"type": "Dressed", "fields": {"count": 1}}]}})");
    std::string shelf = R"({"objects": [)";
    // A comma goes before each entry but the first, as JSON allows none at the end of a list. The
    // closing brackets are added when the text is written.
    for (int i = 0; i < 25; ++i)
        shelf += std::string(i ? "," : "") + R"({"template": "templates/egg.json"})";
    write("scenes/shelf.json", shelf + "]}");
    ASSERT_TRUE(engine().scenes().loadSceneNow("shelf"));
    EXPECT_EQ(engine().findAll("Egg").size(), 25u);
    // A changed file is not read again in this run: the template was parsed once.
    write(
        "templates/egg.json",
        R"({"object": {"name": "Egg", "components": [{"type": "Dressed", "fields": {"count": 2}}]}})");
    GameObject* later = engine().instantiateTemplate("templates/egg.json");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->getComponent<Dressed>()->count, 1);
}

// Scene a uses shared and only_a, scene b uses shared and only_b. Replacing a with b must
// therefore keep the first picture and let the second go.
TEST_F(ScenePreloads, APictureStaysWhileAnySceneUsesItAndGoesWithTheLast) {
    writePicture("pictures/shared.png", 4, 4);
    writePicture("pictures/only_a.png", 2, 2);
    writePicture("pictures/only_b.png", 2, 2);
    auto scene = [&](const std::string& name, const std::string& own) {
        write("scenes/" + name + ".json",
              R"({"objects": [{"name": "Dressed", "components": [{"type": "Dressed",
            "fields": {"picture": "pictures/shared.png"}}]},
            {"name": "Own", "components": [{"type": "Dressed", "fields": {"picture": ")" +
                  own + R"("}}]}]})");
    };
    scene("a", "pictures/only_a.png");
    scene("b", "pictures/only_b.png");
    ASSERT_TRUE(engine().scenes().loadSceneNow("a"));
    // Weak pointers, because a shared one held by the test would itself keep the picture alive and
    // hide whether the scenes release it.
    std::weak_ptr<Texture> shared = engine().find("Dressed")->getComponent<Dressed>()->picture;
    std::weak_ptr<Texture> onlyA = engine().find("Own")->getComponent<Dressed>()->picture;
    ASSERT_FALSE(shared.expired() || onlyA.expired());
    ASSERT_TRUE(engine().scenes().loadScene("b"));
    engine().scenes().awaitLoads(30);
    // The picture both scenes name is kept for the new one, not read again: its file is gone.
    std::filesystem::remove(content("pictures/shared.png"));
    frames(2);
    ASSERT_EQ(engine().scenes().activeScene().name(), "b");
    // Compares the pointers, not the sizes: a picture decoded a second time would be equal in size
    // but another object.
    EXPECT_EQ(engine().find("Dressed")->getComponent<Dressed>()->picture, shared.lock());
    EXPECT_TRUE(onlyA.expired()) << "a picture only the old scene used goes with it";
    EXPECT_EQ(errors(), std::vector<std::string>{});
    // Once nobody uses it, a file is read again when a scene names it.
    writePicture("pictures/only_a.png", 6, 6);
    ASSERT_TRUE(engine().scenes().loadSceneNow("a"));
    // The file was 2 wide when first loaded and is 6 wide now, so a leftover of the old picture
    // would show as 2.
    EXPECT_EQ(engine().find("Own")->getComponent<Dressed>()->picture->width(), 6);
}

// A picture of 4 MiB goes up in slices of the per-frame budget while the load waits for its
// activation; the activation frame then has nothing left to send, and the GPU alone holds it.
TEST_F(ScenePreloads, AWaitingLoadSendsItsPicturesToTheGpuASliceAFrame) {
    // The rendering must be installed before the next line, which uses the render system without
    // checking that it is there.
    installRendering(engine(), RenderBackendKind::Null);
    RenderBackend& backend = engine().subsystem<RenderSystem>()->backend();
    writePicture("pictures/big.png", 1024, 1024);
    writePicture("pictures/small.png", 4, 4);
    write("scenes/big.json", R"({"objects": [{"name": "Dressed", "components": [{"type": "Dressed",
        "fields": {"picture": "pictures/big.png"}}]}, {"name": "Small", "components": [{"type": "Dressed",
        "fields": {"picture": "pictures/small.png"}}]}]})");
    auto op = engine().scenes().loadSceneAsync("big");
    ASSERT_TRUE(op);
    // Set before any frame runs, since the load would otherwise be free to activate in the first
    // one.
    op->allowSceneActivation = false;
    std::vector<PixelRect> sent;
    for (int frame = 0; frame < 8; ++frame) {
        // Cleared in each round, so that the sum below covers one frame and can be held against
        // the budget of one frame.
        backend.stats().clearUploads();
        engine().scenes().awaitLoads(30);
        frames(1);
        size_t bytes = 0;
        for (const PixelRect& r : backend.stats().uploads) {
            bytes += static_cast<size_t>(r.w) * r.h * sizeof(Color32);
            sent.push_back(r);
        }
        EXPECT_LE(bytes, ScenePreload::kUploadBytesPerPoll) << "frame " << frame;
    }
    int bigRows = 0, bigSlices = 0;
    // The small picture is 4 wide, so the width is enough to pick out the slices of the big one.
    for (const PixelRect& r : sent)
        if (r.w == 1024) {
            // The rows sent so far are where the next slice must start. Two equal halves, for
            // example, would start at 0 and 512 and end with a sum of 1024.
            EXPECT_EQ(r.y, bigRows) << "bottom rows first, each slice after the last";
            bigRows += r.h;
            ++bigSlices;
        }
    EXPECT_EQ(bigRows, 1024);
    EXPECT_EQ(bigSlices, 2);
    // The scene active before any load has an empty name, so this shows that eight frames passed
    // without an activation.
    EXPECT_EQ(engine().scenes().activeScene().name(), std::string()) << "still waiting";

    // Forgets the slices sent while waiting, so that what is left belongs to the activation frame
    // alone.
    backend.stats().clearUploads();
    op->allowSceneActivation = true;
    frames(1);
    ASSERT_EQ(engine().scenes().activeScene().name(), "big");
    EXPECT_TRUE(backend.stats().uploads.empty()) << "everything went before the activation";
    auto picture = engine().find("Dressed")->getComponent<Dressed>()->picture;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1024);
    EXPECT_FALSE(picture->hasPixels()) << "a content picture nobody reads keeps no CPU copy";
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// The request comes from inside a frame, and that frame's end is too early for it. A request made
// between frames, as in the other tests, is activated by the first frame that follows.
TEST_F(ScenePreloads, ALoadAskedForAtOnceActivatesAtTheEndOfTheNextFrame) {
    write(
        "scenes/from.json",
        R"({"objects": [{"name": "Asker", "components": [{"type": "Asker", "fields": {"scene": "to"}}]}]})");
    write("scenes/to.json", R"({"objects": [{"name": "Arrived"}]})");
    ASSERT_TRUE(engine().scenes().loadSceneNow("from"));
    frames(1);  // the asker's first update asks
    EXPECT_TRUE(engine().scenes().activationWaiting());
    EXPECT_EQ(engine().scenes().activeScene().name(), "from") << "not in the frame that asked";
    frames(1);
    EXPECT_EQ(engine().scenes().activeScene().name(), "to");
    EXPECT_NE(engine().find("Arrived"), nullptr);
    EXPECT_FALSE(engine().scenes().activationWaiting());
}

// Both requests are made before any frame runs, so the first is still waiting when the second
// arrives. It names a picture, so there is content to prepare for the scene that is dropped.
TEST_F(ScenePreloads, ALaterAskReplacesOneThatHasNotActivated) {
    writePicture("pictures/first.png", 2, 2);
    write("scenes/first.json", R"({"objects": [{"name": "First", "components": [{"type": "Dressed",
        "fields": {"picture": "pictures/first.png"}}]}]})");
    write("scenes/second.json", R"({"objects": [{"name": "Second"}]})");
    ASSERT_TRUE(engine().scenes().loadScene("first"));
    ASSERT_TRUE(engine().scenes().loadScene("second"));
    frames(1);
    EXPECT_EQ(engine().scenes().activeScene().name(), "second");
    EXPECT_EQ(engine().find("First"), nullptr);
    EXPECT_NE(engine().find("Second"), nullptr);
    // Two more frames give the dropped request a chance to turn up late and take over from the
    // second scene.
    frames(2);
    EXPECT_EQ(engine().scenes().activeScene().name(), "second")
        << "the replaced ask never activates";
}

}  // namespace
}  // namespace eng::test
