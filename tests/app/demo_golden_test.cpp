// What the built-in demo does, as a player would see it and as it stays on the device: the
// scenes in the order visited, the links opened, the analytics events, and every setting it
// leaves in the store. Played headless on a fresh data folder with a fixed seed and date, it
// must match tests/app/golden/demo.txt line for line; a change to what the game does shows
// here. After a change made on purpose, `make golden` writes the file anew (it runs this test
// with QV_UPDATE_GOLDEN=1); review the difference before committing it.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/options.h"
#include "app/player.h"
#include "source_paths.h"
#include "support/engine_fixture.h"

namespace {

const std::string kGolden = QV_SOURCE_DIR "/tests/app/golden/demo.txt";

// The report's scenes, links and analytics, without its timings and counts of log lines.
std::string behaviourOf(const std::string& report) {
    std::istringstream in(report);
    std::string line, kept;
    bool inList = false;
    while (std::getline(in, line)) {
        if (line.starts_with("report: ")) {
            inList = line.starts_with("report: links opened") ||
                     line.starts_with("report: analytics events");
            if (inList || line.starts_with("report: scenes visited")) kept += line + "\n";
        } else if (inList && line.starts_with("  ")) {
            kept += line + "\n";
        }
    }
    return kept;
}

// Every key of the store file with its type and value, in key order.
std::string settingsOf(const std::string& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open " + file + "\n";
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, quote(value) FROM settings ORDER BY key", -1, &st,
                           nullptr) == SQLITE_OK) {
        const char* kinds[] = {"int", "float", "string"};
        while (sqlite3_step(st) == SQLITE_ROW) {
            int kind = sqlite3_column_int(st, 1);
            out += std::string("setting ") +
                   reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + " " +
                   (kind >= 0 && kind < 3 ? kinds[kind] : "kind " + std::to_string(kind)) + " " +
                   reinterpret_cast<const char*>(sqlite3_column_text(st, 2)) + "\n";
        }
    } else {
        out = std::string("unreadable settings: ") + sqlite3_errmsg(db) + "\n";
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// One headless play of the demo on a fresh data folder: what it did, or the failure.
std::string playDemo() {
    eng::test::TempDir dir;
    const std::string data = dir.path() + "/data";
    std::string error;
    bool help = false;
    auto options =
        player::parseOptions({"--headless", "--script", QV_SOURCE_DIR "/content/scripts/demo.txt",
                              "--data-dir", data, "--seed", "1", "--date", "2026-06-01T10:00"},
                             error, help);
    if (!options) return "bad options: " + error;
    testing::internal::CaptureStdout();
    int status = player::run(*options);
    std::string report = testing::internal::GetCapturedStdout();
    if (status != 0) return "the demo ended with status " + std::to_string(status) + "\n" + report;
    return behaviourOf(report) + settingsOf(data + "/settings.db");
}

TEST(DemoGolden, TheDemoDoesWhatTheGoldenFileSays) {
    std::string now = playDemo();
    if (const char* update = std::getenv("QV_UPDATE_GOLDEN");
        update && std::string(update) == "1") {
        std::ofstream(kGolden) << now;
        GTEST_SKIP() << "wrote " << kGolden;
    }
    std::ifstream in(kGolden);
    ASSERT_TRUE(in) << kGolden << " is missing; `make golden` writes it";
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(now, golden.str())
        << "the demo no longer does what " << kGolden
        << " says; after a change made on purpose, `make golden` writes it anew";
}

}  // namespace
