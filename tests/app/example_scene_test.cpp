// The example scene of the README, played by its script through the headless player: the new
// component registers, the scene and its templates load cleanly, and the script's checks hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/player.h"
#include "source_paths.h"
#include "support/engine_fixture.h"

namespace {

int errorLines(const std::string& log) {
    std::ifstream in(log);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find("[error]") != std::string::npos;
    return n;
}

TEST(ExampleScene, ItsScriptPlaysThroughAndTheCountIsKept) {
    eng::test::TempDir dir;
    player::Options o;
    o.headless = true;
    o.scene = "Example";
    o.script = QV_SOURCE_DIR "/content/scripts/example.txt";
    o.dataDir = dir.path();
    o.adServer = "none";
    ASSERT_EQ(player::run(o), 0);
    EXPECT_EQ(errorLines(dir.path() + "/engine.log"), 0);

    // A second run starts from the kept count: three more taps make six.
    const std::string again = dir.path() + "/again.txt";
    std::ofstream(again) << "frames 5\nexpect-setting exampleTaps 3\ntap-object \"Tap Me\"\n"
                            "tap-object \"Tap Me\"\ntap-object \"Tap Me\"\n"
                            "expect-setting exampleTaps 6\n";
    o.script = again;
    EXPECT_EQ(player::run(o), 0);
}

}  // namespace
