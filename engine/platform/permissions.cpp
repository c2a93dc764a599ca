/*
 * Runs one permission dialog at a time as a small state machine that beginFrame() moves on.
 * request() marks a dialog as wanted, the next frame opens it and asks for a pause, and a later
 * frame that finds an answer stores the new state and asks for the resume. The caller must act on
 * the returned value, because the service itself does not touch the engine's pause. The static
 * functions forward to the running engine's platform and refuse or warn without one.
 */
#include "engine/platform/permissions.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace eng {

PermissionState PermissionService::state(std::string_view permission) const {
    auto it = states_.find(permission);
    return it == states_.end() ? PermissionState::ShouldAsk : it->second;
}

void PermissionService::set(std::string_view permission, PermissionState s) {
    states_[std::string(permission)] = s;
}

void PermissionService::request(std::string_view permission) {
    if (state(permission) != PermissionState::ShouldAsk) return;
    if (open_ || requested_) {
        log::warning("permissions: a dialog is already up; request for " + std::string(permission) +
                     " dropped");
        return;
    }
    pending_ = std::string(permission);
    requested_ = true;
    // An answer left over from before this request must not settle the new dialog.
    answer_.reset();
}

std::optional<bool> PermissionService::beginFrame() {
    if (requested_) {
        requested_ = false;
        open_ = true;
        ++shown_;
        // The scripted answer is only stored here; the next call applies it, so pausing and
        // resuming always take two separate frames.
        if (scripted_) answer_ = scripted_;
        return true;
    }
    if (!open_ || !answer_) return std::nullopt;
    switch (*answer_) {
        case PermissionAnswer::Allow:
            set(pending_, PermissionState::Granted);
            break;
        // A plain denial goes back to ShouldAsk, so a later request() shows the dialog again;
        // after DenyAlways request() returns at its first check.
        case PermissionAnswer::Deny:
            set(pending_, PermissionState::ShouldAsk);
            break;
        case PermissionAnswer::DenyAlways:
            set(pending_, PermissionState::Denied);
            break;
    }
    open_ = false;
    answer_.reset();
    return false;
}

PermissionState Permissions::state(std::string_view permission) {
    if (auto* p = PlatformSystem::find()) return p->permissions().state(permission);
    return PermissionState::Denied;
}

void Permissions::request(std::string_view permission) {
    if (auto* p = PlatformSystem::find())
        p->permissions().request(permission);
    else
        log::warning("permissions: no platform installed; request for " + std::string(permission) +
                     " dropped");
}

void Permissions::answerDialog(PermissionAnswer answer) {
    auto* p = PlatformSystem::find();
    if (!p || !p->permissions().dialogOpen()) {
        log::warning("permissions: an answer came while no dialog is up");
        return;
    }
    p->permissions().answer(answer);
}

bool Permissions::dialogOpen() {
    auto* p = PlatformSystem::find();
    return p && p->permissions().dialogOpen();
}

}  // namespace eng
