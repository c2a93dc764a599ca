#include "engine/platform/link_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace eng {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Schemes that run code, reach local files or start arbitrary components: never opened.
constexpr std::array<std::string_view, 8> kNeverSchemes{"file",    "javascript", "data",  "intent",
                                                        "content", "vbscript",   "about", "blob"};

}  // namespace

std::string linkRefusal(std::string_view url, std::string_view allowedScheme) {
    if (url.empty()) return "empty link";
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f || c == ' ') return "link holds control characters or spaces";
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "link has no scheme";
    std::string_view rawScheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(rawScheme[0])) ||
        !std::all_of(rawScheme.begin(), rawScheme.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '+' || c == '-' || c == '.';
        }))
        return "link has a malformed scheme";
    std::string scheme = lower(rawScheme);
    if (std::find(kNeverSchemes.begin(), kNeverSchemes.end(), scheme) != kNeverSchemes.end())
        return "scheme '" + scheme + "' is never opened";
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (!rest.starts_with("//") || rest.size() < 3 || rest[2] == '/')
            return "web link has no host";
        return {};
    }
    if (scheme == "market" || (!allowedScheme.empty() && scheme == lower(allowedScheme))) {
        if (rest.empty()) return "link is empty after its scheme";
        return {};
    }
    return "scheme '" + scheme + "' is not allowed";
}

LinkOpener::~LinkOpener() {
    for (const Launch& l : launches_) ::waitpid(l.pid, nullptr, WNOHANG);
}

bool LinkOpener::open(std::string_view url, std::string_view allowedScheme) {
    if (std::string why = linkRefusal(url, allowedScheme); !why.empty()) {
        // The link itself may be hostile: log only its printable start.
        std::string shown;
        for (unsigned char c : url.substr(0, 80))
            shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
        log::warning("link: refused to open '" + shown + "': " + why);
        return false;
    }
    opened_.emplace_back(url);
    log::info("link: opened " + std::string(url));
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (mayLaunch_ && display) launch(std::string(url));
    return true;
}

// xdg-open's own talk (and that of the browser it starts) stays off the terminal: how the
// hand-over went is one line of ours, naming the link.
void LinkOpener::launch(std::string url) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-open";
    char* argv[] = {program, url.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (rc == 0)
        launches_.push_back({pid, std::move(url)});
    else
        log::warning("link: cannot hand " + url +
                     " to the desktop (xdg-open: " + std::strerror(rc) + ")");
}

void LinkOpener::reap() {
    std::erase_if(launches_, [](const Launch& l) {
        int status = 0;
        pid_t done = ::waitpid(l.pid, &status, WNOHANG);
        if (done == 0) return false;
        if (done == l.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            log::warning("link: the desktop did not open " + l.url + " (xdg-open " +
                         (WIFEXITED(status)
                              ? "ended with status " + std::to_string(WEXITSTATUS(status))
                              : std::string("was stopped")) +
                         ")");
        return true;
    });
}

}  // namespace eng
