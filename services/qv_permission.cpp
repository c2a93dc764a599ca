/*
 * Checks and requests a fixed set of Android permissions, given by short names that are looked up
 * in a list before the platform prefix is added. askPermission first holds back the quit menu's
 * resume screen when a dialog is due, then sends the request and reads the state again.
 * permissionTools serves the panel that opens the settings page.
 */
#include "services/qv_permission.h"

#include <array>
#include <string_view>

#include "engine/core/bool_field.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/permissions.h"

namespace qv {

namespace {

constexpr std::array<std::string_view, 3> kSupported{"RECORD_AUDIO", "WRITE_EXTERNAL_STORAGE",
                                                     "READ_EXTERNAL_STORAGE"};

bool supported(const std::string& type) {
    for (std::string_view s : kSupported)
        if (type == s) return true;
    return false;
}

// "RECORD_AUDIO" becomes "android.permission.RECORD_AUDIO", the full name Android knows.
std::string platformName(const std::string& type) {
    return "android.permission." + type;
}

// The quit menu would show its resume screen when the permission dialog's pause ends. Its
// flag is set through its registered field, so that this layer needs no header of the menu.
void skipQuitMenuResume() {
    eng::GameObject* menu = eng::find("Quit Menu");
    // Without an active menu there is no resume screen to hold back, so this is no error.
    if (!menu || !menu->activeInHierarchy()) return;
    if (!eng::setBoolField(*menu, "doNotShowResume", true))
        eng::log::warning("QVPermission: \"Quit Menu\" has no doNotShowResume flag to set");
}

}  // namespace

bool QVPermission::askPermission(const std::string& permissionType) {
    if (!supported(permissionType)) return false;
    const std::string name = platformName(permissionType);
    // The state is read before the request because the flag must be set before the dialog pauses
    // the app.
    if (eng::Permissions::state(name) == eng::PermissionState::ShouldAsk) skipQuitMenuResume();
    eng::Permissions::request(name);
    return eng::Permissions::state(name) == eng::PermissionState::Granted;
}

std::string QVPermission::checkPermission(const std::string& permissionType) {
    if (!supported(permissionType)) return "";
    switch (eng::Permissions::state(platformName(permissionType))) {
        case eng::PermissionState::Denied:
            return "denied";
        case eng::PermissionState::Granted:
            return "granted";
        case eng::PermissionState::ShouldAsk:
            return "shouldask";
    }
    return "";
}

ENG_REGISTER(permissionTools) {
    b.field("PermissionCanvas", &permissionTools::PermissionCanvas)
        .message("goToSettings", &permissionTools::goToSettings);
}

void permissionTools::goToSettings() {
    eng::Device::openAppSettings();
    // The reference may be unset, in which case only the settings page opens.
    if (PermissionCanvas) PermissionCanvas->setActive(false);
}

}  // namespace qv
