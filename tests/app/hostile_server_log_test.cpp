// A hostile ad server writes into the log and the terminal only what it cannot use to forge a
// line, move the terminal or flood the log: every logging call site that takes a server's text
// is fed a reply with line ends, an escape sequence and a long tail.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/player.h"
#include "engine/core/calendar.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "support/engine_fixture.h"

namespace {

// In JSON: a link, a forged error line and a terminal escape, then 100 KB (the configuration of
// seven such replies stays under the 1 MB that the player reads).
const std::string kHostile =
    R"("market://x\r\n[error] settings: forged line\u001b[2J)" + std::string(100000, 'A') + "\"";

// Every line of the engine log: none holds a control character, none begins as a forged
// line, none is longer than a few cut values.
void expectCleanLog(const std::string& dataDir) {
    std::ifstream in(dataDir + "/engine.log", std::ios::binary);
    ASSERT_TRUE(in);
    int lines = 0, hostile = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        for (char c : line)
            ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                << "a raw control character in: " << eng::log::outside(line);
        EXPECT_NE(line.rfind("[error] settings: forged", 0), 0u) << line;
        EXPECT_LT(line.size(), 2000u) << eng::log::outside(line);
        if (line.find("forged line") != std::string::npos) ++hostile;
    }
    EXPECT_GT(lines, 0);
    EXPECT_GT(hostile, 0) << "the hostile replies reached the log (escaped)";
}

int play(const std::string& folder, const std::string& config, const std::string& script) {
    std::ofstream(folder + "/config.json") << config;
    std::ofstream(folder + "/script.txt") << script;
    player::Options o;
    o.headless = true;
    o.script = folder + "/script.txt";
    o.dataDir = folder + "/data";
    o.adConfig = folder + "/config.json";
    o.online = true;
    o.date = eng::ticksOf({2026, 6, 15, 12});
    o.settings = {{"QVAVerification", 1990}, {"QVGDPRset", 1}};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = player::run(o);
    testing::internal::GetCapturedStdout();
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal.find('\x1b'), std::string::npos) << "no escape reaches the terminal";
    EXPECT_EQ(terminal.find("\n[error] settings: forged"), std::string::npos);
    return status;
}

TEST(HostileServer, ListRepliesAndLinksAreLoggedEscapedAndCut) {
    const struct {
        const char* name;
        std::vector<const char*> scripts;
        const char* play;
    } runs[] = {
        {"every list the app asks for",
         {"/android/ad/pread/pread.pl", "/android/ad/videoad/videoad_zunta_android.pl",
          "/android/ad/videoad/adnw_zunta.pl", "/android/ad/interstitial/interstitial_zunta.pl",
          "/android/ad/houseads/houseads.pl", "/android/ad/appspot/appspot_list.pl",
          "/android/ad/shopspot/shopspot_list.pl"},
         "wait 3\nif-scene PrePostAd key back press\nwait 4\nexpect-scene home\nwait 20\n"},
        {"the links of the pre-ad's click-through and of the quit menu",
         {"/android/ad/pread/redirect.pl", "/android/ad/quit/more_apps.pl"},
         "frames 3\nwait 1\ntap-gui \"1 Button\"\nwait 0.5\n"
         "tap-answer \"parental gate\"\nwait 2\n"
         "if-scene PrePostAd key back press\nwait 4\nexpect-scene home\nwait 5\n"
         "key back press\nframes 2\ntap-gui more\nwait 0.5\n"
         "tap-answer \"parental gate\"\nwait 2\n"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        eng::test::TempDir dir;
        std::string config = R"({"replies": {)";
        for (const char* script : run.scripts)
            config += std::string(config.back() == '{' ? "" : ", ") + "\"" + script +
                      R"(": {"body": )" + kHostile + "}";
        config += "}}";
        EXPECT_EQ(play(dir.path(), config, run.play), 0);
        expectCleanLog(dir.path() + "/data");
    }
}

TEST(HostileServer, OutsideTextIsEscapedAndCut) {
    const struct {
        std::string text;
        size_t limit;
        std::string logged;
    } cases[] = {
        {"plain text", 200, "plain text"},
        {"a\r\nb\tc\x1b[2J\x7f", 200, "a\\r\\nb\\tc\\x1b[2J\\x7f"},
        {"back\\slash", 200, "back\\\\slash"},
        {std::string("nul\0byte", 8), 200, "nul\\x00byte"},
        {std::string(300, 'x'), 200, std::string(200, 'x') + "... (100 more bytes)"},
        // A cut never splits a character: "é" is two bytes.
        {"ab\xc3\xa9z", 3, "ab... (3 more bytes)"},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::log::outside(c.text, c.limit), c.logged);
}

}  // namespace
