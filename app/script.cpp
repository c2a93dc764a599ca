/*
 * Turns script text into a list of commands and holds the table of command words that the parser
 * and the help text share. parseScript takes one line at a time: it cuts the comment, splits the
 * rest into words, moves leading if- prefixes into the command's conditions and hands what remains
 * to parseLine, which looks up the word and checks and stores its arguments. The first bad line
 * ends the parse with its number and a message, and no script is returned. Nothing is run here;
 * ranges are checked now so that a bad value shows before play starts.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace player {
namespace {

// Splits on blanks; "double quotes" keep a name with blanks together.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    // Words are appended to out. A quote counts only at the start of a word, and the quotes
    // themselves are not kept: tap-object "Big Door" gives two words, tap-object and Big Door.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "unclosed quote";
                return false;
            }
            out.push_back(line.substr(i + 1, end - i - 1));
            // Reading goes on right after the closing quote, so text that touches it starts a new
            // word. An empty pair of quotes gives an empty word, which later checks have to cope
            // with.
            i = end + 1;
        } else {
            size_t end = line.find_first_of(" \t", i);
            if (end == std::string::npos) end = line.size();
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// nan and inf are refused: a wait of either never ends. Positions, accelerations and counts
// are far below ten billion (frames up to 2^31 among them); larger numbers are refused before they
// are converted anywhere.
constexpr double kMaxNumber = 1e10;
// The longest wait, swipe or hold: a day.
constexpr double kMaxSeconds = 86400;

// An empty word needs its own test: strtod would convert nothing and leave end at the terminator,
// which looks like a complete number.
bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be used up, so "1.5s" fails at the s. A value too large for a double
    // comes back infinite and is refused by isfinite.
    return end && *end == '\0' && std::isfinite(out) && std::abs(out) <= kMaxNumber;
}

// from_chars takes no leading blank or plus sign but does accept a minus, hence the test for
// negative values. It may store a number even when this returns false: "3x" leaves 3 in out.
bool toIndex(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// Joins words from up to but not including to, with one blank between them. Several blanks between
// unquoted words therefore become one; a name that needs them must be quoted.
std::string join(const std::vector<std::string>& t, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += (i > from ? " " : "") + t[i];
    return s;
}

// The text of `type`: \b is backspace, \n enter, \\ a backslash.
bool unescapeTyped(const std::string& in, std::string& out, std::string& error) {
    // The result is appended, so out must start empty.
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        // A backslash at the end of the text has no partner and yields a null character here,
        // which matches no escape and ends in the error.
        char next = i + 1 < in.size() ? in[++i] : '\0';
        if (next == 'b')
            out += '\b';
        else if (next == 'n')
            out += '\n';
        else if (next == '\\')
            out += '\\';
        else
            return error = "type knows the escapes \\b, \\n and \\\\ only", false;
    }
    return true;
}

bool oneOf(const std::string& w, std::initializer_list<const char*> options) {
    for (const char* o : options)
        if (w == o) return true;
    return false;
}

// Each row ties a command word to its Op and to the usage shown in the help and in some errors. A
// new command needs a row here and a case in parseLine; without the case it is refused with an
// empty message.
constexpr CommandInfo kCommands[] = {
    {"wait", Op::Wait, "wait SECONDS"},
    {"frames", Op::Frames, "frames N"},
    {"tap", Op::Tap, "tap X Y"},
    {"long-tap", Op::LongTap, "long-tap X Y"},
    {"press", Op::Press, "press X Y"},
    {"move", Op::Move, "move X Y"},
    {"release", Op::Release, "release X Y"},
    {"swipe", Op::Swipe, "swipe X1 Y1 X2 Y2 SECONDS"},
    {"pinch", Op::Pinch, "pinch X Y in|out"},
    {"tap-object", Op::TapObject, "tap-object NAME"},
    {"tap-component", Op::TapComponent, "tap-component TYPE [N]"},
    {"tap-gui", Op::TapGui, "tap-gui LABEL [N]"},
    {"tap-gui-component", Op::TapGuiComponent, "tap-gui-component TYPE [N]"},
    {"tap-answer", Op::TapAnswer, "tap-answer NAME"},
    {"hold-object", Op::HoldObject, "hold-object NAME SECONDS"},
    {"hold-component", Op::HoldComponent, "hold-component TYPE [N] SECONDS"},
    {"swipe-object", Op::SwipeObject, "swipe-object NAME up|down|left|right"},
    {"swipe-component", Op::SwipeComponent, "swipe-component TYPE [N] up|down|left|right"},
    {"scroll-object", Op::ScrollObject, "scroll-object NAME"},
    {"scroll-component", Op::ScrollComponent, "scroll-component TYPE [N]"},
    {"scrub-object", Op::ScrubObject, "scrub-object NAME SECONDS"},
    {"scrub-component", Op::ScrubComponent, "scrub-component TYPE [N] SECONDS"},
    {"pinch-object", Op::PinchObject, "pinch-object NAME in|out"},
    {"pinch-component", Op::PinchComponent, "pinch-component TYPE [N] in|out"},
    {"key", Op::Key, "key back|NAME down|up|press"},
    {"type", Op::Type, "type TEXT"},
    {"accel", Op::Accel, "accel X Y Z"},
    {"shake", Op::Shake, "shake"},
    {"online", Op::Online, "online on|off"},
    {"pause", Op::Pause, "pause"},
    {"resume", Op::Resume, "resume"},
    {"call-state", Op::CallState, "call-state 0|1|2"},
    {"rotate", Op::Rotate, "rotate portrait|landscape"},
    {"load-scene", Op::LoadScene, "load-scene NAME"},
    {"close-ad", Op::CloseAd, "close-ad"},
    {"click-ad", Op::ClickAd, "click-ad"},
    {"screenshot", Op::Screenshot, "screenshot FILE"},
    {"ad-config", Op::AdConfig, "ad-config FILE"},
    {"quit", Op::Quit, "quit"},
    {"expect-scene", Op::ExpectScene, "expect-scene NAME"},
    {"expect-object", Op::ExpectObject, "expect-object NAME active|inactive|missing"},
    {"expect-setting", Op::ExpectSetting, "expect-setting KEY VALUE|missing"},
    {"expect-opened", Op::ExpectOpened, "expect-opened URL-PREFIX"},
    {"expect-event", Op::ExpectEvent, "expect-event NAME [PARAM=VALUE]"},
    {"expect-request", Op::ExpectRequest, "expect-request SCRIPT [FIELD=VALUE]"},
    {"expect-gui", Op::ExpectGui, "expect-gui LABEL visible|missing"},
    {"if-scene", Op::IfScene, "if-scene NAME COMMAND..."},
    {"if-object", Op::IfObject, "if-object NAME COMMAND..."},
    {"if-component", Op::IfComponent, "if-component TYPE COMMAND..."},
    {"if-gui", Op::IfGui, "if-gui LABEL COMMAND..."},
};

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays
// valid for the whole run; null means the word is no command.
const CommandInfo* commandNamed(const std::string& word) {
    for (const CommandInfo& c : kCommands)
        if (word == c.word) return &c;
    return nullptr;
}

bool isCondition(Op op) {
    return op == Op::IfScene || op == Op::IfObject || op == Op::IfComponent || op == Op::IfGui;
}

// "PARAM=VALUE" with a name before the "=".
bool pairWord(const std::string& w) {
    // An empty word has no "=", so the first test fails and front() is not called on it.
    return w.find('=') != std::string::npos && w.front() != '=';
}

// Reads "TYPE [N] rest..." for -component commands: N is optional, the trailing words fixed.
bool componentTarget(const std::vector<std::string>& t, size_t trailing, Command& c,
                     std::string& error) {
    // end is the count of words left once the trailing ones are set aside; callers make sure there
    // are at least that many. For "hold-component Button 2 1.5" with one trailing word, end is 3
    // and "2" is the index. Without the 2, end is 2 and the index keeps its default.
    size_t end = t.size() - trailing;
    if (end < 2) {
        error = "needs a component type";
        return false;
    }
    c.name = t[1];
    if (end == 3) {
        if (!toIndex(t[2], c.index)) {
            error = "the index must be a whole number from 0";
            return false;
        }
    } else if (end != 2) {
        error = "too many words";
        return false;
    }
    return true;
}

// Expects at least one word and a fresh Command, since numbers are appended to it. Coordinates and
// times go into numbers in the order written, the target into name, a choice such as up or down
// into word, an expected value into value.
bool parseLine(const std::vector<std::string>& t, Command& c, std::string& error) {
    const std::string& verb = t[0];
    const CommandInfo* info = commandNamed(verb);
    if (!info) {
        error = "unknown command '" + verb + "'";
        return false;
    }
    c.op = info->op;
    // The word count must match exactly, so extra words are refused as well: "tap 10" and "tap 10
    // 20 30" both fail with "tap needs 2 numbers".
    auto numbers = [&](size_t count, size_t from = 1) {
        if (t.size() != from + count) {
            error = verb + " needs " + std::to_string(count) + " number" + (count == 1 ? "" : "s");
            return false;
        }
        for (size_t i = from; i < from + count; ++i) {
            double d;
            if (!toNumber(t[i], d)) {
                error = "'" + t[i] + "' is not a number from -1e10 to 1e10";
                return false;
            }
            c.numbers.push_back(d);
        }
        return true;
    };
    auto lastWord = [&](std::initializer_list<const char*> options, const char* what) {
        // Three words are the least: the command, one for the target and the option. This leaves
        // the callers that join the middle words at least one to join.
        if (t.size() < 3 || !oneOf(t.back(), options)) {
            error = verb + " ends with " + what;
            return false;
        }
        c.word = t.back();
        return true;
    };
    auto nonNegative = [&] {
        for (double d : c.numbers)
            if (d < 0) {
                error = "times and counts cannot be negative";
                return false;
            }
        return true;
    };
    switch (c.op) {
        case Op::Wait:
            if (!numbers(1) || !nonNegative()) return false;
            if (c.numbers[0] > kMaxSeconds)
                return error = "wait takes at most 86400 seconds (a day)", false;
            return true;
        case Op::Frames:
            if (!numbers(1) || !nonNegative()) return false;
            // "frames 2.5" fails the trunc comparison. The upper limit is the largest value of a
            // signed 32-bit integer, so the count can be converted to one without overflow.
            if (c.numbers[0] != std::trunc(c.numbers[0]) || c.numbers[0] > 2147483647.0)
                return error = "frames needs a whole number from 0 to 2147483647", false;
            return true;
        case Op::Tap:
        case Op::LongTap:
        case Op::Press:
        case Op::Move:
        case Op::Release:
            return numbers(2);
        case Op::Swipe:
            // numbers(5) comes first, so the fifth entry exists when its range is tested. If the
            // range fails, the comma expression sets the error and yields false.
            return numbers(5) &&
                   ((c.numbers[4] > 0 && c.numbers[4] <= kMaxSeconds) ||
                    (error = "the swipe needs a duration above 0 and at most a day", false));
        case Op::Pinch:
            if (!lastWord({"in", "out"}, "in or out")) return false;
            if (t.size() != 4) return error = "pinch needs X Y in|out", false;
            // The numbers helper does not fit here, as it would count the closing in or out as a
            // number too.
            for (size_t i = 1; i < 3; ++i) {
                double d;
                if (!toNumber(t[i], d)) return error = "'" + t[i] + "' is not a number", false;
                c.numbers.push_back(d);
            }
            return true;
        case Op::TapObject:
        case Op::TapAnswer:
        case Op::ScrollObject:
        case Op::ExpectScene:
        case Op::Screenshot:
        case Op::ExpectOpened:
        case Op::AdConfig:
            if (t.size() < 2) return error = verb + " needs a name", false;
            // The remaining words form one name, so names with single blanks work without quotes:
            // "tap-object Play Button" looks for Play Button.
            c.name = join(t, 1, t.size());
            return true;
        case Op::TapComponent:
        case Op::ScrollComponent:
            return componentTarget(t, 0, c, error);
        case Op::SwipeObject:
        case Op::SwipeComponent:
            if (!lastWord({"up", "down", "left", "right"}, "up, down, left or right")) return false;
            // A component type is a single word that an index may follow, while an object name may
            // run over several words up to the option.
            if (c.op == Op::SwipeComponent) return componentTarget(t, 1, c, error);
            c.name = join(t, 1, t.size() - 1);
            return true;
        case Op::PinchObject:
        case Op::PinchComponent:
            if (!lastWord({"in", "out"}, "in or out")) return false;
            if (c.op == Op::PinchComponent) return componentTarget(t, 1, c, error);
            c.name = join(t, 1, t.size() - 1);
            return true;
        case Op::ScrubObject:
        case Op::ScrubComponent: {
            double s;
            // The size is tested before the last word is converted, so a command with no target is
            // refused even if it ends in a number. "scrub-object Gold Card 2.5" stores 2.5 as the
            // number and Gold Card as the name.
            if (t.size() < 3 || !toNumber(t.back(), s) || s <= 0 || s > kMaxSeconds)
                return error = verb + " ends with a duration in seconds above 0 and at most a day",
                       false;
            c.numbers.push_back(s);
            if (c.op == Op::ScrubComponent) return componentTarget(t, 1, c, error);
            c.name = join(t, 1, t.size() - 1);
            return true;
        }
        case Op::Key:
            if (t.size() != 3 || !oneOf(t[2], {"down", "up", "press"}))
                return error = "key needs a key name and down, up or press", false;
            c.name = t[1];
            c.word = t[2];
            return true;
        case Op::Type:
            if (t.size() < 2) return error = "type needs the text to type", false;
            // The words are joined before escapes are decoded, so unquoted text loses repeated
            // blanks; quotes keep them.
            return unescapeTyped(join(t, 1, t.size()), c.name, error);
        case Op::Accel:
            return numbers(3);
        case Op::Shake:
        case Op::Pause:
        case Op::Resume:
        case Op::Quit:
            if (t.size() != 1) return error = verb + " takes nothing more", false;
            return true;
        case Op::Online:
            if (t.size() != 2 || !oneOf(t[1], {"on", "off"}))
                return error = "online needs on or off", false;
            c.word = t[1];
            return true;
        case Op::CallState:
            if (t.size() != 2 || !oneOf(t[1], {"0", "1", "2"}))
                return error = "call-state needs 0, 1 or 2", false;
            c.value = t[1];
            return true;
        case Op::ExpectObject:
            if (!lastWord({"active", "inactive", "missing"}, "active, inactive or missing"))
                return false;
            c.name = join(t, 1, t.size() - 1);
            return true;
        case Op::ExpectSetting:
            // Key and value are one word each and are not joined, so either needs quotes when it
            // contains a blank.
            if (t.size() != 3)
                return error = "expect-setting needs KEY and VALUE (or missing)", false;
            c.name = t[1];
            c.value = t[2];
            return true;
        case Op::ExpectEvent:
        case Op::ExpectRequest:
            if (t.size() != 2 && t.size() != 3)
                return error = std::string("needs ") + info->usage, false;
            c.name = t[1];
            // The pair is optional; without it value is left as it was. It is stored whole, with
            // the "=" still in it.
            if (t.size() == 3) {
                if (!pairWord(t[2]))
                    return error = std::string("the last word is NAME=VALUE: ") + info->usage,
                           false;
                c.value = t[2];
            }
            return true;
        case Op::TapGui:
            if (t.size() < 2) return error = "tap-gui needs a label", false;
            // A last word that is a whole number is N; a label ending in a number is quoted.
            if (t.size() > 2 && toIndex(t.back(), c.index)) {
                // "tap-gui Level 3" gives the label Level and index 3. With the label quoted as
                // "Level 3" there are only two words, so the number stays part of the label.
                c.name = join(t, 1, t.size() - 1);
            } else {
                // The reset matters because a failed toIndex may have stored something: for
                // "tap-gui Top 3rd" it leaves 3 behind.
                c.index = 0;
                c.name = join(t, 1, t.size());
            }
            return true;
        case Op::TapGuiComponent:
            return componentTarget(t, 0, c, error);
        case Op::HoldObject:
        case Op::HoldComponent: {
            double s;
            // The same shape as the scrub commands: the duration is taken off the end first, then
            // the words before it name the target.
            if (t.size() < 3 || !toNumber(t.back(), s) || s <= 0 || s > kMaxSeconds)
                return error = verb + " ends with a duration in seconds above 0 and at most a day",
                       false;
            c.numbers.push_back(s);
            if (c.op == Op::HoldComponent) return componentTarget(t, 1, c, error);
            c.name = join(t, 1, t.size() - 1);
            return true;
        }
        case Op::Rotate:
            if (t.size() != 2 || !oneOf(t[1], {"portrait", "landscape"}))
                return error = "rotate needs portrait or landscape", false;
            c.word = t[1];
            return true;
        case Op::LoadScene:
            if (t.size() < 2) return error = "load-scene needs a scene name", false;
            c.name = join(t, 1, t.size());
            return true;
        case Op::CloseAd:
        case Op::ClickAd:
            if (t.size() != 1) return error = verb + " takes nothing more", false;
            return true;
        case Op::ExpectGui:
            if (!lastWord({"visible", "missing"}, "visible or missing")) return false;
            c.name = join(t, 1, t.size() - 1);
            return true;
        case Op::IfScene:
        case Op::IfObject:
        case Op::IfComponent:
        case Op::IfGui:
            return error = verb + " needs a command after its name", false;
    }
    return false;
}

}  // namespace

// The span refers to the static table itself, so callers may keep it; its order is also the order
// of the help text.
std::span<const CommandInfo> commandTable() {
    return kCommands;
}

std::string commandHelp() {
    std::string s =
        "script commands (see README; positions are device screen pixels from the top left):\n";
    for (const CommandInfo& c : kCommands) s += std::string("  ") + c.usage + "\n";
    return s;
}

// On failure the result is empty and error holds the line, counted from 1, and the message. On
// success error is not touched. Text with no commands gives an empty script, not a failure.
std::optional<Script> parseScript(const std::string& text, ParseError& error) {
    Script script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline removes only the line feed, so a file with Windows line ends would otherwise
        // leave a carriage return stuck to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string body = line;
        // A '#' starts a comment unless it stands inside quotes.
        bool quoted = false;
        // Each quote character flips the state, so the # in tap-gui "Level #2" stays in the label,
        // while one after the closing quote cuts the rest of the line.
        for (size_t i = 0; i < body.size(); ++i) {
            if (body[i] == '"') quoted = !quoted;
            if (body[i] == '#' && !quoted) {
                body.resize(i);
                break;
            }
        }
        std::vector<std::string> tokens;
        std::string message;
        if (!tokenize(body, tokens, message)) {
            error = {number, message};
            return std::nullopt;
        }
        // Blank and comment-only lines yield no command but have been counted, so error positions
        // match the file.
        if (tokens.empty()) continue;
        Command c;
        c.line = number;
        // The text is the line as written, comment included, not the shortened body.
        c.text = line;
        // Prefixes first: each takes one word (quoted when it has blanks) before the command.
        size_t at = 0;
        while (at < tokens.size()) {
            const CommandInfo* info = commandNamed(tokens[at]);
            if (!info || !isCondition(info->op)) break;
            // A prefix needs its name and at least one more word: "if-scene Menu" has two words,
            // and 0 + 2 >= 2 makes it an error. This also guarantees that parseLine gets a first
            // word.
            if (at + 2 >= tokens.size()) {
                error = {number, std::string("needs ") + info->usage};
                return std::nullopt;
            }
            // Prefixes can be chained and are kept in the order written: "if-scene Menu if-object
            // Door tap 5 5" stores two conditions and leaves tap 5 5 as the command.
            c.conditions.push_back({info->op, tokens[at + 1]});
            at += 2;
        }
        tokens.erase(tokens.begin(), tokens.begin() + static_cast<long>(at));
        if (!parseLine(tokens, c, message)) {
            error = {number, message};
            return std::nullopt;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

}  // namespace player
