/*
 * Sends log lines to a tail kept in memory, to the console and to an optional file. write() is the
 * centre: it escapes control characters, counts the line by level, prints it if its level is high
 * enough and it is not a collapsed repeat, then appends it to the file, which is renamed aside
 * once it reaches its size limit. The calls share one state without a lock, so they must not
 * overlap between threads.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unordered_map>

#include "engine/core/outside_text.h"

namespace eng::log {
namespace {

// Distinct console lines remembered for collapsing; later new lines are shown as they come.
constexpr size_t kMaxCollapsed = 4096;

struct LogState {
    std::vector<LogLine> lines;
    // Indexed by the level's value; these counts stay when old lines are trimmed.
    size_t totals[4] = {};
    std::ofstream file;
    std::string path;
    size_t fileBytes = 0;
    size_t rotateBytes = kDefaultRotateBytes;
    LogLevel consoleLevel = LogLevel::Info;
    bool collapse = false;
    // Lines shown on the console, in the order first shown, with their repeats since.
    struct Shown {
        LogLevel level;
        std::string text;
        int repeats = 0;
    };
    std::vector<Shown> shown;
    std::unordered_map<std::string, size_t> shownIndex;  // by level and text
};

void openFile(LogState& s) {
    s.file.open(s.path, std::ios::app);
    // Append mode keeps what an earlier run wrote, so the count starts from the size on disk.
    std::error_code ec;
    const auto size = std::filesystem::file_size(s.path, ec);
    s.fileBytes = ec ? 0 : static_cast<size_t>(size);
}

void rotate(LogState& s) {
    s.file.close();
    std::error_code ec;
    // An earlier ".1" file is replaced, so one old file is kept at most.
    std::filesystem::rename(s.path, s.path + ".1", ec);
    openFile(s);
    // When the rename failed the file goes on growing; the count starts again so that the
    // rotation is not tried on every line.
    if (ec) s.fileBytes = 0;
}

LogState& state() {
    // Built on first use, so logging works even from another file's static initialisers.
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

// The backslash is escaped too, so an escape written here can't be confused with text that already
// held one. With limit 4, "abc€" (6 bytes) would be cut inside the last character, so the cut
// moves back to 3 and the result is "abc... (3 more bytes)".
std::string outside(std::string_view text, size_t limit) {
    size_t cut = std::min(text.size(), limit);
    // Never in the middle of a UTF-8 sequence.
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    std::string out;
    out.reserve(cut + 16);
    for (char c : text.substr(0, cut)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    if (cut < text.size()) out += "... (" + std::to_string(text.size() - cut) + " more bytes)";
    return out;
}

namespace {
// Backslashes don't count here, so text that outside() has already escaped isn't escaped again by
// write().
bool needsEscape(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}
}  // namespace

void write(LogLevel level, std::string_view raw) {
    // A line is one line: whatever a caller let through, no control character reaches the
    // terminal or the file raw.
    const std::string escaped = needsEscape(raw) ? outside(raw, raw.size()) : std::string();
    const std::string_view text = escaped.empty() ? raw : std::string_view(escaped);
    LogState& s = state();
    // Half of the tail goes at once, so that trimming costs nothing per line on average.
    if (s.lines.size() >= 2 * kCaptureTail)
        s.lines.erase(s.lines.begin(), s.lines.begin() + kCaptureTail);
    s.lines.push_back({level, std::string(text)});
    s.totals[static_cast<int>(level)] += 1;
    if (level >= s.consoleLevel) {
        bool repeat = false;
        if (s.collapse) {
            // Neither part holds a newline, so two different pairs can't give the same key.
            std::string key = std::string(levelName(level)) + '\n' + std::string(text);
            if (auto it = s.shownIndex.find(key); it != s.shownIndex.end()) {
                ++s.shown[it->second].repeats;
                repeat = true;
            } else if (s.shown.size() < kMaxCollapsed) {
                s.shownIndex.emplace(std::move(key), s.shown.size());
                s.shown.push_back({level, std::string(text)});
            }
        }
        if (!repeat)
            std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()),
                         text.data());
    }
    if (s.file.is_open()) {
        s.file << '[' << levelName(level) << "] " << text << '\n';
        s.file.flush();
        // The 4 stands for two brackets, a space and the newline: "[info] hi" adds 2 + 4 + 4 = 10.
        s.fileBytes += text.size() + std::char_traits<char>::length(levelName(level)) + 4;
        if (s.fileBytes >= s.rotateBytes) rotate(s);
    }
}

void setFile(const std::string& path, size_t rotateBytes) {
    LogState& s = state();
    s.file.close();
    s.path = path;
    s.rotateBytes = rotateBytes;
    if (!path.empty()) {
        openFile(s);
        // write() skips a file that isn't open, so this warning can reach only the tail and the
        // console.
        if (!s.file) write(LogLevel::Warning, "log: cannot open log file " + path);
    }
}

void setConsoleLevel(LogLevel level) {
    state().consoleLevel = level;
}

const std::vector<LogLine>& captured() {
    return state().lines;
}

void setConsoleCollapse(bool collapse) {
    state().collapse = collapse;
}

// A line logged five times in collapse mode shows once at first and here as "(4 more times)".
// Clearing both containers together keeps the stored indexes valid and lets the next occurrence
// print anew.
void flushConsoleRepeats() {
    LogState& s = state();
    for (const LogState::Shown& line : s.shown)
        if (line.repeats > 0)
            std::fprintf(stderr, "[%s] (%d more times) %s\n", levelName(line.level), line.repeats,
                         line.text.c_str());
    s.shown.clear();
    s.shownIndex.clear();
}

void clearCaptured() {
    state().lines.clear();
    for (size_t& t : state().totals) t = 0;
}

size_t total(LogLevel level) {
    return state().totals[static_cast<int>(level)];
}

bool contains(std::string_view part) {
    return count(part) > 0;
}

// Counts matching lines, not occurrences, and only those still in the tail; total() also covers
// trimmed ones.
int count(std::string_view part) {
    int n = 0;
    for (const LogLine& line : state().lines)
        if (line.text.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace eng::log
