// The player's options end to end: preset settings, the device's date and locale, the ad server's
// configuration and the ads fill, requests awaited between headless frames, the report, and
// refused starts that write nothing.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/options.h"
#include "app/player.h"
#include "engine/core/calendar.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/ads/ads.h"
#include "engine/platform/device.h"
#include "engine/platform/device_profile.h"
#include "engine/platform/web_request.h"
#include "services/ad_server.h"
#include "support/engine_fixture.h"
#include "support/faulty_disk.h"

namespace eng::test {

// Copies what the app would read at start and as it runs into settings that scripts expect.
class OptionsProbe : public Component {
    ENG_COMPONENT(OptionsProbe, Component)
public:
    // Copies the settings under "awake:" keys while the scene wakes. A script step runs later, so
    // reading the original keys there would not show that they were in place this early.
    void awake() override {
        // Each read names its type: a value stored with another type reads as missing.
        Settings::setInt("awake:level", Settings::getInt("level", -1));
        // The fallbacks, -1 and "missing", differ from the values the tests preset, so a setting
        // that was absent or of another type shows up as a failed expectation.
        Settings::setFloat("awake:ratio", Settings::getFloat("ratio", -1));
        Settings::setString("awake:code", Settings::getString("code", "missing"));
        Settings::setString("awake:name", Settings::getString("name", "missing"));
    }
    void start() override {
        Settings::setString("language", std::string(systemLanguageName(Device::systemLanguage())));
        Settings::setString("iso3", Device::iso3Language());
        Settings::setInt("cpus", Device::processorCount());
        Settings::setInt("smemory", Device::systemMemorySize());
        loadAd();
    }
    // Rewrites the date each frame, so a script sees the device clock move on as game time passes.
    void update() override {
        LocalDateTime now = DeviceClock::now();
        Settings::setInt("year", now.year);
        // The first 16 characters run to the minute, and index 10 is the separator between date
        // and time. Putting 'T' there gives the form that --date takes, such as 2024-02-28T23:59,
        // with no space to quote in a script.
        std::string text = formatLocalDateTime(now).substr(0, 16);
        text[10] = 'T';
        Settings::setString("date", text);
        // Lets a script ask for another ad after it has changed the fill or the connection, with
        // "key r press".
        if (Input::getKeyDown(KeyCode::R)) loadAd();
    }
    // Both handlers are added before load(), so neither outcome can come before there is something
    // to record it. The "ad" setting ends as "loaded" or as the failure message, and keeps its
    // earlier value until one of them arrives.
    void loadAd() {
        ad_ = ads::InterstitialAd::create("ca-app-pub-probe/1");
        ad_->onAdLoaded.add(this, [] { Settings::setString("ad", "loaded"); });
        ad_->onAdFailedToLoad.add(this,
                                  [](std::string message) { Settings::setString("ad", message); });
        ad_->load(ads::AdRequestBuilder().build());
    }
    // Holds the ad while its load is under way; a later loadAd() puts a new one in its place.
    std::shared_ptr<ads::InterstitialAd> ad_;
};
// Registers the component under its type name, by which the scene files written in SetUp() ask for
// it.
ENG_REGISTER(OptionsProbe) {}

// Three server requests one after the other, each given 0.1 s of game time for its reply. Writes
// "reply<n>" = the reply text and the frames it took, or "timeout".
class RequestProbe : public Component {
    ENG_COMPONENT(RequestProbe, Component)
public:
    // Runs one step a frame: with no request open it sends one and returns, otherwise it looks for
    // the reply or the time limit. A request is therefore first examined in the update after the
    // one that sent it.
    void update() override {
        // The handle matters here as well as the count: after the third send, updates must go on
        // until that request is settled.
        if (sent_ >= 3 && !request_) return;
        if (!request_) {
            request_ = Web::post(qv::AdServer::androidUrl(qv::AdScript::ageGate),
                                 WebForm().add("n", std::to_string(sent_)));
            // Taken at the moment of sending, so a reply found in the very next update is written
            // as "@1", as in "OK@1".
            sentFrame_ = Time::frameCount();
            sentAt_ = Time::time();
            ++sent_;
            return;
        }
        // sent_ was already raised when the request went out, so the first request, with sent_ at
        // 1, writes "reply0".
        std::string key = "reply" + std::to_string(sent_ - 1);
        // Tested before the time limit, so a reply that is there in the same frame as the limit
        // passes still counts as a reply.
        if (request_->isDone()) {
            Settings::setString(
                key, request_->text() + "@" + std::to_string(Time::frameCount() - sentFrame_));
            // An empty handle is what makes the next update send the following request.
            request_.reset();
        } else if (Time::time() - sentAt_ > 0.1) {
            Settings::setString(key, "timeout");
            request_->abort();
            request_.reset();
        }
    }

private:
    WebRequestHandle request_;
    int sent_ = 0, sentFrame_ = 0;
    double sentAt_ = 0;
};
ENG_REGISTER(RequestProbe) {}

// Starts the run in its own scene, warns twice, and moves on to "Probe".
class SceneHopper : public Component {
    ENG_COMPONENT(SceneHopper, Component)
public:
    // The same text twice on purpose: the report test expects 2 warnings, which shows that a
    // repeated line is counted each time.
    void start() override {
        log::warning("hopper: about to leave");
        log::warning("hopper: about to leave");
    }
    void update() override {
        // The comparison is with exactly 3, so the load is asked for once even if further updates
        // follow before the scene is gone.
        if (++frames_ == 3) Engine::current().scenes().loadScene("Probe");
    }

private:
    int frames_ = 0;
};
ENG_REGISTER(SceneHopper) {}

namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder with a small content tree of three scenes. A test calls
// play() as often as it needs; runs that name the same data folder share its kept state, and a
// different name starts afresh.
class PlayerOptions : public ::testing::Test {
protected:
    void SetUp() override {
        log::setConsoleLevel(LogLevel::Error);
        fs::create_directories(content() + "/scenes");
        std::ofstream(content() + "/scenes/Probe.json")
            << R"({"objects": [{"name": "Probe", "components": [{"type": "OptionsProbe"}]}]})";
        std::ofstream(content() + "/scenes/Requests.json")
            << R"({"objects": [{"name": "Requests", "components": [{"type": "RequestProbe"}]}]})";
        std::ofstream(content() + "/scenes/Second.json")
            << R"({"objects": [{"name": "Hopper", "components": [{"type": "SceneHopper"}]}]})";
        // "Probe" comes first and is the scene that runs without --scene play. "Requests" is left
        // out of the list, yet --scene can still name it because its file exists.
        std::ofstream(content() + "/scenes/build_list.json")
            << R"({"scenes": ["Probe", "Second"]})";
    }
    std::string content() const { return dir.path() + "/content"; }
    // Returns the path so that a file can be made in the middle of an argument list. The stream is
    // a temporary, closed at the end of its statement, so the text is on disk before the path is
    // used. A name used again replaces the earlier file.
    std::string file(const std::string& name, const std::string& text) {
        std::string path = dir.path() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // As main() does: parse, then run; the exit status, with stdout and stderr kept.
    int play(std::vector<std::string> args, const std::string& script,
             const std::string& data = "data") {
        std::vector<std::string> all = {"--headless", "--content-dir", content(), "--data-dir",
                                        dir.path() + "/" + data};
        // An empty script adds no option at all, rather than naming an empty file.
        if (!script.empty()) all.insert(all.end(), {"--script", file("play.txt", script)});
        // Without an embedded server by default, so only the tests that name one pay for its
        // start.
        if (std::find(args.begin(), args.end(), "--ad-server") == args.end())
            all.insert(all.end(), {"--ad-server", "none"});
        // The test's own arguments come last so that they can override those above: the
        // "/dev/zero" script case passes a second --script after the one added here.
        all.insert(all.end(), args.begin(), args.end());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        std::string error;
        bool help = false;
        auto options = player::parseOptions(all, error, help);
        // A refused parse gives 2, the same status run() gives for a start it refuses itself, so a
        // test need not know which of the two stopped it.
        int status = options ? player::run(*options) : 2;
        out = testing::internal::GetCapturedStdout();
        // parseOptions() hands its message back instead of printing it. Joining it to stderr lets
        // a test look in err for either kind of refusal.
        err = testing::internal::GetCapturedStderr() + error;
        return status;
    }
    TempDir dir;
    // What the latest play() printed; the next call replaces both, so a test that compares two
    // runs must copy the first.
    std::string out, err;
};

// A whole number becomes an int, a number with a point or an exponent a float, and other text a
// string. The "s:" prefix forces a string, which is how "0042" keeps its leading zeros.
TEST(PlayerSettingOption, EachValueIsTypedByItsForm) {
    struct Case {
        const char* text;
        std::variant<int, float, std::string> value;
    };
    const Case cases[] = {
        {"level=3", 3},
        {"level=-2147483648", std::numeric_limits<int>::min()},
        {"level=+7", 7},
        {"ratio=0.25", 0.25f},
        {"ratio=-.5", -0.5f},
        {"ratio=1e3", 1000.f},
        {"ratio=2.", 2.f},
        {"code=s:0042", std::string("0042")},
        {"code=s:", std::string("")},
        {"name=Tom Egg", std::string("Tom Egg")},
        {"name=", std::string("")},
        {"name==x", std::string("=x")},
        {"name=1.2.3", std::string("1.2.3")},
        {"name=0x10", std::string("0x10")},
    };
    for (const Case& c : cases) {
        player::PresetSetting s;
        std::string error;
        ASSERT_TRUE(player::parseSetting(c.text, s, error)) << c.text << ": " << error;
        // The key ends at the first '=', so "name==x" has the key "name" and the value "=x".
        EXPECT_EQ(s.key, std::string(c.text).substr(0, std::string(c.text).find('='))) << c.text;
        // Comparing variants checks the type as well as the value: an int 3 and a float 3 would be
        // unequal.
        EXPECT_EQ(s.value, c.value) << c.text;
    }
    // No '=', an empty key, an empty text, an int one past its range, and a float past its range.
    // The last two look like numbers, so they are refused rather than kept as strings.
    for (const char* bad : {"level", "=3", "", "level=2147483648", "ratio=1e39"}) {
        player::PresetSetting s;
        std::string error;
        EXPECT_FALSE(player::parseSetting(bad, s, error)) << bad;
        EXPECT_NE(error.find("--setting"), std::string::npos) << error;
    }
}

TEST_F(PlayerOptions, BadInputIsRefusedWithStatusTwoNamingTheOptionAndWritesNothing) {
    // A valid configuration, so that the "--ad-server none" case can fail only because of the
    // combination, not because of the file.
    const std::string good = file("good.json", R"({"replies": {}})");
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> said;  // all in the message
    };
    // The second list holds fragments that must each appear in the message, in no set order.
    // 2025-02-29 is refused because 2025 is no leap year, while the same day of 2024 is among the
    // values taken at the end of the test.
    const std::vector<Case> cases = {
        {{"--setting", "level"}, {"--setting", "KEY=VALUE"}},
        {{"--setting", "=3"}, {"--setting"}},
        {{"--setting", "level=99999999999"}, {"--setting", "32-bit"}},
        {{"--locale", "xx_YY"}, {"--locale", "xx_YY"}},
        {{"--locale", "german"}, {"--locale"}},
        {{"--date", "2025-02-29"}, {"--date"}},
        {{"--date", "2025-02-28 10:00"}, {"--date", "YYYY-MM-DD"}},
        {{"--ad-server", "embedded", "--ad-config", file("text.json", "pause:600")},
         {"--ad-config", "text.json"}},
        {{"--ad-server", "embedded", "--ad-config", file("key.json", R"({"replys": {}})")},
         {"--ad-config", "replys"}},
        {{"--ad-server", "embedded", "--ad-config",
          file("fill.json", R"({"fill": {"default": {"fill": "yes"}}})")},
         {"--ad-config", "fill"}},
        {{"--ad-server", "embedded", "--ad-config", dir.path() + "/absent.json"},
         {"--ad-config", "absent.json"}},
        {{"--ad-server", "none", "--ad-config", good}, {"--ad-config", "embedded"}},
        {{"--language", "Klingon"}, {"--language", "English", "Hindi", "ChineseTraditional"}},
        {{"--scene", "Nowhere"}, {"--scene", "Nowhere", "Probe", "Second", "Requests"}},
        {{"--fps", "1001"}, {"--fps", "1000"}},
        {{"--fps", "0.5"}, {"--fps"}},
        {{"--record", "/proc/eggs/recorded.txt"}, {"--record", "/proc/eggs/recorded.txt"}},
        // Local files are read up to 1 MB: an endless device or a huge file is refused at once.
        {{"--script", "/dev/zero"}, {"/dev/zero", "holds more than 1048576 bytes"}},
        {{"--ad-server", "embedded", "--ad-config", "/dev/zero"},
         {"--ad-config", "/dev/zero", "holds more than 1048576 bytes"}},
        {{"--ad-server", "embedded", "--ad-config", file("huge.json", std::string(2 << 20, ' '))},
         {"--ad-config", "huge.json", "holds more than 1048576 bytes"}},
        {{"--device", "/dev/zero"}, {"--device", "/dev/zero"}},
        {{"--script", dir.path()}, {dir.path(), "a folder"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new folder name for each case, so that finding it absent afterwards says something
        // about that case alone.
        std::string data = "refused-" + std::to_string(n++);
        EXPECT_EQ(play(c.args, "frames 1\n", data), 2) << c.args[1];
        for (const std::string& s : c.said)
            EXPECT_NE(err.find(s), std::string::npos) << c.args[1] << ": " << err;
        EXPECT_FALSE(fs::exists(dir.path() + "/" + data))
            << c.args[1] << ": the data folder was made";
    }
    // The edges of the same options are taken.
    EXPECT_EQ(play({"--fps", "1000", "--date", "2024-02-29T23:59", "--locale", "hi_IN",
                    "--ad-server", "embedded", "--ad-config", good, "--setting", "a=s:"},
                   "frames 1\n"),
              0)
        << err;
}

TEST_F(PlayerOptions, AnUnusableDataFolderFailsAtOnceNamingIt) {
    // Four ways for a folder to be unusable: a file stands in its place, a file stands in its
    // parent's place, it exists but takes no new files, or it cannot be created.
    const std::string notAFolder = file("plain-file", "x");
    for (const std::string& data :
         {notAFolder, notAFolder + "/inside", std::string("/proc"), std::string("/proc/eggs")}) {
        testing::internal::CaptureStderr();
        // Calls run() directly, because play() would put its own temporary path in front of the
        // data folder's name.
        player::Options o;
        o.headless = true;
        o.dataDir = data;
        o.contentDir = content();
        o.frames = 1;
        EXPECT_EQ(player::run(o), 2) << data;
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("the data folder " + data), std::string::npos) << said;
        // The folder must be dealt with before any ad server is spoken of; otherwise the message
        // would hide the real cause.
        EXPECT_EQ(said.find("ad server"), std::string::npos) << said;
    }
    // An embedded ad server does not get to fail first.
    EXPECT_EQ(play({"--ad-server", "embedded"}, "frames 1\n", "plain-file"), 2);
    // play() resolves "plain-file" inside the test's folder, which is the file made at the top of
    // this test.
    EXPECT_NE(err.find("the data folder"), std::string::npos) << err;
}

// The embedded server starts beside the engine's set-up; when it cannot (its state folder is
// taken by a file), the run stops before the first frame and says why.
TEST_F(PlayerOptions, AnEmbeddedServerThatCannotStartStopsTheRunBeforeAnyFrame) {
    // The data folder has to exist first: opening a file for writing does not create the folders
    // on its path.
    std::filesystem::create_directories(dir.path() + "/data");
    file("data/adserver", "not a folder");
    EXPECT_EQ(play({"--ad-server", "embedded"}, "frames 1\n"), 2);
    EXPECT_NE(err.find("the embedded ad server did not start"), std::string::npos) << err;
    // A run that played would end with its report, so the absence of one shows that it stopped
    // earlier.
    EXPECT_EQ(out.find("report:"), std::string::npos) << out;
}

// A setting that cannot reach the store by the end is an error and its own exit status; one
// that could be kept beside the store reaches it at the next start.
TEST_F(PlayerOptions, SettingsThatCannotBeWrittenEndTheRunWithStatusThree) {
    // Three runs share one data folder: the first stores level 1, the second fails to store 2, and
    // the third must still find 1.
    EXPECT_EQ(play({"--setting", "level=1"}, "frames 1\n"), 0) << err;
    {
        // The faulty disk lives only within this block, so the third run has a working disk again.
        eng::test::FaultyDisk disk;
        disk.makeReadOnly();
        EXPECT_EQ(play({"--setting", "level=2"}, "frames 1\n"), player::kSettingsLostStatus);
    }
    // Still the output of the read-only run; it has to be checked before the next play() replaces
    // it.
    EXPECT_NE(err.find("could not be written to"), std::string::npos) << err;
    EXPECT_NE(err.find("(the store is read-only) nor kept beside it; they are lost"),
              std::string::npos)
        << err;
    EXPECT_EQ(out.find("(0 changes still waiting)"), std::string::npos) << out;
    EXPECT_EQ(play({}, "expect-setting level 1\n"), 0) << "the store is as it was: " << err;
    eng::log::clearCaptured();  // the errors of the read-only run are this test's own
}

TEST_F(PlayerOptions, SettingsAreWrittenBeforeTheFirstSceneWakes) {
    // "level" is given twice, 7 and then 8, and the later one must win. The script reads the
    // "awake:" copies, which only settings present at wake-up can fill.
    EXPECT_EQ(play({"--setting", "level=7", "--setting", "ratio=0.25", "--setting", "code=s:0042",
                    "--setting", "name=Tom Egg", "--setting", "level=8"},
                   "expect-setting awake:level 8\n"
                   "expect-setting awake:ratio 0.25\n"
                   "expect-setting awake:code 0042\n"
                   "expect-setting awake:name \"Tom Egg\"\n"),
              0)
        << err;
}

TEST_F(PlayerOptions, TheDeviceDateStartsAtTheDateGivenAndRunsWithTheGame) {
    // 61 seconds from 23:59 pass midnight with a second to spare. The result is February 29
    // because 2024 is a leap year.
    EXPECT_EQ(play({"--date", "2024-02-28T23:59"},
                   "frames 1\nexpect-setting year 2024\nexpect-setting date 2024-02-28T23:59\n"
                   "wait 61\nexpect-setting date 2024-02-29T00:00\n"),
              0)
        << err;
    // The same step across a year's end. It has a data folder of its own, so no date or year kept
    // by the first run is there to be read.
    EXPECT_EQ(
        play({"--date", "2030-12-31T23:59"},
             "wait 61\nexpect-setting date 2031-01-01T00:00\nexpect-setting year 2031\n", "data2"),
        0)
        << err;
}

TEST_F(PlayerOptions, LanguageAndLocaleSetTheDevice) {
    struct Case {
        std::vector<std::string> args;
        const char* language;
        const char* iso3;
    };
    // --locale alone sets both values, and so does --language alone. Given together, the language
    // name follows --language and the ISO code follows --locale, hence German with "fra". Hindi
    // has no name of its own in the engine's language list, so it reads "Unknown" while its code
    // is still "hin".
    const Case cases[] = {
        {{"--language", "Hindi"}, "Unknown", "hin"},
        {{"--language", "German"}, "German", "deu"},
        {{"--locale", "de_AT"}, "German", "deu"},
        {{"--locale", "pt-BR"}, "Portuguese", "por"},
        {{"--language", "German", "--locale", "fr_CA"}, "German", "fra"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string script = std::string("frames 1\nexpect-setting language ") + c.language +
                             "\nexpect-setting iso3 " + c.iso3 + "\n";
        EXPECT_EQ(play(c.args, script, "lang-" + std::to_string(n++)), 0) << c.args[1] << err;
    }
    // Every name that --help and the refusal offer is taken.
    for (const std::string& name : languageNames()) {
        std::string error;
        bool help = false;
        EXPECT_TRUE(player::parseOptions({"--language", name}, error, help))
            << name << ": " << error;
    }
    EXPECT_NE(std::string(player::usageText()).find("Hindi"), std::string::npos);
}

// The emulated device states its own processors and memory, whatever machine it runs on; a
// profile file sets them, and keeps the emulated phone's where it names neither.
TEST_F(PlayerOptions, TheDeviceStatesItsOwnProcessorsAndMemory) {
    struct Case {
        std::vector<std::string> args;
        int cpus, memory;
    };
    // "slow" is a profile known by name; the others are paths to files. The last file sets neither
    // number and so must give the same 8 and 4096 as the run without --device.
    const Case cases[] = {
        {{}, 8, 4096},
        {{"--device", "slow"}, 1, 512},
        {{"--device", file("small.json", R"({"processorCount": 3, "systemMemorySize": 2048})")},
         3,
         2048},
        {{"--device", file("named.json", R"({"deviceName": "Pixel"})")}, 8, 4096},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string script = "frames 1\nexpect-setting cpus " + std::to_string(c.cpus) +
                                   "\nexpect-setting smemory " + std::to_string(c.memory) + "\n";
        EXPECT_EQ(play(c.args, script, "device-" + std::to_string(n++)), 0) << n << err;
    }
}

TEST_F(PlayerOptions, NoAdServerOrNoNetworkMeansNoAdFill) {
    struct Case {
        std::vector<std::string> args;
        const char* ad;
    };
    // The failure message holds a space, so it carries its own quotes to stay one word in the
    // script line.
    const Case cases[] = {
        {{"--ad-server", "none"}, "\"Network Error\""},
        {{"--ad-server", "embedded", "--offline"}, "\"Network Error\""},
        {{"--ad-server", "embedded", "--online"}, "loaded"},
    };
    int n = 0;
    for (const Case& c : cases)
        EXPECT_EQ(play(c.args, std::string("wait 1\nexpect-setting ad ") + c.ad + "\n",
                       "fill-" + std::to_string(n++)),
                  0)
            << c.args[1] << err;
}

TEST_F(PlayerOptions, TheAdConfigurationSetsTheFillAtStartAndMidRun) {
    // The failure message is one that only this file supplies, so reading "No fill" proves that
    // the configuration was in force from the first load.
    const std::string noFill = file(
        "nofill.json", R"({"fill": {"default": {"fill": false, "failureMessage": "No fill"}}})");
    const std::string fill =
        file("fill.json", R"({"fill": {"default": {"fill": true, "latencySeconds": 0.2}}})");
    file("broken.json", R"({"fill": 3})");
    // The expected value changes at every step, from "No fill" to loaded, "Network Error" and
    // loaded again, so one left from the step before cannot pass. A new configuration touches
    // later loads only, hence the key press each time. The 0.2 s latency fits within the 0.5 s
    // waits.
    EXPECT_EQ(play({"--ad-server", "embedded", "--online", "--ad-config", noFill},
                   "wait 1\nexpect-setting ad \"No fill\"\n"
                   "ad-config " +
                       fill +
                       "\nkey r press\nwait 0.5\nexpect-setting ad loaded\n"
                       "online off\nkey r press\nwait 1\nexpect-setting ad \"Network Error\"\n"
                       "online on\nkey r press\nwait 0.5\nexpect-setting ad loaded\n"),
              0)
        << err;
    // A failing script step ends the run with status 1, unlike the 2 of a refused start. The bad
    // file is named on the script's second line, which the message must report.
    EXPECT_EQ(play({"--ad-server", "embedded"},
                   "frames 1\nad-config " + dir.path() + "/broken.json\n", "data2"),
              1);
    EXPECT_NE(err.find("line 2: ad-config"), std::string::npos) << err;
    EXPECT_NE(err.find("broken.json"), std::string::npos) << err;
    // The file is the valid one used above, so the failure comes from having no embedded server.
    EXPECT_EQ(play({}, "ad-config " + fill + "\n", "data3"), 1)
        << "no embedded server to configure";
}

// What a report says, without the lines that differ from run to run (real time, the data folder).
std::string repeatablePart(const std::string& out) {
    std::istringstream in(out);
    std::string line, kept;
    // Drops the lines that begin with these three texts and cuts the others before ", first frame
    // after". When that text is absent, find() gives npos and substr() keeps the whole line.
    while (std::getline(in, line))
        if (!line.starts_with("surprise-eggs: running headless") &&
            !line.starts_with("report: main-thread frame time") &&
            !line.starts_with("report: scene switches"))
            kept += line.substr(0, line.find(", first frame after")) + "\n";
    return kept;
}

TEST_F(PlayerOptions, FastRepliesArriveInTheNextFrameHoweverFastTheClockRuns) {
    // At 1000 frames a second the 0.1 s limit is 100 frames, far less real time than a TLS
    // handshake takes: only the wait between frames keeps the replies in time.
    const std::string script =
        "wait 0.5\nexpect-setting reply0 OK@1\nexpect-setting reply1 OK@1\nexpect-setting reply2 "
        "OK@1\n";
    // The probe writes the reply text, '@' and the frames waited, so "OK@1" means that the reply
    // was there one frame after sending. The script's 0.5 s is 500 frames at this rate, room for
    // all three requests even if each used its whole limit.
    ASSERT_EQ(play({"--ad-server", "embedded", "--fps", "1000", "--scene", "Requests"}, script), 0)
        << err;
    // Copied now because the second run replaces out.
    std::string first = repeatablePart(out);
    EXPECT_NE(first.find("report: server requests: 3\n  /android/ad/pread/age_gate.pl 3\n"),
              std::string::npos)
        << out;
    // A fresh data folder, so equal reports come from the run being repeatable and not from state
    // kept by the first.
    ASSERT_EQ(
        play({"--ad-server", "embedded", "--fps", "1000", "--scene", "Requests"}, script, "again"),
        0)
        << err;
    EXPECT_EQ(repeatablePart(out), first);
    // The device identifier every request carries is the same device's on a fresh folder too.
    auto deviceId = [&](const std::string& data) {
        std::ifstream in(dir.path() + "/" + data + "/device-id");
        std::string id;
        in >> id;
        return id;
    };
    // The length is checked first, since two files that could not be read would also compare
    // equal, as empty strings.
    EXPECT_EQ(deviceId("data").size(), 32u);
    EXPECT_EQ(deviceId("data"), deviceId("again"));
    // The other half of the rule: the identifier follows the seed, so a different seed must give a
    // different device.
    ASSERT_EQ(play({"--seed", "2"}, "frames 1\n", "other-seed"), 0) << err;
    EXPECT_NE(deviceId("other-seed"), deviceId("data"));
}

TEST_F(PlayerOptions, TheReportListsScenesInTheOrderVisitedAndCountsWarnings) {
    // The hopper asks for "Probe" in its third update, so 10 frames leave time for the switch to
    // finish before the scene is checked.
    ASSERT_EQ(play({"--scene", "Second"}, "frames 10\nexpect-scene Probe\n"), 0) << err;
    EXPECT_NE(out.find("report: scenes visited: Second, Probe\n"), std::string::npos) << out;
    // Times and frame counts vary between machines, so the pattern fixes only the wording and the
    // form of the numbers.
    EXPECT_THAT(out, testing::ContainsRegex(
                         "report: main-thread frame time: worst [0-9.]+ ms \\(frame [0-9]+\\), "
                         "frames over 16.7 ms: [0-9]+ of [0-9]+\n"));
    EXPECT_THAT(out, testing::ContainsRegex(
                         "report: scene switches, longest frame: Second -> Probe [0-9.]+ ms\n"));
    EXPECT_NE(out.find("error log lines: 0, warning log lines: 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("report: server requests: 0\n"), std::string::npos) << out;
}

TEST_F(PlayerOptions, TheHeadlessDemoPlaysInAFreshFolderAndSaysWhere) {
    fs::create_directories(content() + "/scripts");
    // With neither a script nor a data folder given, a headless run plays this file of the content
    // folder as its demo.
    std::ofstream(content() + "/scripts/demo.txt") << "frames 3\nexpect-scene Probe\n";
    const std::string home = dir.path() + "/home-data";
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv(), which may make the pointer from getenv() invalid. The pointer itself
    // is later used only to tell whether the variable was set at all.
    std::string keep = oldXdg ? oldXdg : "";
    // Points the user's data folder at a path that does not exist yet, so any use of it would show
    // as a new folder at the end.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    player::Options o;
    o.headless = true;
    o.contentDir = content();
    o.adServer = "none";
    const std::string intro = "surprise-eggs: running headless (the built-in demo); data folder ";
    std::vector<std::string> used;
    for (int run = 0; run < 2; ++run) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(player::run(o), 0);
        std::string said = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(said.starts_with(intro)) << said;
        const std::string first = said.substr(0, said.find('\n'));
        // The first line reads intro, data folder, this text, pictures folder; what lies between
        // intro and this text is the folder to check.
        const size_t where = first.find("; its pictures go to ");
        ASSERT_NE(where, std::string::npos) << first;
        used.push_back(first.substr(intro.size(), where - intro.size()));
        EXPECT_TRUE(fs::exists(used.back() + "/settings.db")) << used.back();
        // The first line and the last say where the demo's pictures are.
        const std::string pictures = used.back() + "/pictures";
        EXPECT_TRUE(first.ends_with("; its pictures go to " + pictures)) << first;
        // The output ends with a line break. Searching back from size() - 2 skips it and finds the
        // break before the last line; in "a\nb\n" the search starts at 'b' and lastStart is 2.
        const size_t lastStart = said.rfind('\n', said.size() - 2) + 1;
        const std::string last = said.substr(lastStart);
        EXPECT_TRUE(last.starts_with("report: pictures of the demo in " + pictures + ": ")) << last;
    }
    // A variable that was unset before must be unset again, which is not the same as set to an
    // empty text.
    if (oldXdg)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_NE(used[0], used[1]) << "each demo starts afresh";
    EXPECT_FALSE(fs::exists(home)) << "the user's data folder is left alone";
    // The demo's folders lie outside the test's temporary folder and outlast the run, so the test
    // removes them itself.
    for (auto& u : used) fs::remove_all(u);
}

}  // namespace
}  // namespace eng::test
