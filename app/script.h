#pragma once
// Scripted play: one command a line, '#' starts a comment, times on the player's clock.
// Positions are screen pixels with the origin at the top left, as in a screenshot.
#include <optional>
#include <string>
#include <vector>

namespace player {

enum class Op {
    Wait, Frames,
    Tap, LongTap, Press, Move, Release, Swipe, Pinch,
    TapObject, TapComponent, SwipeObject, SwipeComponent,
    ScrubObject, ScrubComponent, PinchObject, PinchComponent,
    Key, Accel, Shake, Online, Pause, Resume, CallState, Screenshot, Quit, AdConfig,
    ExpectScene, ExpectObject, ExpectSetting, ExpectOpened, ExpectEvent,
};

struct Command {
    Op op;
    int line = 0;
    std::string text;              // the line as written, for messages
    std::vector<double> numbers;   // positions, seconds, frames, accel
    std::string name;              // object, type, key, scene, file, url, event
    int index = 0;                 // N of -component commands
    std::string word;              // direction, in|out, down|up|press, on|off, state
    std::string value;             // expected setting value, event PARAM=VALUE, call state
};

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
