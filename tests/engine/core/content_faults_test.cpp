// Content files are outside input too: a wrongly typed or out-of-range field fails that file (or
// falls back) with a log line naming the file and the field, and loading goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/read_file.h"
#include "engine/core/scene_file.h"
#include "engine/render/assets.h"
#include "engine/render/material.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

class ContentFaults : public EngineTest {
protected:
    void configure(EngineConfig& c) override {
        c.contentDir = dir_.path() + "/content";
        // The folder has to exist before write() is used, because an ofstream doesn't create
        // missing directories.
        std::filesystem::create_directories(c.contentDir);
    }
    // Returns the full path, which the tests hand to the loaders and then look for in the log. The
    // stream is a temporary, so the file is flushed and closed before the path is returned.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = config_.contentDir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

// Files are read whole at their exact size; what cannot be read as a file answers false.
TEST_F(ContentFaults, FilesAreReadWholeAndWhatIsNoFileIsRefused) {
    std::string bytes(300000, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values, zeros and line ends included.
    // A read that stops at a zero or translates line ends would show up as a difference.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    struct Case {
        std::string path;
        bool readable;
        std::string expected;
    } cases[] = {
        {write("binary.bin", bytes), true, bytes},
        {write("empty.txt", ""), true, ""},
        {config_.contentDir + "/missing.txt", false, ""},
        {config_.contentDir, false, ""},  // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starting with old content shows that reading the empty file clears the string. What a
        // refused read leaves in it isn't checked.
        std::string out = "stale";
        ASSERT_EQ(readFile(c.path, out), c.readable);
        if (c.readable) {
            EXPECT_EQ(out.size(), c.expected.size());
            EXPECT_TRUE(out == c.expected);
        }
    }
}

// One bad content file: the name it is written under, its JSON text and a piece of the expected
// log line.
struct FaultCase {
    const char* file;
    std::string text;
    const char* field;  // the log line names it
};

TEST_F(ContentFaults, WronglyTypedFieldsFailTheFileNotTheProcess) {
    // The number that opens each row below is an index into this array: 0 loads a mesh, 1 an
    // animation clip, 2 an animator controller. Reordering the loaders means renumbering the rows.
    const std::function<bool(const std::string&)> loaders[] = {
        [](const std::string& p) { return loadMeshFile(p) != nullptr; },
        [](const std::string& p) { return loadAnimationClip(p) != nullptr; },
        [](const std::string& p) {
            // The second argument maps one string to another; the identity used here leaves it as
            // it is.
            return loadAnimatorController(p, [](const std::string& s) { return s; }) != nullptr;
        },
    };
    // Numbers such as 1e300, 1e39 and 1e40 are valid JSON and fit a double, but they exceed the
    // float maximum of about 3.4e38. They must therefore be refused as not finite instead of
    // turning into infinity.
    const std::pair<int, FaultCase> cases[] = {
        {0,
         {"name.mesh.json", R"({"name": 5, "vertices": [[0,0,0],[1,0,0],[0,1,0]]})",
          "\"name\" must be a string"}},
        {0, {"huge.mesh.json", R"({"vertices": [[1e300,0,0],[1,0,0],[0,1,0]]})", "finite numbers"}},
        {1, {"name.clip.json", R"({"name": 5, "curves": []})", "\"name\" must be a string"}},
        {1, {"loop.clip.json", R"({"loop": "yes"})", "\"loop\" must be true or false"}},
        {1,
         {"path.clip.json",
          R"({"curves": [{"path": [], "property": "position", "keys": [[0,0,0,0]]}]})",
          "curve 0: \"path\" must be a string"}},
        {1,
         {"key.clip.json", R"({"curves": [{"property": "scale", "keys": [[0,1e39,0,0]]}]})",
          "finite numbers"}},
        {1, {"length.clip.json", R"({"length": "long"})", "\"length\" must be a finite number"}},
        {2, {"layer.ctl.json", R"({"layers": [5]})", "layer 0: not an object"}},
        {2,
         {"lname.ctl.json", R"({"layers": [{"name": 5, "states": [{"name": "A"}]}]})",
          "\"name\" must be a string"}},
        {2,
         {"speed.ctl.json", R"({"layers": [{"states": [{"name": "A", "speed": "fast"}]}]})",
          "state 'A': \"speed\" must be a finite number"}},
        {2,
         {"to.ctl.json", R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": 3}]}]})",
          "transition 0: \"to\" must be a string"}},
        {2,
         {"ptype.ctl.json",
          R"({"parameters": [{"name": "p", "type": 1}], "layers": [{"states": [{"name": "A"}]}]})",
          "parameter 'p': \"type\" must be a string"}},
        {2,
         {"thr.ctl.json",
          R"({"parameters": [{"name": "n", "type": "int"}], "layers": [{"states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"int": "n", "greater": 1e40}]}]}]})",
          "\"greater\" must be a finite number"}},
    };
    for (const auto& [loader, c] : cases) {
        SCOPED_TRACE(c.file);
        // Without this, a line logged for an earlier row could satisfy the checks of this one.
        log::clearCaptured();
        const std::string path = write(c.file, c.text);
        EXPECT_FALSE(loaders[loader](path));
        EXPECT_TRUE(log::contains(path)) << "the log names the file";
        EXPECT_TRUE(log::contains(c.field)) << "the log names the field";
    }
}

