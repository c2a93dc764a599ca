#pragma once
// Scripted play: one command a line, '#' starts a comment, times on the player's clock.
// Positions are pixels of the emulated device's screen (its display pixels, whatever size the
// desktop window shows it at) with the origin at the top left; they stay so when the scene
// renders at a lower resolution.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace player {

enum class Op {
    Wait,
    Frames,
    Tap,
    LongTap,
    Press,
    Move,
    Release,
    Swipe,
    Pinch,
    TapObject,
    TapComponent,
    SwipeObject,
    SwipeComponent,
    ScrubObject,
    ScrubComponent,
    PinchObject,
    PinchComponent,
    Key,
    Type,
    Accel,
    Shake,
    Online,
    Pause,
    Resume,
    CallState,
    Screenshot,
    Quit,
    AdConfig,
    ExpectScene,
    ExpectObject,
    ExpectSetting,
    ExpectOpened,
    ExpectEvent,
    TapGui,
    TapGuiComponent,
    TapAnswer,
    HoldObject,
    HoldComponent,
    Rotate,
    LoadScene,
    CloseAd,
    ClickAd,
    ExpectRequest,
    ExpectGui,
    ScrollObject,
    ScrollComponent,
    IfScene,
    IfObject,
    IfComponent,
    IfGui,
};

// A prefix (if-scene, if-object, if-component, if-gui) that lets the rest of its line run only
// when it holds.
struct Condition {
    Op op;
    std::string name;
};

struct Command {
    Op op;
    int line = 0;
    std::string text;                   // the line as written, for messages
    std::vector<double> numbers;        // positions, seconds, frames, accel
    std::string name;                   // object, type, key, scene, file, url, event, typed text
    int index = 0;                      // N of -component commands
    std::string word;                   // direction, in|out, down|up|press, on|off, state
    std::string value;                  // expected setting value, event PARAM=VALUE, call state
    std::vector<Condition> conditions;  // all must hold for the command to run
};

// The command words with their operations and usage lines: the parser, the runner and --help
// all read this one table.
struct CommandInfo {
    const char* word;
    Op op;
    const char* usage;
};
std::span<const CommandInfo> commandTable();
// The script commands for --help, one usage a line.
std::string commandHelp();

struct Script {
    std::vector<Command> commands;
};

struct ParseError {
    int line = 0;
    std::string message;
};

// Parses a whole script; the first bad line gives the error.
std::optional<Script> parseScript(const std::string& text, ParseError& error);

}  // namespace player
