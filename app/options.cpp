#include "app/options.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "engine/core/calendar.h"
#include "engine/platform/device_profile.h"

namespace player {
namespace {

// nan and inf are not numbers here: a wait or a frame rate of either never ends.
bool toDouble(const std::string& s, double& out) {
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so the return line asks that it stopped
    // at the terminator: "12x" leaves end at the x and is refused.
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// Past long long's range strtoll clamps and sets ERANGE: refused rather than clamped.
bool toInt(const std::string& s, long long& out) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by an
    // earlier call would refuse a good number.
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0' && errno != ERANGE;
}

// The error texts for --fps and --seconds, and the help text for --fps, spell these bounds out as
// digits, so a new value has to be written there too.
constexpr double kMaxFps = 1000;
// Bounds that keep a mistyped number from a run that never ends or a screen no memory holds.
constexpr double kMaxSeconds = 86400;
constexpr long long kMaxScreenSide = 16384;
constexpr long long kMaxDpi = 10000;

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    // The separator goes in front of a name once there is text before it, so an empty list gives
    // an empty string.
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace

// The tests run from the strictest form to the loosest: the s: prefix, a whole number, a decimal
// number, then plain text. On failure the key may already be in `out`, so use it only when the
// result is true.
bool parseSetting(const std::string& text, PresetSetting& out, std::string& error) {
    // The first equals sign splits, so the value may hold more of them: "a=b=c" is key a with
    // value "b=c". "a=" is valid too and gives an empty string.
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "--setting takes KEY=VALUE (KEY=s:VALUE for a string), not '" + text + "'";
        return false;
    }
    out.key = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    static const std::regex whole(R"([-+]?[0-9]+)");
    // Either side of the point may be missing and an exponent may follow, so "5.", ".5" and "1e3"
    // are floats; "1e3" gets here because the whole-number pattern has no exponent.
    static const std::regex decimal(R"([-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?)");
    if (value.starts_with("s:")) {
        out.value = value.substr(2);
    } else if (std::regex_match(value, whole)) {
        int n = 0;
        // from_chars accepts a minus sign but not a plus, so the plus of "+7" is stepped over. The
        // pattern matched at least one digit, so value[0] exists.
        const char* begin = value.data() + (value[0] == '+' ? 1 : 0);
        auto [end, ec] = std::from_chars(begin, value.data() + value.size(), n);
        // A whole number that does not fit, such as 2147483648, is refused rather than passed on
        // to the float branch, where it would lose digits and change its type.
        if (ec != std::errc() || end != value.data() + value.size()) {
            error = "--setting " + text + ": the number is out of the 32-bit range (write " +
                    out.key + "=s:" + value + " for a string)";
            return false;
        }
        out.value = n;
    } else if (std::regex_match(value, decimal)) {
        errno = 0;
        float f = std::strtof(value.c_str(), nullptr);
        // strtof may report ERANGE for a number too close to zero as well; asking for infinity too
        // lets 1e-50 through as zero or a tiny value, while 1e50 is refused.
        if (errno == ERANGE && std::isinf(f)) {
            error = "--setting " + text + ": the number is out of the float range";
            return false;
        }
        out.value = f;
    } else {
        out.value = value;
    }
    return true;
}

const char* usageText() {
    return "usage: surprise-eggs [options]\n"
           "  --headless              no window (the default when there is no display)\n"
           "  --script FILE           play the commands of FILE (see README)\n"
           "  --data-dir DIR          data folder (default: the user's data folder; a fresh "
           "temporary one\n"
           "                          for the headless demo)\n"
           "  --ad-server MODE        embedded (default), none, or a base URL such as "
           "https://host:port\n"
           "  --online, --offline     force the emulated device's reachability\n"
           "  --seed N                seed of the random source (default 1)\n"
           "  --device PROFILE        phone, tablet, slow, or a JSON profile file\n"
           "  --screen WxH            screen size in pixels\n"
           "  --dpi N                 screen density\n"
           "  --language NAME         system language (e.g. English, Hindi)\n"
           "  --locale xx_YY          device locale (e.g. de_AT, hi_IN); sets the language too "
           "unless given\n"
           "  --setting KEY=VALUE     write a setting before the first frame (repeatable); VALUE "
           "is an int,\n"
           "                          a float or a string by its form, s:VALUE always a string\n"
           "  --date YYYY-MM-DD[THH:MM]  the device's local date and time at start\n"
           "  --ad-config FILE        the local ad server's replies and faults (JSON, see "
           "tools/adserver)\n"
           "  --platform NAME         Android (default), IPhonePlayer, WindowsEditor, "
           "WSAPlayerX86, ...\n"
           "  --frames N              end a headless run after N frames\n"
           "  --seconds S             end a headless run after S seconds of game time\n"
           "  --fps N                 frames per second of the virtual clock, 1 to 1000 (default "
           "60)\n"
           "  --screenshot-dir DIR    where screenshot commands write (default: the data folder)\n"
           "  --record FILE           write this session's input as a script\n"
           "  --scene NAME            start in this scene instead of the start-up scene\n"
           "  --content-dir DIR       authored content folder (default: the shipped content)\n"
           "  --verbose               the report lists the script lines a prefix skipped\n"
           "  --help                  this text\n";
}

std::string defaultDataDir() {
    // A variable that is set but empty counts as unset, else the path would start at the file
    // system's root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/surprise-eggs";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/surprise-eggs";
    // With neither variable set, the folder is relative to the current directory.
    return "surprise-eggs-data";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error,
                                    bool& help) {
    Options o;
    help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It is not looked at here: a value that begins with dashes is taken
        // as it stands. `a` stays bound to the option itself, so messages still name it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        double d;
        long long n;
        if (a == "--help" || a == "-h") {
            // Returns at once, so arguments after --help are not checked. The caller has to look
            // at `help` before it uses the options.
            help = true;
            return o;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--online" || a == "--offline") {
            // Both spellings set one field, so the later of the two wins; with neither, the field
            // stays empty and run() chooses.
            o.online = a == "--online";
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--ad-server") {
            if (!value(o.adServer)) return std::nullopt;
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            if (o.adServer != "embedded" && o.adServer != "none" &&
                o.adServer.rfind("https://", 0) != 0 && o.adServer.rfind("http://", 0) != 0) {
                error = "--ad-server takes embedded, none or an http(s) URL";
                return std::nullopt;
            }
        } else if (a == "--device") {
            if (!value(o.device)) return std::nullopt;
        } else if (a == "--language") {
            if (!value(o.language)) return std::nullopt;
            // The name is checked by its locale, so a language counts as known when it has one;
            // makeProfile relies on that for names that are not a SystemLanguage.
            if (eng::localeForLanguageName(o.language).empty()) {
                error = "--language " + o.language +
                        " is not a language name; the names are: " + joined(eng::languageNames());
                return std::nullopt;
            }
        } else if (a == "--locale") {
            if (!value(o.locale)) return std::nullopt;
            if (!eng::knownLocale(o.locale)) {
                error = "--locale " + o.locale +
                        " is not a known locale (written xx_YY, e.g. de_AT, hi_IN)";
                return std::nullopt;
            }
        } else if (a == "--setting") {
            if (!value(v)) return std::nullopt;
            PresetSetting setting;
            if (!parseSetting(v, setting, error)) return std::nullopt;
            // Repeats are kept in the order given, so for a key given twice writeSettings writes
            // the later value last.
            o.settings.push_back(std::move(setting));
        } else if (a == "--date") {
            if (!value(v)) return std::nullopt;
            o.date = eng::parseLocalDateTime(v);
            if (!o.date) {
                error =
                    "--date takes a date that exists, written YYYY-MM-DD or YYYY-MM-DDTHH:MM, not "
                    "'" +
                    v + "'";
                return std::nullopt;
            }
        } else if (a == "--ad-config") {
            if (!value(o.adConfig)) return std::nullopt;
        } else if (a == "--platform") {
            if (!value(o.platform)) return std::nullopt;
        } else if (a == "--screenshot-dir") {
            if (!value(o.screenshotDir)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.record)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--content-dir") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (a == "--screen") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            // The position is tested first, because substr on npos would not split anything.
            // "1080x1920" gives 1080 and 1920; "1080x" leaves an empty height and "1080x1920x2"
            // leaves "1920x2", both of which toInt refuses.
            if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) ||
                w <= 0 || h <= 0 || w > kMaxScreenSide || h > kMaxScreenSide) {
                error = "--screen takes WxH, each from 1 to " + std::to_string(kMaxScreenSide) +
                        ", e.g. 1080x1920";
                return std::nullopt;
            }
            o.screenWidth = static_cast<int>(w);
            o.screenHeight = static_cast<int>(h);
        } else if (a == "--dpi" || a == "--frames" || a == "--seed") {
            if (!value(v)) return std::nullopt;
            // The upper bound makes the casts to int below exact. --seed is not held to it, since
            // its field has 64 bits: it may be anything from 0 up to the largest long long.
            const long long most = a == "--dpi" ? kMaxDpi : INT_MAX;
            if (!toInt(v, n) || n < (a == "--seed" ? 0 : 1) || (a != "--seed" && n > most)) {
                error =
                    a + (a == "--seed" ? std::string(" takes a whole number from 0")
                                       : " takes a whole number from 1 to " + std::to_string(most));
                return std::nullopt;
            }
            if (a == "--dpi") o.dpi = static_cast<int>(n);
            if (a == "--frames") o.frames = static_cast<int>(n);
            if (a == "--seed") o.seed = static_cast<uint64_t>(n);
        } else if (a == "--seconds" || a == "--fps") {
            if (!value(v)) return std::nullopt;
            // Fractions such as 29.97 are fine. Zero must not pass for --fps, because run()
            // divides by it to get the frame step.
            if (!toDouble(v, d) || d <= 0 || (a == "--fps" && !(d >= 1 && d <= kMaxFps)) ||
                (a == "--seconds" && d > kMaxSeconds)) {
                error = a == "--fps" ? "--fps takes a number from 1 to 1000"
                                     : a + " takes a number above 0 and at most 86400 (a day)";
                return std::nullopt;
            }
            (a == "--fps" ? o.fps : o.seconds) = d;
        } else {
            // Names are compared whole, so "--fps=30" and a stray word both end here.
            error = "unknown option " + a + " (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace player
