#pragma once
// The media cache's folders on the device's storage. The base folder is chosen once per run:
// the app's folder on shared external storage, else its private data folder, else the engine's
// own data folder; the category folders live under "/qv_sys_media". Callers name their files
// and read and write them there. Paths answered are host paths; an empty string is "none".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace qv {

class QVSave {
public:
    QVSave() = delete;

    static inline eng::PerRun<std::string> cachedDir{
        std::string{}};  // base of the first createdirectories call
    static inline eng::PerRun<bool> onDebug{false};
    static inline eng::PerRun<std::vector<std::string>> _persistentDataPaths{
        std::vector<std::string>{}};  // empty until built

    // The folder for a category ("appspot", "interstitial", "video", "appposter", "banner",
    // "prepostad"); the base folder itself for any other category. Never empty while the engine
    // has a data folder. The fall-back to that folder is silent on a device with no file system
    // of its own (a desktop or headless run) and warned once where the device's storage is lost.
    static std::string createdirectories(const std::string& category);
    // Creates `dir` and the media tree under it (and ".nomedia" on Android).
    static void writeDir(const std::string& dir);
    // The preferred folder: the external one, else the private one; empty when neither is usable.
    static std::string persistentDataPathInternal();
    // "/" + components joined by "/", on the device's storage; created when its parent exists,
    // answered when writable, else empty.
    static std::string GetPersistentDataPath(const std::vector<std::string>& components);
    static bool IsDirectoryWritable(const std::string& path);
    // persistentDataPathInternal, then the engine's data folder; built once per run.
    static const std::vector<std::string>& persistentDataPaths();
    static bool FileExists(const std::string& path, const std::string& relativePath);
    // Full path of an existing file in the first folder that has it; empty otherwise.
    static std::string GetPersistentFile(const std::string& relativePath);
    // Overwrites the existing file wherever it is, else writes into the first folder that takes it.
    // Every write goes to a temporary file that is renamed over the old one: never a part file.
    static bool SaveData(const std::string& relativePath, std::span<const uint8_t> data);
    static bool SaveData(const std::string& relativePath, std::span<const uint8_t> data,
                         int pathIndex);

    // Whether a file name taken from a server reply may be used inside a cache folder: not
    // empty, no "/", no "\", not "." or "..". Callers treat any other name as a cache miss and
    // store nothing for it.
    static bool IsSafeFileName(std::string_view name);
};

}  // namespace qv
