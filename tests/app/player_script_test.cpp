// The player runs scripts end to end: every command of the script format against a small
// scene whose probe component writes what it hears into the settings store.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/player.h"
#include "app/script.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/input/gestures.h"
#include "engine/input/input.h"
#include "engine/platform/ads/ads.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/platform/link_launch.h"
#include "engine/platform/reachability.h"
#include "engine/platform/web_request.h"
#include "engine/render/screen.h"
#include "services/ad_server.h"
#include "support/engine_fixture.h"

namespace eng::test {

// Records, per object, what reached it: taps on its collider, gestures, keys and device events.
class ScriptProbe : public Component {
    ENG_COMPONENT(ScriptProbe, Component)
public:
    // Registers the gesture handlers. Both probes in the Probe scene subscribe, so each handler
    // compares the picked object with its own before it writes. The result goes under a key such
    // as "swipe:GestureTarget", which expect-setting reads.
    void start() override {
        // The handlers below copy this lambda, because the local one is gone by the time a gesture
        // arrives.
        auto key = [this](const char* what) { return std::string(what) + ":" + name(); };
        Gestures::onSwipe(*this, [this, key](const GestureEvent& e) {
            if (e.pickedObject.get() != &gameObject()) return;
            // Indexed by the numeric value of e.swipe, so the words must stay in the order of that
            // enum and cover each of its values. The scripts compare the word, not the number.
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
    // Leaves three traces of one tap, each read by a different command: the count by
    // expect-setting, the link by expect-opened and the event by expect-event.
    void onMouseUpAsButton() override {
        std::string k = "tap:" + name();
        // An unset key has to read as 0 here, since the scripts expect 1 after the first tap.
        Settings::setInt(k, Settings::getInt(k) + 1);
        launchLink("https://example.org/" + name());
        Analytics::logEvent("tap", "object", name());
    }
    void update() override {
        // Both boxes in the Probe scene carry this component. Without this check each back key
        // press would be counted twice, and the script that expects "back" to be 2 would find 4.
        if (name() != "TapTarget") return;  // one probe hears the device
        if (Input::getKeyDown(KeyCode::Escape))
            Settings::setInt("back", Settings::getInt("back") + 1);
        // Latches: once set it stays 1, so the script can check it some frames after the shake.
        // The earlier "accel 0 0 -0.5" does not set it, because x is 0 there.
        if (Input::acceleration().x > 2) Settings::setInt("shaken", 1);
        // Written again each frame, so a script must let a frame run between changing the
        // acceleration and checking this value. The same holds for "online" below.
        Settings::setFloat("accelZ", Input::acceleration().z);
        Settings::setInt("online",
                         Reachability::internetReachability() != NetworkReachability::NotReachable);
    }
    void onApplicationPause(bool paused) override { Settings::setInt("paused", paused); }
    // Takes the state as text and stores it unchanged, so "call-state 2" is checked as the string
    // 2.
    void OnCallStateChange(std::string state) { Settings::setString("call", state); }
};
ENG_REGISTER(ScriptProbe) {
    // Ties the message name to the method, so that it can be called by name. Renaming the method
    // alone does not change the name that senders use.
    b.message("OnCallStateChange", &ScriptProbe::OnCallStateChange);
}

// A GUI panel (render pixels): two "Play" buttons, an invisible tap area, a button that lowers
// the render resolution as the screen optimiser does, one that asks the ad server, a rich-text
// hint, a label drawn below the screen and a button half covered by another. It also writes
// the screen's size.
class GuiPanel : public Component {
    ENG_COMPONENT(GuiPanel, Component)
public:
    // Keeps the handle beyond the onGUI call that starts the request. The reply itself is not
    // read; the test looks at the ad server's log instead.
    WebRequestHandle request;
    void update() override {
        Settings::setInt("renderW", Screen::width());
        Settings::setInt("renderH", Screen::height());
    }
    // The rectangles are fixed render pixels and do not scale with the resolution. Drawing order
    // matters too: "tap-gui-component GuiPanel 2" must land on the third button, the invisible
    // area, so a new button placed before it would shift the index.
    void onGUI() override {
        auto count = [](const std::string& key) {
            Settings::setInt(key, Settings::getInt(key) + 1);
        };
        if (GUI::button({100, 100, 300, 120}, "Play")) count("tap:Play0");
        if (GUI::button({100, 300, 300, 120}, "Play")) count("tap:Play1");
        // Zero alpha hides the next button but leaves it able to take taps, which is why the
        // scripts reach it by component and index and not by label.
        GUI::setColor({1, 1, 1, 0});
        if (GUI::button({600, 1500, 200, 200}, "")) count("tap:area");
        // Restores the colour, or the controls after this one would be drawn invisible too and
        // "expect-gui Hint visible" would fail.
        GUI::setColor(Color::white());
        // Halves the 1080 x 1920 screen. From then on a render pixel spans two display pixels, and
        // the buttons that start at x = 600 lie outside the 540 pixel width.
        if (GUI::button({600, 100, 300, 120}, "Lower")) Screen::setResolution(540, 960, true);
        if (GUI::button({600, 300, 300, 120}, "Ask server"))
            request = Web::post(qv::AdServer::hosts().android + "/android/ad/pread/pread.pl",
                                WebForm().add("probe", "gui"));
        // Scripts look for this label as plain "Hint", so the colour tags must not count as part
        // of the text.
        GUI::label({100, 600, 400, 60}, "<color=#ff0000>Hint</color>");
        // Is drawn each frame, yet "expect-gui Gone missing" holds, because a control outside the
        // screen does not count as shown.
        GUI::label({100, 5000, 100, 50}, "Gone");
        // "Cover" lies in front of the middle of "Under".
        GUI::setDepth(-1);
        // Spans y 900 to 940, while "Under" spans 880 to 960. Both have their centre at (250,
        // 920), so a tap aimed at the middle of "Under" meets this button first.
        if (GUI::button({100, 900, 300, 40}, "Cover")) count("tap:Cover");
        GUI::setDepth(0);
        // The result is ignored because no test gets a tap through to it; it exists to be reported
        // as covered.
        GUI::button({100, 880, 300, 80}, "Under");
    }
};
// There are no messages to bind, unlike ScriptProbe; the scene JSON refers to the type by this
// name.
ENG_REGISTER(GuiPanel) {}

// How long the finger stayed on the object, to a tenth of a second.
class HoldProbe : public Component {
    ENG_COMPONENT(HoldProbe, Component)
public:
    double downAt = 0;
    // Notes the engine clock's time, not the wall clock's, so that onMouseUp can take the
    // difference.
    void onMouseDown() override { downAt = Engine::current().clock().now(); }
    void onMouseUp() override {
        double held = Engine::current().clock().now() - downAt;
        // Rounding absorbs the part of a frame by which a hold can overshoot. A hold of 0.52
        // seconds gives round(5.2) / 10 = 0.5, which matches the script's exact text.
        Settings::setFloat("held:" + name(), static_cast<float>(std::round(held * 10) / 10));
    }
};
ENG_REGISTER(HoldProbe) {}

// An interstitial with a "Show ad" button once it has loaded.
class AdProbe : public Component {
    ENG_COMPONENT(AdProbe, Component)
public:
    std::shared_ptr<ads::InterstitialAd> ad;
    // Creates the ad before onGUI uses it, as onGUI does not check the pointer. The two handlers
    // write separate keys, so a script can tell that clicking the ad leaves the application
    // without closing it.
    void start() override {
        ad = ads::InterstitialAd::create("ca-app-pub-probe/1");
        ad->onAdClosed.add(this, [] { Settings::setInt("ad:closed", 1); });
        ad->onAdLeavingApplication.add(this, [] { Settings::setInt("ad:left", 1); });
        ad->load(ads::AdRequestBuilder().build());
    }
    void onGUI() override {
        // The load test comes first, so until the ad is ready no button is drawn and a script
        // finds no "Show ad" label to tap.
        if (ad->isLoaded() && GUI::button({100, 750, 300, 120}, "Show ad")) ad->show();
    }
};
ENG_REGISTER(AdProbe) {}

namespace {

class PlayerScript : public ::testing::Test {
protected:
    // Writes the content folder anew for each test: two scenes and the list that names them.
    void SetUp() override {
        log::setConsoleLevel(LogLevel::Error);
        // An ofstream does not create missing folders, so this has to come before the files are
        // written.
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
        // "Hidden" has a collider here, so tapping it fails for being inactive and not for lacking
        // something to hit. "Far" is active but, at x = 100, well outside a view that reaches only
        // about 3.2 units to each side.
        std::ofstream(content() + "/scenes/Panel.json") << R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
          {"name": "Menu", "components": [{"type": "GuiPanel"}, {"type": "AdProbe"}]},
          {"name": "HoldTarget", "position": [0, -2, 0],
           "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}, {"type": "HoldProbe"}]},
          {"name": "Hidden", "active": false, "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
          {"name": "Far", "position": [100, 0, 0], "components": [{"type": "BoxCollider"}]}
        ]})";
        // A run that names no scene starts in the first entry; the scripts played without one rely
        // on that being Probe.
        std::ofstream(content() + "/scenes/build_list.json") << R"({"scenes": ["Probe", "Panel"]})";
    }
    std::string content() const { return dir.path() + "/content"; }

    // Runs one script and returns the player's exit status: 0 when it ran through, 1 when a
    // command or expectation failed, 2 when the script could not be parsed. Each call overwrites
    // play.txt, but the data folder is reused unless the caller names another.
    int play(const std::string& script, const std::string& record = "",
             const std::string& data = "data", const std::string& scene = "",
             const std::string& adServer = "none") {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the player reads it.
        std::ofstream(dir.path() + "/play.txt") << script;
        player::Options o;
        o.scene = scene;
        o.headless = true;
        o.script = dir.path() + "/play.txt";
        o.record = record;
        o.dataDir = dir.path() + "/" + data;
        o.contentDir = content();
        o.adServer = adServer;
        o.online = true;
        return player::run(o);
    }
    // GoogleTest builds a new fixture object for each test, so tests do not share this folder,
    // while several play() calls within one test do.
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
    // Status 0 also shows that quit stops the script, because the line after it expects a scene
    // that does not exist. The tap count reaches 3 through three ways of aiming at one box: by
    // position, by object name and by component index. It reaches 4 through a press that moves 8
    // pixels before its release and still counts as a tap.
    EXPECT_EQ(play(kEveryCommand), 0);
    // A script with a screenshot draws through the offscreen GL context.
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/data/shot.png"));
}

TEST_F(PlayerScript, AFailingExpectationEndsTheRunWithStatusOneAndItsLine) {
    // Each number is the line expected to fail, with blank and comment lines counted, as in the
    // second case, where it is 4. The cases share one data folder, so the one that expects a tap
    // count of 1 without tapping must stay ahead of the one that taps.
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
        // GoogleTest allows one stderr capture at a time, so each pass must collect its output
        // before the next begins. The checks are EXPECT and not ASSERT, which keeps the loop from
        // leaving early with a capture open.
        testing::internal::CaptureStderr();
        EXPECT_EQ(play(script), 1) << script;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("line " + std::to_string(line) + ":"), std::string::npos)
            << script << err;
    }
}

TEST(PlayerScriptParse, BadLinesAreRefusedWithTheirLineNumber) {
    // Covers missing arguments, wrong words and numbers out of range: a negative wait, a fraction
    // of a frame, a swipe lasting 0 seconds. In the last two cases the fault lies behind an if-
    // prefix, so the prefixed command must be checked at parse time too.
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
        {"tap-gui\n", 1},
        {"tap-gui-component\n", 1},
        {"hold-object Egg\n", 1},
        {"hold-component Items 1 -2\n", 1},
        {"rotate sideways\n", 1},
        {"load-scene\n", 1},
        {"close-ad now\n", 1},
        {"expect-gui Play shown\n", 1},
        {"expect-request pread.pl =gui\n", 1},
        {"if-scene home\n", 1},
        {"frames 1\nif-gui Play jump 1 2\n", 2},
        {"if-object Egg if-gui\n", 1},
    };
    for (auto& [text, line] : cases) {
        player::ParseError error;
        EXPECT_FALSE(player::parseScript(text, error)) << text;
        EXPECT_EQ(error.line, line) << text << error.message;
    }
    player::ParseError error;
    // Three ways to write a name: quoted, unquoted with spaces where the last word is the state,
    // and followed by an index and a direction. The trailing "# throw" must be dropped, or it
    // would end up among the arguments.
    auto ok = player::parseScript(
        "tap-object \"_QV Global Variable - do not destroy\"\n"
        "expect-object Exploding Object (Mesh Explosion) missing\n"
        "swipe-component Items 2 up # throw\n",
        error);
    ASSERT_TRUE(ok) << error.message;
    EXPECT_EQ(ok->commands[0].name, "_QV Global Variable - do not destroy");
    EXPECT_EQ(ok->commands[1].name, "Exploding Object (Mesh Explosion)");
    EXPECT_EQ(ok->commands[2].index, 2);
    EXPECT_EQ(ok->commands[2].word, "up");

