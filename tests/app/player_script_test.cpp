// The player runs scripts end to end: every command of the script format against a small
// scene whose probe component writes what it hears into the settings store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/player.h"
#include "app/script.h"
#include "engine/core/engine.h"
#include "engine/input/gestures.h"
#include "engine/input/input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/platform/reachability.h"
#include "support/engine_fixture.h"

namespace eng::test {

// Records, per object, what reached it: taps on its collider, gestures, keys and device events.
class ScriptProbe : public Component {
    ENG_COMPONENT(ScriptProbe, Component)
public:
    void start() override {
        auto key = [this](const char* what) { return std::string(what) + ":" + name(); };
        Gestures::onSwipe(*this, [this, key](const GestureEvent& e) {
            if (e.pickedObject.get() != &gameObject()) return;
            const char* d[] = {"none", "up", "down", "left", "right"};
            Settings::setString(key("swipe"), d[static_cast<int>(e.swipe)]);
        });
        Gestures::onPinchIn(*this, [this, key](const GestureEvent& e) {
            if (e.pickedObject.get() == &gameObject()) Settings::setString(key("pinch"), "in");
        });
        Gestures::onPinchOut(*this, [this, key](const GestureEvent& e) {
            if (e.pickedObject.get() == &gameObject()) Settings::setString(key("pinch"), "out");
        });
        Gestures::onLongTap(*this, [this, key](const GestureEvent& e) {
            if (e.pickedObject.get() == &gameObject()) Settings::setInt(key("longtap"), 1);
        });
        Gestures::onDragStart(*this, [this, key](const GestureEvent& e) {
            if (e.pickedObject.get() == &gameObject()) Settings::setInt(key("drag"), 1);
        });
    }
    void onMouseUpAsButton() override {
        std::string k = "tap:" + name();
        Settings::setInt(k, Settings::getInt(k) + 1);
        Device::openURL("https://example.org/" + name());
        Analytics::logEvent("tap", "object", name());
    }
    void update() override {
        if (name() != "TapTarget") return;  // one probe hears the device
        if (Input::getKeyDown(KeyCode::Escape)) Settings::setInt("back", Settings::getInt("back") + 1);
        if (Input::acceleration().x > 2) Settings::setInt("shaken", 1);
        Settings::setFloat("accelZ", Input::acceleration().z);
        Settings::setInt("online", Reachability::internetReachability() != NetworkReachability::NotReachable);
    }
    void onApplicationPause(bool paused) override { Settings::setInt("paused", paused); }
    void OnCallStateChange(std::string state) { Settings::setString("call", state); }
};
ENG_REGISTER(ScriptProbe) { b.message("OnCallStateChange", &ScriptProbe::OnCallStateChange); }

namespace {

class PlayerScript : public ::testing::Test {
protected:
    void SetUp() override {
        log::setConsoleLevel(LogLevel::Error);
        std::filesystem::create_directories(content() + "/scenes");
        // A camera 10 units in front of two boxes, 2 units left and right of the centre.
        std::ofstream(content() + "/scenes/Probe.json") << R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
          {"name": "TapTarget", "position": [-2, 0, 0],
           "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}, {"type": "ScriptProbe"}]},
          {"name": "GestureTarget", "position": [2, 0, 0],
           "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}, {"type": "ScriptProbe"}]},
          {"name": "Hidden", "active": false}
        ]})";
        std::ofstream(content() + "/scenes/build_list.json") << R"({"scenes": ["Probe"]})";
    }
    std::string content() const { return dir.path() + "/content"; }

    int play(const std::string& script, const std::string& record = "", const std::string& data = "data") {
        std::ofstream(dir.path() + "/play.txt") << script;
        player::Options o;
        o.headless = true;
        o.script = dir.path() + "/play.txt";
        o.record = record;
        o.dataDir = dir.path() + "/" + data;
        o.contentDir = content();
        o.adServer = "none";
        o.online = true;
        return player::run(o);
    }
    TempDir dir;
};

// TapTarget sits around x = 207, GestureTarget around x = 873, both at y = 960 (top-left
// coordinates on the 1080 x 1920 screen).
const char* kEveryCommand = R"(# every command of the script format
frames 2
wait 0.1
expect-scene Probe
expect-object TapTarget active
expect-object Hidden inactive
expect-object Nobody missing
tap 207 960
tap-object TapTarget
tap-component ScriptProbe 0
wait 0.1
expect-setting tap:TapTarget 3
press 207 960
move 215 960
release 215 960
wait 0.1
expect-setting tap:TapTarget 4
long-tap 873 960
expect-setting longtap:GestureTarget 1
swipe 873 960 873 600 0.2
expect-setting swipe:GestureTarget up
swipe-object GestureTarget left
expect-setting swipe:GestureTarget left
swipe-component ScriptProbe 1 down
expect-setting swipe:GestureTarget down
pinch 873 960 in
expect-setting pinch:GestureTarget in
pinch-object GestureTarget out
expect-setting pinch:GestureTarget out
pinch-component ScriptProbe 1 in
expect-setting pinch:GestureTarget in
scrub-object GestureTarget 0.3
expect-setting drag:GestureTarget 1
scrub-component ScriptProbe 0 0.3
expect-setting drag:TapTarget 1
key back press
frames 2
key back down
frames 1
key back up
frames 1
expect-setting back 2
accel 0 0 -0.5
frames 1
expect-setting accelZ -0.5
shake
frames 2
expect-setting shaken 1
online off
frames 1
expect-setting online 0
online on
frames 1
expect-setting online 1
pause
expect-setting paused 1
resume
expect-setting paused 0
call-state 2
expect-setting call 2
expect-setting never-written missing
screenshot shot.png
expect-opened https://example.org/TapTarget
expect-event tap object=TapTarget
expect-event tap
quit
expect-scene NotReachedAfterQuit
)";

