#pragma once
// The persistent settings store: 32-bit integers, floats and strings by key, on SQLite. Every
// write is committed at once, so a crash or a kill loses nothing that was written. A key stored
// with another type reads as missing.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class SettingsStore {
public:
    // Opens (or creates) the store file. A file that cannot be opened or is corrupt is moved
    // aside with a log line and a fresh store is used. An empty path keeps the store in memory.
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
    // Writes are already durable; kept for callers that save explicitly.
    void save();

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
