#pragma once
// The persistent settings store: 32-bit integers, floats and strings by key, on SQLite. Every
// write is committed at once, so a crash or a kill loses nothing that was written. A key stored
// with another type reads as missing. Strings (NUL bytes included) and floats (NaN included)
// read back exactly as they were given.
//
// Faults: a write that does not reach the disk (disk full, the file locked by another process,
// an I/O error) is logged once with the reason as an error, counted, kept in memory, and tried
// again at a later frame's flush; a write from the frame waits at most a few milliseconds for a
// lock. The last save of a run waits seconds for a competing writer; what it still cannot write
// is kept in a file beside the store ("settings.db.unsaved-…") that the next start applies, or,
// where not even that can be written, reported as lost. A store file that the process may not
// write is opened read-only and kept as it is (said in the log); a store that cannot be read the
// usual way on a full or read-only disk is read anyway. Only a damaged file is moved aside for a
// fresh store; a store that opens is never discarded.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class SettingsStore {
public:
    // Opens (or creates) the store file. A damaged file is moved aside with a log line and a fresh
    // store is used; a file that cannot be opened at all is left alone and the store is kept in
    // memory for the run. An empty path keeps the store in memory.
    explicit SettingsStore(const std::string& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    // The stored value as text, whatever its type (for scripts and debugging).
    std::optional<std::string> valueText(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // Tries the writes that have not reached the disk yet, now.
    void save();
    // Once a frame: tries them again when the last try is a little while ago.
    void flush();
    // The last save of a run (the destructor makes it too): waits up to `busyMs` for another
    // process's write lock; the changes that still could not be written, 0 when all were.
    static constexpr int kExitBusyMs = 10000;
    size_t saveAtExit(int busyMs = kExitBusyMs);
    bool isReadOnly() const;
    // Writes that did not reach the disk when made, and changes still waiting for it.
    int failedWrites() const;
    size_t unsavedChanges() const;

    const std::string& path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The running engine's store, for system code.
struct Settings {
    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0);
    static std::string getString(std::string_view key, std::string_view defaultValue = "");
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static void save();
};

}  // namespace eng
