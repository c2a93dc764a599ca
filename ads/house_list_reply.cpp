/*
 * Splits the list reply at its separators and accepts it only if five fields are there and the
 * name is usable.
 */
#include "ads/house_list_reply.h"

#include <algorithm>
#include <vector>

#include "services/reply_text.h"

namespace qv {

std::optional<HouseList> readHouseList(std::string_view reply) {
    reply = trimReplyEnd(reply);
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        // For "a§b§c§d§e§f" the fifth field is "e": it ends at its separator and the rest is
        // dropped.
        const size_t at = reply.find(kHouseListSeparator, start);
        fields.push_back(reply.substr(
            start, at == std::string_view::npos ? std::string_view::npos : at - start));
        // Fields past the fifth are not read.
        if (at == std::string_view::npos || fields.size() == 5) break;
        start = at + kHouseListSeparator.size();
    }
    if (fields.size() < 5) return std::nullopt;
    const std::string_view name = fields[0];
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        // The cast keeps UTF-8 names valid: as a signed char, a byte such as 0xC3 would be
        // negative and count as below 0x20.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (name.empty() || control) return std::nullopt;
    return HouseList{std::string(name), std::string(fields[2]), std::string(fields[4])};
}

}  // namespace qv
