// The browser's link launcher: the page opens the link in a new tab or the app it names.
// Limits: a browser that blocks pop-ups outside a tap's handler may drop the link (said in the
// page's console); there are no launcher processes to collect.
#include <emscripten.h>

#include "engine/core/log.h"
#include "engine/platform/link_opener.h"

namespace eng {

LinkOpener::~LinkOpener() = default;

void LinkOpener::launch(std::string url) {
    const int opened = EM_ASM_INT(
        {
            var w = window.open(UTF8ToString($0), "_blank", "noopener");
            return w ? 1 : 0;
        },
        url.c_str());
    // With "noopener" a browser answers null even when it opened the link.
    if (!opened) log::info("link: the page was asked to open " + url);
}

void LinkOpener::reap() {}

}  // namespace eng
