#pragma once
// The redirect script's reply: one link, as text. A pure reading, apart from the exchange that
// fetches it, so that it can be tested and fuzzed on its own.
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The link in a reply: the reply without its trailing CR, LF, spaces and tabs; nothing for a
// reply that holds no more than those. Any other text is taken as it stands: whether it may
// be opened is the link opener's decision.
std::optional<std::string> readRedirectLink(std::string_view reply);

// Every "/?" turned into "?": "market://details/?id=a.b" opens as "market://details?id=a.b".
std::string storeFormOfLink(std::string_view link);

// Every "market://details/?" removed: a store link logs only its query part.
std::string storeQueryOfLink(std::string_view link);

}  // namespace qv
