// The game played end to end by the headless player: scripts tap an egg at home, rub the foil
// off, cut the egg, pinch the capsule, throw the toy into the album and go home again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "app/player.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "game/album.h"
#include "source_paths.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

// Slot i of the home screen wears skin 24 - i, so a slot and its skin differ.
int skinOfSlot(int slot) {
    return 24 - slot;
}

// The toy templates of every skin, as the play scene's roster lists them.
std::set<int> toysOfSkin(int skin) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/content/scenes/test.json");
    auto scene = nlohmann::json::parse(in, nullptr, false);
    std::set<int> toys;
    for (auto& object : scene["objects"])
        for (auto& component : object["components"])
            if (component["type"] == "LoadSurpriseEgg")
                for (auto& record : component["fields"]["Skins"])
                    if (record["eggID"] == skin)
                        for (auto& path : record["Giftes"]) {
                            const std::string p =
                                path.get<std::string>();  // templates/toys/toy_NN.json
                            toys.insert(std::stoi(p.substr(p.size() - 7, 2)));
                        }
    return toys;
}

// The player's screen is the phone profile's 1080 x 1920; positions below are for it.
// A release anywhere closes an open hint panel; with none open it is a harmless tap.
constexpr const char* kCloseHint = "tap 540 1000\nwait 0.3\n";

// Rubbing as a child does: two rounds of rubbing each foil half where it shows, each followed by
// a quarter turn with the left rotate button, then rubbing the whole egg until the foil is off.
std::string rubTheFoilOff() {
    std::string s;
    for (int round = 0; round < 2; ++round)
        s += "scrub-component ScratchIt 0 5\nscrub-component ScratchIt 1 5\n"
             "hold-object \"Rotate Left\" 1.5\n";
    return s + "expect-object \"Foil Left\" active\nscrub-object \"Chocolate Egg\" 5\n";
}

// How the chocolate egg is opened: a swipe cuts it, six taps or a hard knock in shake mode burst
// it.
enum class Opening { Cut, Taps, Knock };

std::string open(Opening how) {
    switch (how) {
        case Opening::Cut:
            return "swipe-object \"Chocolate Egg\" down\n";
        case Opening::Taps: {
            std::string s;
            for (int tap = 0; tap < 6; ++tap) s += "tap-object \"Chocolate Egg\"\nwait 0.15\n";
            return s;
        }
        case Opening::Knock:
            return "accel 0 -1 0\ntap-object Shake\nwait 0.5\nexpect-object StopShake active\n"
                   "accel -5 -1 0\nframes 1\naccel 0 -1 0\nwait 1.5\n"
                   // The split stops shake mode, so the capsule can be pinched.
                   "expect-object Shake active\n";
    }
    return "";
}

struct EggPlay {
    int slot = 0;
    Opening opening = Opening::Cut;
    bool byComponent = false;  // tap-component EggSelection N (all eggs still on the shelf)
    bool firstInRun = true;    // hints show once per run
    bool throwToy = true;      // else the script stops once the toy is out
    std::optional<int> toy;    // known once a probe run has drawn it
    bool toyIsNew = true;
};

