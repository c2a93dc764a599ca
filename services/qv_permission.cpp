#include "services/qv_permission.h"

#include <array>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/permissions.h"

namespace qv {

namespace {

constexpr std::array<std::string_view, 3> kSupported{"RECORD_AUDIO", "WRITE_EXTERNAL_STORAGE", "READ_EXTERNAL_STORAGE"};

bool supported(const std::string& type) {
    for (std::string_view s : kSupported)
        if (type == s) return true;
    return false;
}

std::string platformName(const std::string& type) { return "android.permission." + type; }

// Reads as `true` wherever a field reader is asked for a value.
class TrueReader : public eng::FieldReader {
public:
    bool isNull() const override { return false; }
    bool getBool(bool& out) const override { return out = true; }
    bool getNumber(double&) const override { return false; }
    bool getString(std::string&) const override { return false; }
    bool isArray() const override { return false; }
    size_t size() const override { return 0; }
    std::unique_ptr<eng::FieldReader> at(size_t) const override { return nullptr; }
    std::unique_ptr<eng::FieldReader> member(std::string_view) const override { return nullptr; }
    eng::GameObject* findObject(std::string_view) const override { return nullptr; }
    std::string assetPath(std::string_view) const override { return {}; }
    std::string where() const override { return "QVPermission"; }
};

// The quit menu would show its resume screen when the permission dialog's pause ends. Its
// flag is set through its registered field, so that this layer needs no header of the menu.
void skipQuitMenuResume() {
    eng::GameObject* menu = eng::find("Quit Menu");
    if (!menu || !menu->activeInHierarchy()) return;
    bool set = false;
    for (const auto& c : menu->components()) {
        const eng::FieldInfo* field = c->type().field("doNotShowResume");
        std::string error;
        if (field && field->read(*c, TrueReader{}, error)) set = true;
    }
    if (!set) eng::log::warning("QVPermission: \"Quit Menu\" has no doNotShowResume flag to set");
}

}  // namespace

bool QVPermission::askPermission(const std::string& permissionType) {
    if (!supported(permissionType)) return false;
    const std::string name = platformName(permissionType);
    if (eng::Permissions::state(name) == eng::PermissionState::ShouldAsk) skipQuitMenuResume();
    eng::Permissions::request(name);
    return eng::Permissions::state(name) == eng::PermissionState::Granted;
}

std::string QVPermission::checkPermission(const std::string& permissionType) {
    if (!supported(permissionType)) return "";
    switch (eng::Permissions::state(platformName(permissionType))) {
    case eng::PermissionState::Denied: return "denied";
    case eng::PermissionState::Granted: return "granted";
    case eng::PermissionState::ShouldAsk: return "shouldask";
    }
    return "";
}

ENG_REGISTER(permissionTools) {
    b.field("PermissionCanvas", &permissionTools::PermissionCanvas).message("goToSettings", &permissionTools::goToSettings);
}

void permissionTools::goToSettings() {
    eng::Device::openAppSettings();
    if (PermissionCanvas) PermissionCanvas->setActive(false);
}

}  // namespace qv
