#pragma once
// The engine log: levelled lines to standard error, to a log file in the data folder, and to an
// in-memory capture that tests read. Both are bounded for long runs: the file is rotated at a
// size (one older file is kept beside it as "<file>.1"), and the capture keeps a tail of the
// latest lines while counting every line by level.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

void write(LogLevel level, std::string_view text);
inline void debug(std::string_view text) {
    write(LogLevel::Debug, text);
}
inline void info(std::string_view text) {
    write(LogLevel::Info, text);
}
inline void warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
inline void error(std::string_view text) {
    write(LogLevel::Error, text);
}

inline constexpr size_t kDefaultRotateBytes = 4u << 20;
inline constexpr size_t kCaptureTail = 10000;

// Also append every line to this file (empty path: stop writing a file). Once the file holds
// `rotateBytes`, it becomes "<path>.1" (replacing an older one) and a new file is begun.
void setFile(const std::string& path, size_t rotateBytes = kDefaultRotateBytes);
// Lines below this level are not written to standard error (the capture keeps them all).
void setConsoleLevel(LogLevel level);

// With collapsing on, a line already shown on standard error (same level and text) is counted
// instead of shown again; flushConsoleRepeats() then shows how often each one repeated. The log
// file and the capture keep every line either way.
void setConsoleCollapse(bool collapse);
void flushConsoleRepeats();

// The capture keeps the latest lines since the last clear: at least kCaptureTail of them, at
// most twice that.
const std::vector<LogLine>& captured();
// Every line written at `level` since the last clear, also those the capture has let go.
size_t total(LogLevel level);
void clearCaptured();
// True when a captured line contains `part`.
bool contains(std::string_view part);
// Number of captured lines that contain `part`.
int count(std::string_view part);

}  // namespace log
}  // namespace eng
