// The engine log's terminal side: levels and collapsed repeats; the capture keeps every line.
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace eng::test {
namespace {

// Repeats are counted per level and text, so the same words as a warning and as an error are two
// separate entries. Info lines lie below the console level and never reach the terminal.
TEST(LogConsole, RepeatsAreShownOnceAndCountedAtTheFlush) {
    log::clearCaptured();
    log::setConsoleLevel(LogLevel::Warning);
    log::setConsoleCollapse(true);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        log::warning("interpolation is slow");
        log::info("Drag Started");
        log::error("interpolation is slow");
    }
    log::warning("once");
    log::flushConsoleRepeats();
    log::warning("interpolation is slow");  // after a flush it shows again
    std::string shown = testing::internal::GetCapturedStderr();
    // These settings belong to the whole process, so they are put back for the tests that follow.
    log::setConsoleCollapse(false);
    log::setConsoleLevel(LogLevel::Error);

    // Each repeated line shows once and is then counted as 2 more; "once" had no repeat and gets
    // no count line.
    EXPECT_EQ(shown,
              "[warning] interpolation is slow\n"
              "[error] interpolation is slow\n"
              "[warning] once\n"
              "[warning] (2 more times) interpolation is slow\n"
              "[error] (2 more times) interpolation is slow\n"
              "[warning] interpolation is slow\n");
    EXPECT_EQ(log::count("Drag Started"), 3) << "the capture (and the log file) keep every line";
    // Three warnings and three errors from the loop, plus the warning after the flush.
    EXPECT_EQ(log::count("interpolation is slow"), 7);
}

}  // namespace
}  // namespace eng::test
