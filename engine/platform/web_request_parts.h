#pragma once
// Shared by WebClient's transports (not for system code).
#include <string>
#include <string_view>

namespace eng::web_parts {

// Our own words for a status: the server's reason phrase is outside input and may say anything
// (even "SSLException"), so it never reaches the error text.
std::string statusText(long status);
bool isRedirect(long status);
// The path of a URL without host or query: "/android/ad/pread/pread.pl".
std::string urlPath(std::string_view url);

}  // namespace eng::web_parts
