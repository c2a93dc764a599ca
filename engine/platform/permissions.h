#pragma once
// Runtime permissions. Each permission (by its platform name, e.g.
// "android.permission.RECORD_AUDIO") is granted, denied for good, or should be asked (the
// initial state). Asking shows the system dialog in the next frame, which pauses the app until
// an answer comes (from a test or the player's script, or a scripted answer given in advance);
// the answer is applied and the app resumed in the frame after it.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class PermissionState { Granted, Denied, ShouldAsk };
enum class PermissionAnswer { Allow, Deny, DenyAlways };

class PermissionService {
public:
    PermissionState state(std::string_view permission) const;
    void set(std::string_view permission, PermissionState state);
    // Granted and denied-for-good permissions show no dialog.
    void request(std::string_view permission);
    void answer(PermissionAnswer answer) { answer_ = answer; }
    // Answers every later dialog in the frame after it opens; nothing: wait for answer().
    void setScriptedAnswer(std::optional<PermissionAnswer> answer) { scripted_ = answer; }
    bool dialogOpen() const { return open_; }
    const std::string& dialogPermission() const { return pending_; }
    int dialogsShown() const { return shown_; }

    // Once a frame: opens a requested dialog, applies a given answer. Returns the pause change
    // the app needs (true: pause, false: resume), if any.
    std::optional<bool> beginFrame();

private:
    std::map<std::string, PermissionState, std::less<>> states_;
    std::string pending_;
    bool requested_ = false;
    bool open_ = false;
    int shown_ = 0;
    std::optional<PermissionAnswer> answer_;
    std::optional<PermissionAnswer> scripted_;
};

// On the running engine's platform, for system code.
struct Permissions {
    static PermissionState state(std::string_view permission);
    static void request(std::string_view permission);
    static void answerDialog(PermissionAnswer answer);
    static bool dialogOpen();
};

}  // namespace eng
