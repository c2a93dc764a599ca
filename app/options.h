#pragma once
// The player's command line.
#include <optional>
#include <string>
#include <vector>

namespace player {

struct Options {
    bool headless = false;
    std::string script;              // a file of scripted play
    std::string dataDir;             // default: the user's data folder
    std::string adServer = "embedded";  // embedded | none | a base URL
    std::optional<bool> online;      // forced reachability of the emulated device
    uint64_t seed = 1;
    std::string device;              // a named profile or a JSON file
    int screenWidth = 0, screenHeight = 0;  // 0: the profile's
    int dpi = 0;
    std::string language;
    std::string platform;            // Android unless given
    int frames = -1;                 // end of a headless run
    double seconds = -1;
    double fps = 60;
    std::string screenshotDir;
    std::string record;              // write the session's input as a script
    std::string scene;               // start in this scene instead of build index 0
    std::string contentDir;          // authored content (default: the shipped content)
};

// Parses argv. On failure returns nullopt with a message; `help` is set for --help.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error, bool& help);
const char* usageText();
std::string defaultDataDir();

}  // namespace player