// Unlike the loaders above, a material still loads. The fallback works channel by channel: 1e300
// and "red" each become 1, while the valid 0.5 beside them is kept.
TEST_F(ContentFaults, MaterialWithBadFieldsFallsBack) {
    const std::string path =
        write("odd.mat.json", R"({"shader": 5, "color": [1e300, "red", 0.5]})");
    std::shared_ptr<Material> m = loadMaterialFile(path);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(log::contains(path + "': \"shader\" must be a string; using Standard"));
    const Color c = m->color();
    EXPECT_EQ(c.r, 1.f);
    EXPECT_EQ(c.g, 1.f);
    EXPECT_EQ(c.b, 0.5f);
}

// Covers a template that names itself and a cycle over two files, a to b and back to a. Only the
// child that would close the cycle is left out, so the root is still returned.
TEST_F(ContentFaults, TemplateCyclesAreRefused) {
    write("self.json", R"({"object": {"name": "Self", "children": [{"template": "self.json"}]}})");
    write("a.json", R"({"object": {"name": "A", "children": [{"template": "b.json"}]}})");
    write("b.json", R"({"object": {"name": "B", "children": [{"template": "a.json"}]}})");
    for (const char* name : {"self.json", "a.json"}) {
        SCOPED_TRACE(name);
        log::clearCaptured();
        std::vector<GameObject*> created;
        GameObject* root = loadTemplateFile(engine(), engine().contentPath(name), nullptr, created);
        ASSERT_NE(root, nullptr) << "the rest of the template is built";
        EXPECT_TRUE(log::contains("includes itself"));
        // For a.json these are at most A and B; a cycle followed even once more would add a third
        // object.
        EXPECT_LE(created.size(), 2u);
    }
}

TEST_F(ContentFaults, DeepNestingIsCutOff) {
    std::string deep = R"({"objects": [)";
    // Deep enough that handling each level in a nested call would need 100000 calls on the stack
    // at once.
    const int levels = 100000;
    for (int i = 0; i < levels; ++i) deep += R"({"name": "n", "children": [)";
    // Each pass closes one children array and its object; the line after the loop closes the
    // scene's own array and object.
    for (int i = 0; i < levels; ++i) deep += "]}";
    deep += "]}";
    const std::string path = write("deep.scene.json", deep);
    std::vector<GameObject*> created;
    // Exceeding the depth limit isn't a failure: the load returns true with the outer 64 objects
    // built, and the rest is reported in the log.
    EXPECT_TRUE(loadSceneFile(engine(), path, engine().scenes().activeScene(), created));
    EXPECT_EQ(created.size(), 64u);
    EXPECT_TRUE(log::contains("objects nested deeper than 64; skipped"));
}

}  // namespace
}  // namespace eng::test
