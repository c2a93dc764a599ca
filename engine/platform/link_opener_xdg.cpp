// The desktop's link launcher: xdg-open, where there is a display.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/link_opener.h"

extern char** environ;

namespace eng {

LinkOpener::~LinkOpener() {
    for (const Launch& l : launches_) ::waitpid(l.pid, nullptr, WNOHANG);
}

// xdg-open's own talk (and that of the browser it starts) stays off the terminal: how the
// hand-over went is one line of ours, naming the link.
void LinkOpener::launch(std::string url) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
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
