// The prank demo played end to end by the headless player: the menu arms a prank by touches or
// by seconds, the stage scene that follows shows it, and the menu's choices come back in the
// next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/player.h"
#include "engine/core/settings.h"
#include "support/engine_fixture.h"

namespace QuorvelPrank::test {
namespace {

class PrankDemo : public ::testing::Test {
protected:
    int play(const std::string& script, const std::string& data) {
        std::filesystem::create_directories(data);
        const std::string file = data + "/play.txt";
        std::ofstream(file) << script;
        player::Options o;
        o.headless = true;
        o.script = file;
        o.dataDir = data;
        o.adServer = "none";
        o.scene = "PrankMenu";
        return player::run(o);
    }
    // Lines of the run's engine log that contain `part`.
    static int logLines(const std::string& data, std::string_view part) {
        std::ifstream in(data + "/engine.log");
        std::string line;
        int n = 0;
        while (std::getline(in, line)) n += line.find(part) != std::string::npos;
        return n;
    }
    static int vibrations(const std::string& data) { return logLines(data, "handheld: vibrate"); }
    eng::test::TempDir dir;
};

// Touches, the spider on the second group and the hiss on the second page of sounds; the
// prank fires at the fifth touch (the tap on "Next scene" is the first).
const char* kByTouches = R"(frames 5
tap-object "Touches Button"
tap-object "Page Right"
wait 0.6
tap-object Hiss
tap-object "Animations Group"
tap-object Spider
expect-setting QuorvelPrank_SecondsOrTouches Touches
expect-setting QuorvelPrank_ItemsType Animations
expect-setting QuorvelPrank_itemsPageIndex_metadata 1
tap-object "Start Button"
wait 0.5
expect-object Armed active
expect-object Menu inactive
tap-object "Next Button"
wait 0.5
expect-scene PrankStage
tap-object "Stage Background"
tap-object "Stage Background"
tap-object "Stage Background"
screenshot before.png
expect-object "Prank Spider" missing
tap-object "Stage Background"
wait 0.5
expect-object "Prank Spider" active
expect-object "Prank Hiss" active
screenshot after.png
)";

TEST_F(PrankDemo, APrankArmedByTouchesFiresInTheStageAtTheFifthTouch) {
    const std::string data = dir.path() + "/touches";
    ASSERT_EQ(play(kByTouches, data), 0);
    EXPECT_TRUE(std::filesystem::exists(data + "/before.png"));
    EXPECT_TRUE(std::filesystem::exists(data + "/after.png"));
    EXPECT_EQ(vibrations(data), 1) << "the spider vibrates once";
    EXPECT_EQ(logLines(data, "[error]"), 0) << "the demo's scenes and templates load cleanly";

    // The next run of the menu shows the last choices again.
    const char* restored = R"(frames 5
expect-setting QuorvelPrank_SecondsOrTouches Touches
expect-setting QuorvelPrank_ItemsType Animations
expect-object "Touches Row" active
expect-object "Animation Items" active
expect-object "Sound Items" inactive
)";
    EXPECT_EQ(play(restored, data), 0);
}

// Seconds, lowered from 10 to 3, with the default items: the scream and the cracked screen.
const char* kBySeconds = R"(frames 5
tap-object "Seconds Minus"
tap-object "Seconds Minus"
tap-object "Seconds Minus"
tap-object "Seconds Minus"
tap-object "Seconds Minus"
tap-object "Seconds Minus"
tap-object "Seconds Minus"
expect-object "Touches Row" inactive
tap-object "Start Button"
wait 0.5
tap-object "Next Button"
wait 1.5
screenshot before.png
expect-object "Prank Cracked Screen" missing
wait 1.5
expect-object "Prank Cracked Screen" active
expect-object "Prank Scream" active
screenshot after.png
key back press
frames 2
expect-object "Prank Cracked Screen" missing
)";

TEST_F(PrankDemo, APrankArmedBySecondsFiresWhenTheyHavePassed) {
    const std::string data = dir.path() + "/seconds";
    ASSERT_EQ(play(kBySeconds, data), 0);
    EXPECT_TRUE(std::filesystem::exists(data + "/after.png"));
    EXPECT_EQ(vibrations(data), 1) << "the cracked screen vibrates once";
    EXPECT_EQ(logLines(data, "[error]"), 0);
}

}  // namespace
}  // namespace QuorvelPrank::test
