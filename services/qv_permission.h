#pragma once
// Android runtime permissions for the framework's apps, and the panel that leads the player to
// the app's system settings page.
#include <string>

#include "engine/core/game_object.h"

namespace qv {

class QVPermission {
public:
    QVPermission() = delete;

    // "RECORD_AUDIO", "WRITE_EXTERNAL_STORAGE" or "READ_EXTERNAL_STORAGE"; any other type is
    // refused without asking. The system dialog answers in a later frame, so this is true only
    // when the permission is already granted as the request goes out.
    static bool askPermission(const std::string& permissionType);
    // "granted", "shouldask" or "denied"; "" for an unsupported type.
    static std::string checkPermission(const std::string& permissionType);
};

class permissionTools : public eng::Component {
    ENG_COMPONENT(permissionTools, eng::Component)
public:
    eng::Ref<eng::GameObject> PermissionCanvas;

    // Opens the app's system settings page, then hides PermissionCanvas.
    void goToSettings();
};

}  // namespace qv
