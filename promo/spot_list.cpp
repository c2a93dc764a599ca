/*
 * Turns a list reply into a period and showable names, and spreads name indexes over a table where
 * earlier names take more entries. WeightedPick is built from the count of names and answers an
 * index into that list, so the list must keep its order afterwards.
 */
#include "promo/spot_list.h"

#include <algorithm>
#include <charconv>

#include "services/qv_save.h"
#include "services/reply_text.h"

namespace qv {

namespace {

bool usableName(std::string_view name) {
    if (name.empty()) return false;
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    // The name becomes a cache file name and a path on the server: nothing that climbs.
    if (name.find("..") != std::string_view::npos) return false;
    return QVSave::IsSafeFileName(name);
}

}  // namespace

std::optional<SpotList> readSpotList(std::string_view reply) {
    reply = trimReplyEnd(reply);
    const size_t comma = reply.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view first = reply.substr(0, comma);
    SpotList list;
    const auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), list.period);
    // The whole field has to parse: "120s" leaves a rest and "+5" does not start a number, so
    // either rejects the reply, while "-5" passes.
    if (first.empty() || ec != std::errc{} || end != first.data() + first.size())
        return std::nullopt;

    std::string_view rest = reply.substr(comma + 1);
    // The cap counts kept names, so a skipped one uses up no place: "120,a,,b" gives a and b, and
    // "120," gives an empty list.
    while (list.names.size() < kSpotListMaxNames) {
        const size_t next = rest.find(',');
        const std::string_view name = rest.substr(0, next);
        if (usableName(name)) list.names.emplace_back(name);
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next + 1);
    }
    return list;
}

WeightedPick::WeightedPick(size_t nameCount) {
    const size_t names = std::min(nameCount, kSpotListMaxNames);
    // Three names give 10 + 9 + 8 = 27 entries, so the first is picked 10 times in 27.
    for (size_t i = 0; i < names; ++i)
        for (size_t copy = 0; copy < kSpotListMaxNames - i; ++copy)
            entries_[size_++] = static_cast<unsigned char>(i);
}

size_t WeightedPick::pick(eng::RandomSource& random) const {
    return entries_[static_cast<size_t>(random.range(0, static_cast<int>(size_)))];
}

}  // namespace qv