// One egg from the home screen to its toy; with a known toy also the throw and the way home.
std::string playEgg(const EggPlay& e) {
    const int skin = skinOfSlot(e.slot);
    std::ostringstream s;
    s << "expect-scene home\n";
    if (e.byComponent)
        s << "tap-component EggSelection " << e.slot << "\n";
    else
        s << "tap-object \"Egg " << e.slot << "\"\n";
    s << "wait 0.5\nexpect-scene test\n"
      << "expect-setting SkinIndex " << skin << "\n"
      << "expect-setting SkinIndex-" << skin << " 1\n"
      << "expect-object \"Foil Left\" active\n";
    if (e.firstInRun) s << "expect-object Tutorial1 active\n";
    s << kCloseHint << "expect-object Tutorial1 inactive\n";

    s << rubTheFoilOff()
      << "expect-object \"Foil Left\" missing\nexpect-object \"Foil Right\" missing\n";
    if (e.firstInRun) s << "expect-object Tutorial2 active\n";
    s << kCloseHint << "expect-object Tutorial2 inactive\n";

    s << "wait 1\nexpect-object Capsule inactive\n"
      << open(e.opening) << "expect-object Capsule active\n"
      << "wait 1.2\n";
    if (e.firstInRun) s << "expect-object Tutorial3 active\n";
    s << kCloseHint << "expect-object Tutorial3 inactive\n";

    s << "pinch-component SuppriceEgg 0 out\nwait 1.5\n";
    if (e.toy)
        s << "expect-object \"Toy " << std::setw(2) << std::setfill('0') << *e.toy << "\" active\n"
          << "expect-setting ItemCollected-" << *e.toy << " 1\n";
    if (!e.throwToy) return s.str();
    s << "wait 3\n";
    if (e.firstInRun)
        s << "expect-object Tutorial4 active\n"
          << kCloseHint
          << "expect-object Tutorial4 inactive\nexpect-object \"Tutorial4 Swipe\" active\n"
          // The swipe hint comes up after a moment, so the toy is seen between the two.
          << "wait 1.8\n"
          << kCloseHint << "expect-object \"Tutorial4 Swipe\" inactive\n";
    // A swipe upwards throws the toy; it flies for about 3.3 s.
    s << "swipe 540 1100 540 500 0.3\nwait 4\n";
    if (!e.toy) {
        // A probe's first toy is new: its album page has a home button.
        s << "tap-object Home\nwait 0.5\n";
    } else if (e.toyIsNew) {
        const std::string page = album::pageFor(*e.toy);
        s << "expect-scene \"" << page << "\"\n"
          << "expect-setting Current " << *e.toy << "\n";
        if (page != "home")
            s << "wait 0.5\nexpect-object Blink active\ntap-object Home\nwait 0.5\n";
    } else {
        s << "expect-scene test\nexpect-object Tutorial5 active\n"
          << kCloseHint << "tap-object Home\nwait 0.5\n";
    }
    s << "expect-scene home\n"
      << "expect-object \"Egg " << e.slot << "\" missing\n";
    return s.str();
}

class PlayScript : public ::testing::Test {
protected:
    void SetUp() override { eng::log::setConsoleLevel(eng::LogLevel::Error); }

    // A fresh data folder whose home screen has been set up: slot i wears skin 24 - i.
    std::string freshData(const std::string& name) {
        std::string data = dir.path() + "/" + name;
        std::filesystem::create_directories(data);
        eng::SettingsStore store(data + "/settings.db");
        store.setInt("isFirstLoaded", 1);
        for (int slot = 0; slot < 25; ++slot)
            store.setInt("SkinIndex-" + std::to_string(slot) + "SK", skinOfSlot(slot));
        return data;
    }
    int play(const std::string& script, const std::string& data) {
        const std::string file = data + "/play.txt";
        std::ofstream(file) << script;
        player::Options o;
        o.headless = true;
        o.script = file;
        o.dataDir = data;
        o.adServer = "none";
        o.online = true;
        o.scene = "home";
        return player::run(o);
    }
    // The toys in the album of a finished run.
    std::set<int> collected(const std::string& data) {
        eng::SettingsStore store(data + "/settings.db");
        std::set<int> toys;
        for (int n = 0; n <= 99; ++n)
            if (store.getInt(album::collectedKey(n), 0) == 1) toys.insert(n);
        return toys;
    }
    int current(const std::string& data) {
        return eng::SettingsStore(data + "/settings.db").getInt("Current", 0);
    }

    eng::test::TempDir dir;
};

TEST_F(PlayScript, OneEggFromTheShelfToItsToyInTheAlbum) {
    // The toy is drawn at random: a first run (same seed, same input) finds out which.
    EggPlay egg{.slot = 7, .byComponent = true, .throwToy = false};
    const std::string probe = freshData("probe");
    ASSERT_EQ(play("frames 3\n" + playEgg(egg), probe), 0);
    const std::set<int> drawn = collected(probe);
    ASSERT_EQ(drawn.size(), 1u) << "one toy came out";
    const int toy = *drawn.begin();
    EXPECT_TRUE(toysOfSkin(skinOfSlot(7)).count(toy))
        << "toy " << toy << " is not in the egg's list";

    egg.toy = toy;
    egg.throwToy = true;
    const std::string data = freshData("play");
    ASSERT_EQ(play("frames 3\n" + playEgg(egg), data), 0);
    EXPECT_EQ(collected(data), drawn);
    EXPECT_EQ(current(data), toy);
}

