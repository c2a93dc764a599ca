#pragma once
// Opens a link on the device with no question asked: http, https and market links, and links
// of `allowedScheme` when the caller names the app's own scheme on purpose (link_opener.h says
// what is refused). Internal to the runtime and to the system's one gated opener of outward
// links: a children's app opens no link that a grown-up has not let through, so nothing else
// includes this header.
#include <string_view>

namespace eng {

// True when the link was accepted.
bool launchLink(std::string_view url, std::string_view allowedScheme = {});

}  // namespace eng
