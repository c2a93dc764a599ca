// The log stays bounded on long runs: the file rotates at its size, the capture keeps a tail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// The log is shared by the whole process, so each test starts with an empty capture and leaves
// none of its lines behind.
class LogBounds : public ::testing::Test {
protected:
    void SetUp() override {
        log::clearCaptured();
        log::setConsoleLevel(LogLevel::Error);
    }
    void TearDown() override {
        log::setFile("");
        log::clearCaptured();
    }
    TempDir dir;
};

TEST_F(LogBounds, FileRotatesAtItsSizeKeepingOneOlderFile) {
    const std::string path = dir.path() + "/engine.log";
    // These 901 bytes count towards the limit of 1000. A line below takes 55 or 56 bytes, so the
    // second one would already pass it.
    std::ofstream(path) << std::string(900, 'o') << '\n';  // an earlier run's lines count too
    log::setFile(path, 1000);
    for (int i = 0; i < 100; ++i)
        log::info("line " + std::to_string(i) + " " + std::string(40, 'x'));
    ASSERT_TRUE(fs::exists(path + ".1"));
    // The extra 64 bytes leave room for one whole line past the limit.
    EXPECT_LE(fs::file_size(path), 1000u + 64);
    EXPECT_LE(fs::file_size(path + ".1"), 1000u + 64);
    std::ifstream current(path);
    std::string last, line;
    while (std::getline(current, line)) last = line;
    EXPECT_EQ(last, "[info] line 99 " + std::string(40, 'x'))
        << "the newest line is in the current file";
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++files;
    // A hundred lines come to about 5.6 kB and force several rotations, yet just the current file
    // and one older file may remain.
    EXPECT_EQ(files, 2);
}

TEST_F(LogBounds, CaptureKeepsATailAndCountsEveryLine) {
    const int lines = 50000;
    // Every tenth line, starting with i = 0, is an error: 5000 errors and 45000 debug lines. The
    // totals must count lines that the capture has long dropped.
    for (int i = 0; i < lines; ++i)
        (i % 10 ? log::debug("d") : log::error("e " + std::to_string(i)));
    log::info("last");
    EXPECT_GE(log::captured().size(), log::kCaptureTail);
    EXPECT_LE(log::captured().size(), 2 * log::kCaptureTail);
    EXPECT_EQ(log::captured().back().text, "last");
    EXPECT_EQ(log::total(LogLevel::Error), size_t(lines / 10));
    EXPECT_EQ(log::total(LogLevel::Debug), size_t(lines - lines / 10));
    log::clearCaptured();
    EXPECT_EQ(log::total(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace eng::test
