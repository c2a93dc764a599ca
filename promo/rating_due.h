#pragma once
// When a rating prompt is due: the settings key "qvStartTime" holds the local date and time
// from which it is, as the decimal count of 100-ns ticks since 1 January of year 1 (the
// device's calendar); "0" means at once. The automatic prompt and the rate-now dialog share it.
// A stored value that does not read as such a count counts as due now and is left as it is.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

struct RatingDue {
    static constexpr std::string_view kKey = "qvStartTime";

    // The due time; nothing while the key is empty or missing; 0 for a value that does not read.
    static std::optional<int64_t> ticks();
    static void set(int64_t ticks);
    // Sets it to now + `minutes` when it is empty or missing.
    static void setIfEmpty(double minutes);
    // Now + `days`.
    static void moveDays(double days);
    static int64_t now();
};

// A decimal tick count as stored; nothing for anything else (signs other than one leading
// minus, blanks, fractions, overflow).
std::optional<int64_t> parseTicks(std::string_view text);

}  // namespace qv
