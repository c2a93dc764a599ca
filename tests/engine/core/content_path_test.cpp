#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace eng::test {
namespace {

class ContentPath : public EngineTest {};

// Content names files by paths relative to the content folder (or the generated one); a name
// that leads outside is refused, said in the log, before any file is tried.
TEST_F(ContentPath, NamesStayInsideTheirFolder) {
    const std::string content = engine().config().contentDir,
                      generated = engine().config().generatedDir;
    const struct {
        const char* relative;
        std::string path;  // empty: refused
    } cases[] = {
        {"scenes/home.json", content + "/scenes/home.json"},
        {"generated/music/a.wav", generated + "/music/a.wav"},
        {"pictures/./egg.png", content + "/pictures/./egg.png"},
        {"pictures/../scenes/home.json", content + "/pictures/../scenes/home.json"},
        {"../secret", ""},
        {"scenes/../../secret", ""},
        {"generated/../scenes/home.json", ""},
        {"/etc/passwd", ""},
        {"generated//etc/passwd", ""},
    };
    for (const auto& c : cases) {
        log::clearCaptured();
        EXPECT_EQ(engine().contentPath(c.relative), c.path) << c.relative;
        EXPECT_EQ(log::contains("leads outside the content folder"), c.path.empty()) << c.relative;
    }
}

}  // namespace
}  // namespace eng::test