    // Quotes decide how a final number is read. "Level 2" in quotes is a label with index 0,
    // whereas Level 2 without them is the label Level with index 2.
    auto prefixed = player::parseScript(
        "if-scene Panel if-gui \"Play now\" tap-gui \"Level 2\"\n"
        "tap-gui Level 2\n"
        "hold-component HoldProbe 1 0.5\n",
        error);
    ASSERT_TRUE(prefixed) << error.message;
    const player::Command& first = prefixed->commands[0];
    EXPECT_EQ(first.op, player::Op::TapGui);
    // Prefixes do not become commands of their own. They are stored in written order on the
    // command they guard, so this line yields one TapGui with two conditions.
    ASSERT_EQ(first.conditions.size(), 2u);
    EXPECT_EQ(first.conditions[0].op, player::Op::IfScene);
    EXPECT_EQ(first.conditions[1].name, "Play now");
    EXPECT_EQ(first.name, "Level 2");
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(prefixed->commands[1].name, "Level");
    EXPECT_EQ(prefixed->commands[1].index, 2);
    EXPECT_EQ(prefixed->commands[2].index, 1);
    // The index is kept apart from the numbers, which hold just the duration.
    EXPECT_EQ(prefixed->commands[2].numbers, std::vector<double>{0.5});
}

TEST(PlayerScriptParse, EveryCommandWordHasOneUsageAndParsesFromIt) {
    std::set<std::string> words;
    for (const player::CommandInfo& info : player::commandTable()) {
        SCOPED_TRACE(info.word);
        // The second member of insert's result is false when the word was already in the set,
        // which catches a duplicate table entry.
        EXPECT_TRUE(words.insert(info.word).second) << "listed twice";
        EXPECT_TRUE(std::string(info.usage).starts_with(std::string(info.word))) << info.usage;
        EXPECT_NE(player::commandHelp().find(info.usage), std::string::npos);
    }
    // The usage lines of the commands, with sample words, parse as written.
    player::ParseError error;
    auto all = player::parseScript(
        "tap-gui Play 1\ntap-gui-component quitMenu 2\nhold-object Egg 0.5\n"
        "hold-component Rotate 1 2\nrotate landscape\nload-scene home\nclose-ad\n"
        "click-ad\nexpect-request pread.pl app=egg\nexpect-gui Play visible\n"
        "if-component Items frames 1\nif-object Egg frames 1\n",
        error);
    ASSERT_TRUE(all) << error.line << ": " << error.message;
    // Twelve lines give twelve commands; "frames 1" behind a prefix is part of its line and adds
    // none.
    EXPECT_EQ(all->commands.size(), 12u);
}

TEST_F(PlayerScript, RecordedInputReplaysAsAScript) {
    // Lies outside the data folders, so the recording can be read after the first run and replayed
    // against another one.
    const std::string rec = dir.path() + "/recorded.txt";
    ASSERT_EQ(play("frames 2\ntap 207 960\nwait 0.2\nswipe 873 960 873 600 0.2\nwait 0.2\n", rec),
              0);
    std::ifstream in(rec);
    std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(recorded.find("press 207 960"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("release"), std::string::npos) << recorded;
    // Played back on fresh data, the recording does what the original did.
    EXPECT_EQ(
        play(
            recorded +
                "wait 0.2\nexpect-setting tap:TapTarget 1\nexpect-setting swipe:GestureTarget up\n",
            "", "replay"),
        0);
}

// Recorded at half resolution, positions are still display pixels, and a press on the GUI names
// the control it landed on.
TEST_F(PlayerScript, RecordingNamesGuiControlsAndKeepsDisplayPixels) {
    const std::string rec = dir.path() + "/recorded.txt";
    ASSERT_EQ(
        play("frames 2\ntap-gui Lower\nframes 2\ntap-gui Play 1\nwait 0.2\n", rec, "data", "Panel"),
        0);
    std::ifstream in(rec);
    std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // (750, 160) is the centre of the "Lower" rectangle: 600 + 300 / 2 and 100 + 120 / 2. The
    // resolution is still full at this press, so render and display pixels agree.
    EXPECT_NE(recorded.find("press 750 160  # on \"Lower\" of GuiPanel"), std::string::npos)
        << recorded;
    // The second "Play" has its centre at (250, 360) in render pixels. After the halving that is
    // (500, 720) on the display, which is what must be recorded.
    EXPECT_NE(recorded.find("press 500 720  # on \"Play\" of GuiPanel"), std::string::npos)
        << recorded;
    // The control names follow a # and are therefore comments on replay, so the positions alone
    // have to hit the same buttons.
    EXPECT_EQ(play(recorded + "wait 0.2\nexpect-setting renderW 540\nexpect-setting tap:Play1 1\n",
                   "", "replay", "Panel"),
              0);
}

TEST_F(PlayerScript, UnusableScriptGivesStatusTwo) {
    // The first line is valid, but one unknown command is enough to make the whole script
    // unusable, and the status differs from the 1 of a failed command.
    EXPECT_EQ(play("tap 1 2\nexplode now\n"), 2);
}

// Commands that aim at the GUI, hold, turn the screen, load scenes, end ads, read the ad
// server's log and run on conditions, against the Panel scene. HoldTarget sits at about
// (540, 1190) in display pixels; the GUI's buttons are where GuiPanel draws them until the
// resolution is halved, then at twice those display coordinates.
const char* kGuiCommands = R"(frames 2
expect-scene Panel
expect-gui Play visible
expect-gui Hint visible
expect-gui Gone missing
expect-gui Nothing missing
tap-gui Play
tap-gui Play 1
tap-gui-component GuiPanel 2
wait 0.1
expect-setting tap:Play0 1
expect-setting tap:Play1 1
expect-setting tap:area 1
hold-object HoldTarget 0.5
expect-setting held:HoldTarget 0.5
hold-component HoldProbe 0 0.3
expect-setting held:HoldTarget 0.3
tap-gui Cover
wait 0.1
expect-setting tap:Cover 1
tap-gui "Ask server"
wait 1.5
expect-request pread.pl probe=gui
expect-request /android/ad/pread/pread.pl
tap-gui Lower
frames 2
expect-setting renderW 540
tap 700 400
wait 0.1
expect-setting tap:Play0 2
hold-object HoldTarget 0.2
expect-setting held:HoldTarget 0.2
tap-gui "Show ad"
frames 2
expect-gui X visible
click-ad
frames 2
expect-setting ad:left 1
expect-setting ad:closed missing
close-ad
frames 2
expect-setting ad:closed 1
expect-gui X missing
rotate landscape
frames 1
expect-setting renderW 960
expect-setting renderH 540
tap-gui Play
wait 0.1
expect-setting tap:Play0 3
rotate portrait
frames 1
expect-setting renderW 540
if-scene Probe expect-scene Nowhere
if-object Hidden expect-scene Nowhere
if-object Nobody expect-scene Nowhere
if-component ScriptProbe expect-scene Nowhere
if-component NoSuchType expect-scene Nowhere
if-gui Nothing expect-scene Nowhere
if-gui Gone expect-scene Nowhere
if-scene Panel if-object HoldTarget if-component HoldProbe if-gui Play tap-gui Play 1
wait 0.1
expect-setting tap:Play1 2
load-scene Probe
expect-scene Probe
if-scene Probe tap-object TapTarget
wait 0.1
expect-setting tap:TapTarget 1
)";

TEST_F(PlayerScript, GuiAimingHoldsRotationScenesAdsRequestsAndConditions) {
    // Order matters in this script. "Ask server" is tapped before "Lower", since afterwards it
    // lies off the screen. The later "tap 700 400" becomes (350, 200) in render pixels, inside the
    // first "Play". Each "expect-scene Nowhere" would fail if its prefix held, so status 0 proves
    // that those lines were skipped, including the one for the inactive object. The embedded ad
    // server is needed by expect-request.
    EXPECT_EQ(play(kGuiCommands, "", "data", "Panel", "embedded"), 0);
}

// The report counts the lines a prefix skipped, so that a skipped line is not taken for a
// command that failed; --verbose lists each with the prefix that did not hold.
TEST_F(PlayerScript, TheReportCountsAndListsTheLinesAPrefixSkipped) {
    std::ofstream(dir.path() + "/play.txt")
        << "frames 2\n"
           "if-object Nobody tap-object TapTarget\n"
           "if-scene Probe if-object Hidden expect-scene Nowhere\n"
           "if-scene Probe frames 1\n";
    const std::string listed[] = {
        "  line 2 (if-object Nobody did not hold): if-object Nobody tap-object TapTarget\n",
        "  line 3 (if-object Hidden did not hold): if-scene Probe if-object Hidden expect-scene "
        "Nowhere\n"};
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "plain");
        // Fills in the options itself because play() has no way to ask for verbose output.
        player::Options o;
        o.headless = true;
        o.script = dir.path() + "/play.txt";
        o.dataDir = dir.path() + (verbose ? "/data-verbose" : "/data-plain");
        o.contentDir = content();
        o.adServer = "none";
        o.verbose = verbose;
        testing::internal::CaptureStdout();
        EXPECT_EQ(player::run(o), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        // The ending is part of the check: the plain report points to --verbose, while the verbose
        // one stops after the number.
        EXPECT_NE(out.find(std::string("report: script lines a prefix skipped: 2") +
                           (verbose ? "\n" : " (--verbose lists them)\n")),
                  std::string::npos)
            << out;
        for (const std::string& line : listed)
            EXPECT_EQ(out.find(line) != std::string::npos, verbose) << out;
    }
}

