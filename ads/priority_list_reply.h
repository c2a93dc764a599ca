#pragma once
// The ad server's priority-list grammar: tokens separated by "," with nothing trimmed (a line
// break at the end stays in the last token); empty tokens count as positions; token k becomes
// entry k of a list of exactly kPriorityListSize entries, and tokens past the last entry are
// dropped. Pure functions, never throwing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr size_t kPriorityListSize = 30;
inline constexpr std::string_view kStopAskingToken = "DONTgetPrioList";

// kPriorityListSize entries from the reply's tokens, the rest empty.
std::vector<std::string> priorityListEntries(std::string_view reply);

// The start-up reply: a token holding "DONTgetPrioList" anywhere leaves its entry empty and
// tells the app to stop asking for lists.
struct StartUpPriorityList {
    std::vector<std::string> entries;
    bool stopAsking = false;
};
StartUpPriorityList readStartUpPriorityList(std::string_view reply);

// The request-time reply: every token stays as it is; the first entry of the form
// name ":" seconds [":" ...] also carries the pause in seconds (0 when the text after the first
// ":" does not read as a number). No ":" in the first entry: no pause.
struct RequestPriorityList {
    std::vector<std::string> entries;
    int pauseSeconds = 0;
};
RequestPriorityList readRequestPriorityList(std::string_view reply);

// The house-only list: "quorvelinterstitial" first, the other entries empty.
std::vector<std::string> houseOnlyPriorityList();

}  // namespace qv
