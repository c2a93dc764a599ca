#pragma once
// The engine log: levelled lines to standard error, to a log file in the data folder, and to an
// in-memory capture that tests read.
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
inline void debug(std::string_view text) { write(LogLevel::Debug, text); }
inline void info(std::string_view text) { write(LogLevel::Info, text); }
inline void warning(std::string_view text) { write(LogLevel::Warning, text); }
inline void error(std::string_view text) { write(LogLevel::Error, text); }

// Also append every line to this file (empty path: stop writing a file).
void setFile(const std::string& path);
// Lines below this level are not written to standard error (the capture keeps them all).
void setConsoleLevel(LogLevel level);

// With collapsing on, a line already shown on standard error (same level and text) is counted
// instead of shown again; flushConsoleRepeats() then shows how often each one repeated. The log
// file and the capture keep every line either way.
void setConsoleCollapse(bool collapse);
void flushConsoleRepeats();

// The capture keeps every line since the last clear.
const std::vector<LogLine>& captured();
void clearCaptured();
// True when a captured line contains `part`.
bool contains(std::string_view part);
// Number of captured lines that contain `part`.
int count(std::string_view part);

}  // namespace log
}  // namespace eng
