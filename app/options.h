#pragma once
// The player's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace player {

// A value written into the settings store before the first frame.
struct PresetSetting {
    std::string key;
    std::variant<int, float, std::string> value;
};

struct Options {
    bool headless = false;
    std::string script;   // a file of scripted play
    std::string dataDir;  // empty: a fresh temporary folder for the demo, else the user's
    std::string adServer = "embedded";  // embedded | none | a base URL
    std::optional<bool> online;         // forced reachability of the emulated device
    uint64_t seed = 1;
    std::string device;                     // a named profile or a JSON file
    int screenWidth = 0, screenHeight = 0;  // 0: the profile's
    int dpi = 0;
    std::string language;  // one of eng::languageNames()
    std::string locale;    // xx_YY
    std::string platform;  // Android unless given
    int frames = -1;       // end of a headless run
    double seconds = -1;
    double fps = 60;
    std::string screenshotDir;
    std::string record;      // write the session's input as a script
    std::string scene;       // start in this scene instead of build index 0
    std::string contentDir;  // authored content (default: the shipped content)
    std::vector<PresetSetting> settings;
    std::optional<int64_t> date;  // the device calendar's start, in ticks of local time
    std::string adConfig;         // the local ad server's configuration file
    bool verbose = false;         // the report lists the script lines a prefix skipped
};

// KEY=VALUE: a whole number in the 32-bit range is an int, a decimal number a float, anything
// else a string; KEY=s:VALUE is always the string VALUE. False with the reason.
bool parseSetting(const std::string& text, PresetSetting& out, std::string& error);

// Parses argv. On failure returns nullopt with a message; `help` is set for --help.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error,
                                    bool& help);
const char* usageText();
std::string defaultDataDir();

}  // namespace player
