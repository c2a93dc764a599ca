#pragma once
// A file of a media cache folder read back whole. Anything may lie there (a file of an older
// build, a file grown by hand, a link to a device), so it is read up to the size of the largest
// reply a download can store and refused beyond it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/web_request.h"

namespace qv {

inline constexpr size_t kCachedFileLimit = eng::WebClient::kReplyCap;

// The bytes of the file at `path`; nullopt when there is none, and, when there is one that
// cannot be read whole within the limit, after a warning that starts with `owner` and says why.
std::optional<std::string> readCachedFile(const std::string& path, std::string_view owner);

}  // namespace qv
