/*
 * Finds usable folders on the device and keeps media files in them. createdirectories settles one
 * base folder, has writeDir build the tree in it, and answers the category's folder from then on.
 * The file functions go another way, through the ordered list of persistentDataPaths:
 * GetPersistentFile answers the first copy found, and SaveData overwrites that copy or tries the
 * folders in turn. Both ways start from persistentDataPathInternal, whose candidates must pass the
 * write probe of IsDirectoryWritable outside the editor.
 */
#include "services/qv_save.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/storage_paths.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// The parent stands first because writeDir makes these with create_directory, which creates one
// level only.
constexpr std::string_view kMediaFolders[] = {
    "/qv_sys_media",    "/qv_sys_media/bn", "/qv_sys_media/it", "/qv_sys_media/as",
    "/qv_sys_media/ap", "/qv_sys_media/vo", "/qv_sys_media/pp"};

void debugLine(const std::string& text) {
    if (QVSave::onDebug) eng::log::info(text);
}

// Each folder answered here must also stand in kMediaFolders, or writeDir would not create it.
std::string categorySuffix(const std::string& category) {
    if (category == "appspot") return "/qv_sys_media/as";
    if (category == "interstitial") return "/qv_sys_media/it";
    if (category == "video") return "/qv_sys_media/vo";
    if (category == "appposter") return "/qv_sys_media/ap";
    if (category == "banner") return "/qv_sys_media/bn";
    if (category == "prepostad") return "/qv_sys_media/pp";
    return "";
}

// A relative path may name subfolders but never leave the folder it is joined to.
bool safeRelative(const std::string& relativePath) {
    if (eng::safeRelativeParts(relativePath)) return true;
    eng::log::warning("QVSave: refused the relative path '" + relativePath + "'");
    return false;
}

// Written beside the file under a fixed temporary name and renamed over it, so that a reader
// (or a later run, after a kill mid-write) sees the old file or the whole new one, never a part.
// The name is fixed so that a part left by a kill is reused, not piled up.
bool writeAll(const std::string& path, std::span<const uint8_t> data) {
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
        // Closed before the test because buffered bytes may reach the disk only now, so a full
        // disk can show up as late as this.
        out.close();
        if (out.fail()) {
            std::error_code ec;
            fs::remove(part, ec);
            return false;
        }
    }
    std::error_code ec;
    // The part lies in the target's own folder, so the rename stays within one file system and can
    // replace the old file in one step.
    fs::rename(part, path, ec);
    if (!ec) return true;
    fs::remove(part, ec);
    return false;
}

void removeQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Whether the device has a file system of its own ("/storage" or "/data"). A desktop or headless
// run has none and keeps its media in the engine's data folder by design; a device that has one
// but offers the app no usable folder on it has really lost its storage.
bool deviceHasStorage() {
    std::error_code ec;
    for (const char* root : {"/storage", "/data"}) {
        std::string path = eng::Device::storagePath(root);
        if (!path.empty() && fs::is_directory(path, ec)) return true;
    }
    return false;
}

}  // namespace

std::string QVSave::createdirectories(const std::string& category) {
    std::string path = persistentDataPathInternal();
    // The base is settled by the first call that finds one. With base "/b", "video" gives
    // "/b/qv_sys_media/vo" and an unknown category gives "/b".
    if (cachedDir.get().empty()) {
        if (path.empty()) {
            path = eng::Application::persistentDataPath();
            if (deviceHasStorage())
                eng::log::warning(
                    "QVSave: no usable folder on the device's storage; the media cache uses " +
                    path);
        }
        // While no folder is found, cachedDir stays empty and the next call searches again.
        if (!path.empty()) {
            writeDir(path);
            cachedDir = path;
        }
    }
    return cachedDir.get() + categorySuffix(category);
}

void QVSave::writeDir(const std::string& dir) {
    debugLine("QVSAVE " + dir + "  trying to create folders");
    std::error_code ec;
    // A failure here is logged but does not stop the loop below, which then reports each subfolder
    // it cannot create.
    if (!fs::is_directory(dir, ec)) {
        debugLine("QVSAVE " + dir + "    did not exist!");
        fs::create_directories(dir, ec);
        if (ec) eng::log::warning("QVSave: cannot create " + dir + ": " + ec.message());
    }
    for (std::string_view sub : kMediaFolders) {
        std::string path = dir + std::string(sub);
        if (fs::is_directory(path, ec)) continue;
        debugLine("creating directory: " + path);
        fs::create_directory(path, ec);
        if (ec) eng::log::warning("QVSave: cannot create " + path + ": " + ec.message());
    }
    if (eng::Application::platform() != eng::Platform::Android) return;
    // Android's media scanner skips a folder that holds a .nomedia file, so the cached pictures
    // and videos stay out of the gallery.
    std::string nomedia = dir + "/qv_sys_media/.nomedia";
    if (fs::exists(nomedia, ec)) return;
    if (!std::ofstream(nomedia, std::ios::binary))
        eng::log::warning("QVSave: cannot create " + nomedia);
}

