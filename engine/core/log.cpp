#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace eng::log {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    std::ofstream file;
    LogLevel consoleLevel = LogLevel::Info;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    s.lines.push_back({level, std::string(text)});
    if (level >= s.consoleLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (s.file.is_open()) {
        s.file << '[' << levelName(level) << "] " << text << '\n';
        s.file.flush();
    }
}

void setFile(const std::string& path) {
    LogState& s = state();
    s.file.close();
    if (!path.empty()) {
        s.file.open(path, std::ios::app);
        if (!s.file) write(LogLevel::Warning, "log: cannot open log file " + path);
    }
}

void setConsoleLevel(LogLevel level) { state().consoleLevel = level; }

const std::vector<LogLine>& captured() { return state().lines; }

void clearCaptured() { state().lines.clear(); }

bool contains(std::string_view part) { return count(part) > 0; }

int count(std::string_view part) {
    int n = 0;
    for (const LogLine& line : state().lines)
        if (line.text.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace eng::log