TEST_F(PlayerScript, NewCommandsFailClearlyWithTheirLine) {
    // One failing script, the line that must be blamed and a piece of text that must occur in
    // stderr. The server defaults to "none", so only the cases that read the request log name
    // another.
    struct Case {
        const char* script;
        int line;
        const char* found;
        const char* adServer = "none";
    };
    // Several cases sit just past a limit. "Play" has two matches, so index 2 is one too many, and
    // GuiPanel draws seven buttons, so index 7 is too; its labels take no input and do not count.
    // The prefixed case shows that a line whose conditions hold fails like any other.
    const Case cases[] = {
        {"frames 2\ntap-object Hidden\n", 2, "'Hidden' is inactive"},
        {"frames 2\nhold-object Hidden 1\n", 2, "'Hidden' is inactive"},
        {"frames 2\ntap-object Far\n", 2, "'Far' is not on the screen"},
        {"frames 2\ntap-gui Nothing\n", 2,
         "0 GUI control(s) labelled 'Nothing' in the last frame; labels: 'Play', 'Lower', 'Ask "
         "server', 'Hint', 'Gone'"},
        {"frames 2\ntap-gui Play 2\n", 2, "2 GUI control(s) labelled 'Play'"},
        {"frames 2\ntap-gui Gone\n", 2, "the control is off the screen"},
        {"frames 2\ntap-gui-component GuiPanel 7\n", 2, "GuiPanel drew 7 control(s) taking input"},
        {"frames 2\ntap-gui Under\n", 2, "the control is covered by 'Cover' of GuiPanel"},
        {"frames 2\ntap-gui-component NoSuchType\n", 2, "no component type 'NoSuchType'"},
        {"frames 2\nexpect-gui Hint missing\n", 2, "the GUI shows it"},
        {"frames 2\nexpect-gui Gone visible\n", 2, "it is drawn invisible or off the screen"},
        {"frames 2\nexpect-gui Nothing visible\n", 2, "no GUI control has that label"},
        {"frames 2\nclose-ad\n", 2, "no full-screen ad is showing"},
        {"click-ad\n", 1, "no full-screen ad is showing"},
        {"load-scene Nowhere\n", 1, "there is no scene 'Nowhere'"},
        {"frames 2\nif-scene Panel if-gui Play expect-gui Play missing\n", 2, "the GUI shows it"},
        {"expect-request pread.pl\n", 1, "this run has no ad server (--ad-server none)"},
        {"frames 2\ntap-gui \"Ask server\"\nwait 1.5\nexpect-request pread.pl probe=other\n", 4,
         "1 request(s) to it with probe = 'gui'", "embedded"},
        {"frames 2\nexpect-request nothing.pl\n", 2, "no request to that script", "embedded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        testing::internal::CaptureStderr();
        // All of these runs start in Panel and share the "fail" data folder, so a new case should
        // not depend on settings being unwritten.
        EXPECT_EQ(play(c.script, "", "fail", "Panel", c.adServer), 1);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("line " + std::to_string(c.line) + ":"), std::string::npos) << err;
        EXPECT_NE(err.find(c.found), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace eng::test