std::string QVSave::persistentDataPathInternal() {
    if (eng::Application::isEditor() || !eng::Application::isPlaying())
        return eng::Application::persistentDataPath();
    const std::string& id = eng::Application::identifier();
    // For the identifier "com.example.app" this tries
    // "/storage/emulated/0/Android/data/com.example.app/files" first, then
    // "/data/data/com.example.app/files".
    std::string path =
        GetPersistentDataPath({"storage", "emulated", "0", "Android", "data", id, "files"});
    if (path.empty()) path = GetPersistentDataPath({"data", "data", id, "files"});
    return path;
}

std::string QVSave::GetPersistentDataPath(const std::vector<std::string>& components) {
    std::string devicePath;
    for (const std::string& c : components) devicePath += "/" + c;
    std::string path = eng::Device::storagePath(devicePath);
    if (path.empty()) return {};
    std::error_code ec;
    // Only the last level may be created here; a missing parent means that this location is not
    // available to the app.
    if (!fs::is_directory(fs::path(path).parent_path(), ec)) return {};
    if (!fs::exists(path, ec)) {
        debugLine("creating directory: " + path);
        fs::create_directory(path, ec);
        if (ec) return {};
    }
    if (IsDirectoryWritable(path)) return path;
    debugLine("persistent data path not writable: " + path);
    return {};
}

bool QVSave::IsDirectoryWritable(const std::string& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return false;
    // A random name keeps the probe from hitting an existing file, which opening with trunc would
    // empty.
    static std::mt19937_64 names{std::random_device{}()};
    std::string probe = path + "/" + std::to_string(names()) + ".tmp";
    bool created = false;
    {
        std::ofstream out;
        out.rdbuf()->pubsetbuf(nullptr, 1);
        out.open(probe, std::ios::binary | std::ios::trunc);
        created = out.is_open();
    }
    if (!created) return false;
    // remove answers false when nothing was there to delete, so a folder passes only if the probe
    // could be both created and deleted.
    return fs::remove(probe, ec) && !ec;
}

const std::vector<std::string>& QVSave::persistentDataPaths() {
    std::vector<std::string>& paths = _persistentDataPaths.get();
    // An empty list counts as not built, so a run that finds no folder tries again on each call.
    if (!paths.empty()) return paths;
    std::string internal = persistentDataPathInternal();
    if (!internal.empty()) paths.push_back(internal);
    const std::string& engineDir = eng::Application::persistentDataPath();
    // In the editor both sources give the same folder; the comparison keeps it from being listed,
    // and tried, twice.
    if (!engineDir.empty() && (paths.empty() || paths.front() != engineDir))
        paths.push_back(engineDir);
    return paths;
}

bool QVSave::FileExists(const std::string& path, const std::string& relativePath) {
    std::error_code ec;
    // A folder at the relative path does not count as a file.
    return fs::is_directory(path, ec) && fs::is_regular_file(fs::path(path) / relativePath, ec);
}

std::string QVSave::GetPersistentFile(const std::string& relativePath) {
    if (relativePath.empty() || !safeRelative(relativePath)) return {};
    for (const std::string& dir : persistentDataPaths())
        if (FileExists(dir, relativePath)) return dir + "/" + relativePath;
    return {};
}

bool QVSave::SaveData(const std::string& relativePath, std::span<const uint8_t> data) {
    if (relativePath.empty() || !safeRelative(relativePath)) return false;
    std::string existing = GetPersistentFile(relativePath);
    if (!existing.empty()) {
        if (writeAll(existing, data)) return true;
        debugLine("couldn't save data to: " + existing + " (the write failed)");
        // The old copy must go before another folder is tried: GetPersistentFile takes the first
        // match, so an outdated file in an earlier folder would hide the new one in a later
        // folder.
        removeQuietly(existing);
    }
    return SaveData(relativePath, data, 0);
}

bool QVSave::SaveData(const std::string& relativePath, std::span<const uint8_t> data,
                      int pathIndex) {
    // Checked again because this overload can also be called directly.
    if (relativePath.empty() || !safeRelative(relativePath)) return false;
    const std::vector<std::string>& paths = persistentDataPaths();
    // A negative index starts at the first folder. With two folders, index 1 tries only the
    // second, and index 2 tries none and ends in the warning.
    for (size_t i = static_cast<size_t>(std::max(pathIndex, 0)); i < paths.size(); ++i) {
        std::string path = paths[i] + "/" + relativePath;
        std::error_code ec;
        // Makes the subfolders named in the relative path; folders that already exist are no
        // error.
        fs::create_directories(fs::path(path).parent_path(), ec);
        if (!ec && writeAll(path, data)) return true;
        debugLine("couldn't save data to: " + path + " " +
                  (ec ? ec.message() : std::string("(the write failed)")));
        // Drops any older file at this path, so that it cannot be found ahead of a copy saved in a
        // later folder.
        removeQuietly(path);
    }
    eng::log::warning("couldn't save data to any persistent data path");
    return false;
}

bool QVSave::IsSafeFileName(std::string_view name) {
    // Only the exact names "." and ".." are refused, so "..a" passes. A zero byte is refused
    // because file system calls take it as the end of the name.
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace qv
