#pragma once
// The house interstitial's list reply: fields separated by "§" (U+00A7 in UTF-8). Field 0 names
// the picture, field 2 is the portrait picture's address and field 4 the landscape one's; fields
// 1, 3 and any after 4 are not read. The end of the reply is trimmed as every one-value reply is.
// Pure, never throwing.
#include <optional>
#include <string>
#include <string_view>

namespace qv {

inline constexpr std::string_view kHouseListSeparator = "\xC2\xA7";

struct HouseList {
    std::string name;
    std::string portraitUrl, landscapeUrl;
};

// Nothing for a reply of fewer than five fields, or whose picture name is empty or holds a
// control character: the name becomes a file name, a log line and the redirect's item id.
std::optional<HouseList> readHouseList(std::string_view reply);

}  // namespace qv
