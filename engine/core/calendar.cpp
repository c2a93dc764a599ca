/*
 * Converts between calendar dates, text and 100 ns ticks, and runs a calendar from an engine
 * clock. Text goes through parseLocalDateTime to ticksOf, which checks ranges, then daysFromCivil;
 * dateOfTicks goes the other way through civilFromDays. Calendar stores a start tick and the clock
 * reading taken with it, and derives the present from the two. DeviceClock forwards to the current
 * engine's calendar.
 */
#include "engine/core/calendar.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace eng {

namespace {

constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;      // the last tick of 31 December 9999
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// `m` must already be 1..12, as it indexes the table; ticksOf tests the month first.
int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

// Days from 1 January of year 1 to the given date (the civil-from-days method, shifted so the
// year starts in March and leap days fall at its end).
int64_t daysFromCivil(int y, int m, int d) {
    // January and February count as months 10 and 11 of the previous March-based year. For
    // 1970-01-01, y becomes 1969, era 4, yoe 369 and doy 306, so doe is 135080 and the result
    // 719162 days, which times kTicksPerDay is kUnixEpochTicks.
    y -= m <= 2;
    const int64_t era = y / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 gives the days before it: 0, 31, 61, 92.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 306 days from 1 March of year 0 to 1 January of year 1.
    return era * 146097 + doe - 306;
}

// Inverse of daysFromCivil. `days` must not be negative, since the divisions truncate toward zero;
// dateOfTicks clamps before calling.
void civilFromDays(int64_t days, int& y, int& m, int& d) {
    days += 306;
    const int64_t era = days / 146097;
    const int64_t doe = days - era * 146097;
    // Takes out the leap days before dividing, so a leap year's last day stays in its year: doe
    // 1460 gives 1459 / 365 = 3, where a plain division would give 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool readNumber(std::string_view text, size_t at, size_t digits, int& out) {
    if (at + digits > text.size()) return false;
    // from_chars alone would accept a minus sign or stop early at a stray character, so every
    // position must be a digit first.
    for (size_t i = at; i < at + digits; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + at, text.data() + at + digits, out);
    return true;
}

}  // namespace

std::optional<int64_t> ticksOf(const LocalDateTime& t) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > daysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59 || t.millisecond < 0 || t.millisecond > 999)
        return std::nullopt;
    int64_t seconds = (t.hour * 60 + t.minute) * 60 + t.second;
    return daysFromCivil(t.year, t.month, t.day) * kTicksPerDay + seconds * kTicksPerSecond +
           int64_t{t.millisecond} * 10'000;
}

// Out-of-range counts are clamped to the first or last tick, and the part below a millisecond is
// dropped.
LocalDateTime dateOfTicks(int64_t ticks) {
    ticks = std::clamp<int64_t>(ticks, 0, kMaxTicks);
    LocalDateTime t;
    civilFromDays(ticks / kTicksPerDay, t.year, t.month, t.day);
    int64_t inDay = ticks % kTicksPerDay;
    int64_t seconds = inDay / kTicksPerSecond;
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    t.millisecond = static_cast<int>(inDay % kTicksPerSecond / 10'000);
    return t;
}

int64_t hostLocalTicks() {
    auto now = std::chrono::system_clock::now();
    auto since =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>>(
            now.time_since_epoch())
            .count();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // tm_gmtoff is seconds east of UTC. If the conversion fails, the offset is 0 and the result is
    // UTC.
    long offset = localtime_r(&t, &local) ? local.tm_gmtoff : 0;
    return kUnixEpochTicks + since + static_cast<int64_t>(offset) * kTicksPerSecond;
}

std::optional<int64_t> parseLocalDateTime(std::string_view text) {
    LocalDateTime t;
    // The length decides the form, and makes the fixed positions read below valid. With 10
    // characters the time stays midnight. Output of formatLocalDateTime, 19 characters long, is
    // refused.
    if (text.size() != 10 && text.size() != 16) return std::nullopt;
    if (!readNumber(text, 0, 4, t.year) || text[4] != '-' || !readNumber(text, 5, 2, t.month) ||
        text[7] != '-' || !readNumber(text, 8, 2, t.day))
        return std::nullopt;
    if (text.size() == 16 && (text[10] != 'T' || !readNumber(text, 11, 2, t.hour) ||
                              text[13] != ':' || !readNumber(text, 14, 2, t.minute)))
        return std::nullopt;
    return ticksOf(t);
}

std::string formatLocalDateTime(const LocalDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

Calendar::Calendar(const Clock& clock, std::optional<int64_t> startTicks) : clock_(clock) {
    set(startTicks ? *startTicks : hostLocalTicks());
}

int64_t Calendar::ticks() const {
    // Measured from the start on each call instead of being accumulated, so rounding errors do not
    // add up. An elapsed 2.5 s adds 25,000,000 ticks.
    double elapsed = clock_.now() - startClock_;
    return std::clamp<int64_t>(startTicks_ + std::llround(elapsed * kTicksPerSecond), 0, kMaxTicks);
}

void Calendar::set(int64_t ticks) {
    // Both anchors change together; keeping the old startClock_ would add the time already elapsed
    // to the new start.
    startTicks_ = std::clamp<int64_t>(ticks, 0, kMaxTicks);
    startClock_ = clock_.now();
}

LocalDateTime DeviceClock::now() {
    return Engine::current().calendar().now();
}
int64_t DeviceClock::ticks() {
    return Engine::current().calendar().ticks();
}
int DeviceClock::currentYear() {
    return Engine::current().calendar().year();
}

}  // namespace eng
