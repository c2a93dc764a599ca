#include "app/options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace player {
namespace {

// nan and inf are not numbers here: a wait or a frame rate of either never ends.
bool toDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// Past long long's range strtoll clamps and sets ERANGE: refused rather than clamped.
bool toInt(const std::string& s, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0' && errno != ERANGE;
}

}  // namespace

const char* usageText() {
    return "usage: surprise-eggs [options]\n"
           "  --headless              no window (the default when there is no display)\n"
           "  --script FILE           play the commands of FILE (see README)\n"
           "  --data-dir DIR          data folder (default: the user's data folder)\n"
           "  --ad-server MODE        embedded (default), none, or a base URL such as https://host:port\n"
           "  --online, --offline     force the emulated device's reachability\n"
           "  --seed N                seed of the random source (default 1)\n"
           "  --device PROFILE        phone, tablet, slow, or a JSON profile file\n"
           "  --screen WxH            screen size in pixels\n"
           "  --dpi N                 screen density\n"
           "  --language NAME         system language (e.g. English, Hindi)\n"
           "  --platform NAME         Android (default), IPhonePlayer, WindowsEditor, WSAPlayerX86, ...\n"
           "  --frames N              end a headless run after N frames\n"
           "  --seconds S             end a headless run after S seconds of game time\n"
           "  --fps N                 frames per second of the virtual clock (default 60)\n"
           "  --screenshot-dir DIR    where screenshot commands write (default: the data folder)\n"
           "  --record FILE           write this session's input as a script\n"
           "  --scene NAME            start in this scene instead of the start-up scene\n"
           "  --content-dir DIR       authored content folder (default: the shipped content)\n"
           "  --help                  this text\n";
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/surprise-eggs";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/surprise-eggs";
    return "surprise-eggs-data";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error, bool& help) {
    Options o;
    o.dataDir = defaultDataDir();
    help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            help = true;
            return o;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--online" || a == "--offline") {
            o.online = a == "--online";
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--ad-server") {
            if (!value(o.adServer)) return std::nullopt;
            if (o.adServer != "embedded" && o.adServer != "none" && o.adServer.rfind("https://", 0) != 0 &&
                o.adServer.rfind("http://", 0) != 0) {
                error = "--ad-server takes embedded, none or an http(s) URL";
                return std::nullopt;
            }
        } else if (a == "--device") {
            if (!value(o.device)) return std::nullopt;
        } else if (a == "--language") {
            if (!value(o.language)) return std::nullopt;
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
            int w = 0, h = 0;
            char extra = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w <= 0 || h <= 0) {
                error = "--screen takes WxH, e.g. 1080x1920";
                return std::nullopt;
            }
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (a == "--dpi" || a == "--frames" || a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!toInt(v, n) || n < (a == "--seed" ? 0 : 1) || (a != "--seed" && n > INT_MAX)) {
                error = a + (a == "--seed" ? " takes a whole number from 0" : " takes a whole number from 1 to 2147483647");
                return std::nullopt;
            }
            if (a == "--dpi") o.dpi = static_cast<int>(n);
            if (a == "--frames") o.frames = static_cast<int>(n);
            if (a == "--seed") o.seed = static_cast<uint64_t>(n);
        } else if (a == "--seconds" || a == "--fps") {
            if (!value(v)) return std::nullopt;
            if (!toDouble(v, d) || d <= 0) {
                error = a + " takes a finite number above 0";
                return std::nullopt;
            }
            (a == "--fps" ? o.fps : o.seconds) = d;
        } else {
            error = "unknown option " + a + " (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace player
