#pragma once
// The application: which platform the build runs as, quitting, and the pause, resume and quit
// notifications that components receive.
#include <string>
#include <string_view>

namespace eng {

enum class Platform {
    Android,
    IPhonePlayer,
    WindowsEditor,
    OSXEditor,
    LinuxEditor,
    WindowsPlayer,
    WSAPlayerX86,
    WSAPlayerX64,
    WSAPlayerARM,
};

std::string_view platformName(Platform p);
// Parses a platform name as platformName prints it; false for an unknown name.
bool parsePlatform(std::string_view name, Platform& out);

struct ApplicationState {
    Platform platform = Platform::Android;
    std::string identifier = "com.quorvel.surpriseeggs";  // the package name
    std::string version = "1.0.0";
    std::string productName = "Surprise Eggs";
    std::string persistentDataPath;  // the data folder of this run
    std::string contentPath;         // resources that ship with the app
    bool isPlaying = true;
    bool paused = false;
    bool quitRequested = false;
    int targetFrameRate = -1;
};

// Reads and calls on the running engine's application, for system code.
struct Application {
    static Platform platform();
    static bool isEditor();
    static bool isWindowsStore();
    static bool isMobile();
    static const std::string& identifier();
    static const std::string& version();
    static const std::string& persistentDataPath();
    static const std::string& contentPath();
    static bool isPlaying();
    // Ends the run after the current frame; components get onApplicationQuit.
    static void quit();
    static bool quitRequested();
};

}  // namespace eng
