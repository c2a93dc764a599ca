/*
 * Stores, reads and moves the due time as one settings string. Offsets are counted from the device
 * clock and rounded to whole ticks before they are stored.
 */
#include "promo/rating_due.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/calendar.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace qv {

std::optional<int64_t> parseTicks(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops without an error at the first character it cannot use, so "12x" is caught
    // by `at != end`; overflow is caught by `error`.
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

std::optional<int64_t> RatingDue::ticks() {
    const std::string text = eng::Settings::getString(kKey);
    if (text.empty()) return std::nullopt;
    if (std::optional<int64_t> t = parseTicks(text)) return t;
    eng::log::warning("Rating: \"qvStartTime\" holds \"" + text.substr(0, 40) +
                      "\", not a time; the rating counts as due now");
    return 0;
}

void RatingDue::set(int64_t ticks) {
    eng::Settings::setString(kKey, std::to_string(ticks));
}

int64_t RatingDue::now() {
    return eng::DeviceClock::ticks();
}

void RatingDue::setIfEmpty(double minutes) {
    // Unreadable text is not empty, so it stays in place and keeps counting as due.
    if (!eng::Settings::getString(kKey).empty()) return;
    set(now() + static_cast<int64_t>(std::llround(minutes * 60 * eng::kTicksPerSecond)));
}

void RatingDue::moveDays(double days) {
    set(now() + static_cast<int64_t>(std::llround(days * eng::kTicksPerDay)));
}

}  // namespace qv
