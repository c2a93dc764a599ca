/*
 * Answers questions about the emulated device by forwarding them to the PlatformSystem, which is
 * looked up again on each call. With no platform installed, the profile getters fall back to the
 * host's default profile, while the identifier, storage root, link and settings calls give an
 * empty, false or zero result or do nothing. The only state held here is those defaults and the
 * empty objects returned by reference. sendCallState takes another path: it goes through the
 * Engine and needs no platform.
 */
#include "engine/platform/device.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/link_launch.h"
#include "engine/platform/platform.h"
#include "engine/platform/storage_paths.h"

namespace eng {

namespace {

// Built on the first call and kept for the rest of the process, so the returned reference stays
// valid, and a locale variable changed later is not noticed.
const DeviceProfile& hostDefaults() {
    static const DeviceProfile kHost = DeviceProfile::host();
    return kHost;
}

}  // namespace

const DeviceProfile& Device::profile() {
    auto* p = PlatformSystem::find();
    return p ? p->profile() : hostDefaults();
}

int Device::processorCount() {
    return profile().processorCount;
}
int Device::systemMemorySize() {
    return profile().systemMemorySize;
}
int Device::graphicsMemorySize() {
    return profile().graphicsMemorySize;
}
const std::string& Device::deviceName() {
    return profile().deviceName;
}
const std::string& Device::deviceModel() {
    return profile().deviceModel;
}
DeviceType Device::deviceType() {
    return profile().deviceType;
}
const std::string& Device::operatingSystem() {
    return profile().operatingSystem;
}
SystemLanguage Device::systemLanguage() {
    return profile().systemLanguage;
}
std::string Device::iso3Language() {
    return iso3LanguageFromLocale(profile().locale);
}

const std::string& Device::deviceUniqueIdentifier() {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::string kNone;
    auto* p = PlatformSystem::find();
    if (!p) log::warning("device: no platform installed; no device identifier");
    return p ? p->uniqueIdentifier() : kNone;
}

std::string Device::storageRoot() {
    auto* p = PlatformSystem::find();
    return p ? p->storageRoot() : std::string();
}

std::string Device::storagePath(std::string_view devicePath) {
    return mapUnderRoot(storageRoot(), devicePath);
}

bool launchLink(std::string_view url, std::string_view allowedScheme) {
    auto* p = PlatformSystem::find();
    if (!p) {
        log::warning("link: no platform installed; link not opened");
        return false;
    }
    return p->links().open(url, allowedScheme);
}

const std::vector<std::string>& Device::openedURLs() {
    static const std::vector<std::string> kNone;
    auto* p = PlatformSystem::find();
    return p ? p->links().opened() : kNone;
}

void Device::openAppSettings() {
    if (auto* p = PlatformSystem::find()) {
        p->noteAppSettingsOpened();
        log::info("device: opened the settings page of " +
                  Engine::current().application().identifier);
    }
}

int Device::appSettingsOpened() {
    auto* p = PlatformSystem::find();
    return p ? p->appSettingsOpened() : 0;
}

bool Device::sendCallState(std::string_view objectName, std::string_view method,
                           std::string_view state) {
    Engine* e = Engine::currentOrNull();
    // No engine and no such object end the same way: target is null, and the caller gets a warning
    // and false.
    GameObject* target = e ? e->find(objectName) : nullptr;
    if (!target) {
        log::warning("device: call state '" + std::string(state) + "' for missing object '" +
                     std::string(objectName) + "'");
        return false;
    }
    // The true below says that the object was found, not that it had a method to take the message.
    target->sendMessage(method, std::string(state));
    return true;
}

}  // namespace eng
