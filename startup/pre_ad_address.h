#pragma once
// The pre-ad script's reply: the address of the picture to show, or no address. Pure readings
// apart from the routine that fetches and shows the picture, tested and fuzzed on their own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct PreAdAddress {
    std::string url;       // the reply without its line ends
    std::string fileName;  // the text after the last "/"
};

// Nothing when the reply names no "http:/" or "https:/" address.
std::optional<PreAdAddress> readPreAdAddress(std::string_view reply);

// A picture file name without its ".jpg" ending.
std::string pictureNameOf(std::string_view fileName);

// Which cached pictures may stand in, in listing order, at most 1001: names holding "com." and
// ".jpg"; for "l" only those with "_landscape", for "p" only those without, for "" any.
std::vector<std::string> cachedPreAdCandidates(const std::vector<std::string>& names,
                                               std::string_view adType);

}  // namespace qv
