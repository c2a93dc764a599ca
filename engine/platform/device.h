#pragma once
// The emulated device as system code sees it: information from the device profile, a unique
// identifier kept in the data folder, the device's storage (a folder inside the data folder),
// links, the app's settings page and the call-state message from the device's side.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/device_profile.h"

namespace eng {

struct Device {
    // The profile in use (the host's defaults without a platform).
    static const DeviceProfile& profile();
    static int processorCount();
    static int systemMemorySize();    // MB
    static int graphicsMemorySize();  // MB
    static const std::string& deviceName();
    static const std::string& deviceModel();
    static DeviceType deviceType();
    static const std::string& operatingSystem();
    static SystemLanguage systemLanguage();
    // The default locale's three-letter ISO 639-2 code; empty when it has none.
    static std::string iso3Language();
    // 32 hex digits, made once per data folder and kept in <data>/device-id.
    static const std::string& deviceUniqueIdentifier();

    // <data>/device-storage: the emulated device's file system.
    static std::string storageRoot();
    // An absolute device path ("/storage/emulated/0/Android/data/<id>/files") as a host path
    // under the storage root; empty (with a warning) for a relative path or one with "..".
    static std::string storagePath(std::string_view devicePath);

    // The links opened so far (link_launch.h opens them).
    static const std::vector<std::string>& openedURLs();

    // The system settings page of this app (recorded: there is no such page here).
    static void openAppSettings();
    static int appSettingsOpened();

    // The device's call state ("0" idle, "1" ringing, "2" in a call) sent as a message with the
    // state text to the named object. False (with a warning) when the object does not exist.
    static bool sendCallState(std::string_view objectName, std::string_view method,
                              std::string_view state);
};

}  // namespace eng