TEST_F(PlayerScript, EveryCommandRunsAndItsExpectationsHold) {
    EXPECT_EQ(play(kEveryCommand), 0);
    // A script with a screenshot draws through the offscreen GL context.
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/data/shot.png"));
}

TEST_F(PlayerScript, AFailingExpectationEndsTheRunWithStatusOneAndItsLine) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"frames 1\nexpect-scene home\n", 2},
        {"frames 1\n\n# comment\nexpect-object TapTarget inactive\n", 4},
        {"expect-setting tap:TapTarget 1\n", 1},
        {"tap 207 960\nwait 0.1\nexpect-setting tap:TapTarget 2\n", 3},
        {"expect-opened https://example.org/\n", 1},
        {"expect-event tap object=GestureTarget\n", 1},
        {"tap-object Nobody\n", 1},
    };
    for (auto& [script, line] : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(play(script), 1) << script;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("line " + std::to_string(line) + ":"), std::string::npos) << script << err;
    }
}

TEST(PlayerScriptParse, BadLinesAreRefusedWithTheirLineNumber) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"jump 1 2\n", 1},
        {"wait\n", 1},
        {"wait -1\n", 1},
        {"frames 2.5\n", 1},
        {"tap 10\n", 1},
        {"# ok\n\nswipe 1 2 3 4 0\n", 3},
        {"pinch 1 2 sideways\n", 1},
        {"swipe-object Egg diagonal\n", 1},
        {"tap-component Items x\n", 1},
        {"key back twice\n", 1},
        {"online maybe\n", 1},
        {"call-state 3\n", 1},
        {"expect-object Egg gone\n", 1},
        {"expect-setting OnlyKey\n", 1},
        {"expect-event name =value\n", 1},
        {"tap-object \"unclosed\n", 1},
    };
    for (auto& [text, line] : cases) {
        player::ParseError error;
        EXPECT_FALSE(player::parseScript(text, error)) << text;
        EXPECT_EQ(error.line, line) << text << error.message;
    }
    player::ParseError error;
    auto ok = player::parseScript("tap-object \"_QV Global Variable - do not destroy\"\n"
                                  "expect-object Exploding Object (Mesh Explosion) missing\n"
                                  "swipe-component Items 2 up # throw\n",
                                  error);
    ASSERT_TRUE(ok) << error.message;
    EXPECT_EQ(ok->commands[0].name, "_QV Global Variable - do not destroy");
    EXPECT_EQ(ok->commands[1].name, "Exploding Object (Mesh Explosion)");
    EXPECT_EQ(ok->commands[2].index, 2);
    EXPECT_EQ(ok->commands[2].word, "up");
}

TEST_F(PlayerScript, RecordedInputReplaysAsAScript) {
    const std::string rec = dir.path() + "/recorded.txt";
    ASSERT_EQ(play("frames 2\ntap 207 960\nwait 0.2\nswipe 873 960 873 600 0.2\nwait 0.2\n", rec), 0);
    std::ifstream in(rec);
    std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(recorded.find("press 207 960"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("release"), std::string::npos) << recorded;
    // Played back on fresh data, the recording does what the original did.
    EXPECT_EQ(play(recorded + "wait 0.2\nexpect-setting tap:TapTarget 1\nexpect-setting swipe:GestureTarget up\n", "",
                   "replay"),
              0);
}

TEST_F(PlayerScript, UnusableScriptGivesStatusTwo) {
    EXPECT_EQ(play("tap 1 2\nexplode now\n"), 2);
}

}  // namespace
}  // namespace eng::test
