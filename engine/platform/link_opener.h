#pragma once
// Opening links in their safe form: http, https and market links, plus one scheme of the app's
// own that a caller names on purpose. Everything else (file:, javascript:, intent:, data:, an
// empty link, a link with control characters or spaces) is refused with a log line. Opened links
// are recorded; on the desktop they go to xdg-open (never through a shell) when allowed and a
// display exists, and a link the desktop does not take is one warning that names it.
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Empty when the link may be opened; otherwise why not.
std::string linkRefusal(std::string_view url, std::string_view allowedScheme = {});

class LinkOpener {
public:
    explicit LinkOpener(bool mayLaunch) : mayLaunch_(mayLaunch) {}
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // True when the link was accepted (recorded, and launched where that is allowed).
    bool open(std::string_view url, std::string_view allowedScheme = {});
    const std::vector<std::string>& opened() const { return opened_; }
    // Collects launcher processes that have ended; one that failed is a warning.
    void reap();

private:
    struct Launch {
        pid_t pid;
        std::string url;
    };
    void launch(std::string url);  // hands an accepted link to the system
    bool mayLaunch_;
    std::vector<std::string> opened_;
    std::vector<Launch> launches_;
};

}  // namespace eng
