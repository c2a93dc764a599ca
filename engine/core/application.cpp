/*
 * Answers questions about the running application and turns Platform values into names and back.
 * The queries read the ApplicationState of the current engine through state(), so nothing is
 * cached here and an engine must be running when they are called. The strings come back as
 * references into that state, not copies. Name lookups use a fixed table and need no engine.
 */
#include "engine/core/application.h"

#include <array>
#include <utility>

#include "engine/core/engine.h"

namespace eng {

namespace {
// The size is written out: with a count larger than the rows, the spare entries would be Android
// with an empty name, and parsePlatform would accept "".
constexpr std::array<std::pair<Platform, std::string_view>, 9> kNames{{
    {Platform::Android, "Android"},
    {Platform::IPhonePlayer, "IPhonePlayer"},
    {Platform::WindowsEditor, "WindowsEditor"},
    {Platform::OSXEditor, "OSXEditor"},
    {Platform::LinuxEditor, "LinuxEditor"},
    {Platform::WindowsPlayer, "WindowsPlayer"},
    {Platform::WSAPlayerX86, "WSAPlayerX86"},
    {Platform::WSAPlayerX64, "WSAPlayerX64"},
    {Platform::WSAPlayerARM, "WSAPlayerARM"},
}};

ApplicationState& state() {
    return Engine::current().application();
}
}  // namespace

std::string_view platformName(Platform p) {
    for (auto& [value, name] : kNames)
        if (value == p) return name;
    // A value without a table row ends here; parsePlatform does not accept "Unknown" back.
    return "Unknown";
}

// The match is exact, case included: "android" fails. On failure `out` keeps its old value.
bool parsePlatform(std::string_view name, Platform& out) {
    for (auto& [value, n] : kNames)
        if (n == name) {
            out = value;
            return true;
        }
    return false;
}

Platform Application::platform() {
    return state().platform;
}

bool Application::isEditor() {
    Platform p = state().platform;
    return p == Platform::WindowsEditor || p == Platform::OSXEditor || p == Platform::LinuxEditor;
}

bool Application::isWindowsStore() {
    Platform p = state().platform;
    return p == Platform::WSAPlayerX86 || p == Platform::WSAPlayerX64 ||
           p == Platform::WSAPlayerARM;
}

bool Application::isMobile() {
    Platform p = state().platform;
    return p == Platform::Android || p == Platform::IPhonePlayer;
}

const std::string& Application::identifier() {
    return state().identifier;
}
const std::string& Application::version() {
    return state().version;
}
const std::string& Application::persistentDataPath() {
    return state().persistentDataPath;
}
const std::string& Application::contentPath() {
    return state().contentPath;
}
bool Application::isPlaying() {
    return state().isPlaying;
}
void Application::quit() {
    Engine::current().requestQuit();
}
bool Application::quitRequested() {
    return state().quitRequested;
}

}  // namespace eng