TEST_F(PlayScript, TwoEggsFillTheAlbumAndEachNewToyOpensItsPage) {
    EggPlay first{.slot = 3, .byComponent = true};
    EggPlay second{.slot = 11, .firstInRun = false};
    // The toys are drawn at random: a first run (same seed, same input) finds out which.
    const std::string probe = freshData("probe");
    const std::string probeScript =
        "frames 3\n" + playEgg(first) +
        playEgg(EggPlay{.slot = 11, .firstInRun = false, .throwToy = false});
    ASSERT_EQ(play(probeScript, probe), 0);
    const int toyA = current(probe);
    std::set<int> drawn = collected(probe);
    ASSERT_TRUE(drawn.count(toyA));
    drawn.erase(toyA);
    ASSERT_LE(drawn.size(), 1u);
    const int toyB = drawn.empty() ? toyA : *drawn.begin();
    EXPECT_TRUE(toysOfSkin(skinOfSlot(3)).count(toyA));
    EXPECT_TRUE(toysOfSkin(skinOfSlot(11)).count(toyB));

    first.toy = toyA;
    second.toy = toyB;
    second.toyIsNew = toyB != toyA;
    const std::string data = freshData("play");
    const std::string script =
        "frames 3\n"
        "expect-setting ItemCollected-" +
        std::to_string(toyA) + " missing\n" + playEgg(first) + playEgg(second) +
        "expect-setting ItemCollected-" + std::to_string(toyA) +
        " 1\n"
        "expect-setting ItemCollected-" +
        std::to_string(toyB) +
        " 1\n"
        "expect-setting Current " +
        std::to_string(second.toyIsNew ? toyB : toyA) + "\n";
    ASSERT_EQ(play(script, data), 0);
    EXPECT_EQ(collected(data), (std::set<int>{toyA, toyB}));
}

// Each way of opening the egg, from the shelf to the toy's album page.
class PlayEachOpening : public PlayScript, public ::testing::WithParamInterface<Opening> {};

TEST_P(PlayEachOpening, FromTheShelfThroughTheOpeningToTheToysAlbumPage) {
    EggPlay egg{.slot = 5, .opening = GetParam(), .byComponent = true, .throwToy = false};
    const std::string probe = freshData("probe");
    ASSERT_EQ(play("frames 3\n" + playEgg(egg), probe), 0);
    const std::set<int> drawn = collected(probe);
    ASSERT_EQ(drawn.size(), 1u) << "one toy came out";
    egg.toy = *drawn.begin();
    egg.throwToy = true;
    const std::string data = freshData("play");
    ASSERT_EQ(play("frames 3\n" + playEgg(egg), data), 0);
    EXPECT_EQ(current(data), *egg.toy);
}

std::string openingName(const ::testing::TestParamInfo<Opening>& info) {
    switch (info.param) {
        case Opening::Cut:
            return "Cut";
        case Opening::Taps:
            return "SixTaps";
        case Opening::Knock:
            return "Knock";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Openings, PlayEachOpening,
                         ::testing::Values(Opening::Cut, Opening::Taps, Opening::Knock),
                         openingName);

// A screen a user may pick: a named device profile, or a size and density.
struct Screen {
    const char* name;
    const char* device;
    int width = 0, height = 0, dpi = 0;
};

// The built-in demo starts in the start-up scene and must pass on any saved state: a second run
// finds the first egg gone and may draw a toy that is already in the album. It aims by object,
// component and label, so it plays through on every screen.
class ShippedDemo : public PlayScript, public ::testing::WithParamInterface<Screen> {};

TEST_P(ShippedDemo, PlaysThroughOnFreshAndOnPlayedData) {
    const std::string data = dir.path() + "/demo";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        player::Options o;
        o.headless = true;
        o.script = std::string(QV_SOURCE_DIR) + "/content/scripts/demo.txt";
        o.dataDir = data;
        o.online = true;
        o.seed = 1 + run;
        o.device = GetParam().device;
        o.screenWidth = GetParam().width;
        o.screenHeight = GetParam().height;
        o.dpi = GetParam().dpi;
        ASSERT_EQ(player::run(o), 0);
    }
    EXPECT_FALSE(collected(data).empty()) << "the demo's toys are in the album";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ShippedDemo,
    ::testing::Values(Screen{"Phone", "phone"}, Screen{"SmallPhone", "", 720, 1280, 320},
                      Screen{"Tablet", "tablet"}, Screen{"LandscapeTablet", "", 2048, 1536, 264}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
