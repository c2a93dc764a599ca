/*
 * Cuts a comma-separated reply into a fixed number of strings. Both readers build on that one
 * splitter and then look inside the entries: one for a stop token, the other for a pause after a
 * colon in the first entry.
 */
#include "ads/priority_list_reply.h"

#include "ads/seconds_reply.h"

namespace qv {

std::vector<std::string> priorityListEntries(std::string_view reply) {
    std::vector<std::string> entries(kPriorityListSize);
    size_t index = 0;
    size_t start = 0;
    while (index < kPriorityListSize) {
        // For "a,,b" the entries are "a", "" and "b", then 27 empty ones; without a comma the
        // whole reply becomes entry 0.
        const size_t comma = reply.find(',', start);
        entries[index++] = std::string(
            reply.substr(start, comma == std::string_view::npos ? reply.npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return entries;
}

StartUpPriorityList readStartUpPriorityList(std::string_view reply) {
    StartUpPriorityList list{priorityListEntries(reply)};
    for (std::string& entry : list.entries)
        if (entry.find(kStopAskingToken) != std::string::npos) {
            entry.clear();
            list.stopAsking = true;
        }
    return list;
}

RequestPriorityList readRequestPriorityList(std::string_view reply) {
    RequestPriorityList list{priorityListEntries(reply)};
    std::string_view first = list.entries.front();
    const size_t colon = first.find(':');
    if (colon != std::string_view::npos) {
        std::string_view seconds = first.substr(colon + 1);
        // From "x:30:y" the view holds "30:y" and is cut to "30"; with no second colon, find gives
        // npos and the whole rest stays.
        seconds = seconds.substr(0, seconds.find(':'));
        list.pauseSeconds = readSeconds(seconds);
    }
    return list;
}

std::vector<std::string> houseOnlyPriorityList() {
    std::vector<std::string> entries(kPriorityListSize);
    entries.front() = "quorvelinterstitial";
    return entries;
}

}  // namespace qv
