#pragma once
// The device's calendar clock: local date and time, counted in ticks of 100 ns since midnight,
// 1 January of year 1 (proleptic Gregorian calendar), as the phone's clock reports it. It moves
// with the engine's clock: with the virtual clock in headless runs and tests (so a quarter of an
// hour of play is a quarter of an hour on the calendar, whatever the real time it took) and with
// the real clock in a window. It starts at the host's local now unless a start is given.
// Time zones and daylight saving are not modelled: the calendar runs on from its start.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Clock;

struct LocalDateTime {
    int year = 1, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
};

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// Ticks of a date and time; nothing for a date that does not exist (30 February, year 0,
// year 10000, hour 24).
std::optional<int64_t> ticksOf(const LocalDateTime& date);
// The date and time of a tick count from 0 (year 1) up to the end of year 9999.
LocalDateTime dateOfTicks(int64_t ticks);
// The host's local date and time now.
int64_t hostLocalTicks();
// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM"; nothing for any other text or a date that does not exist.
std::optional<int64_t> parseLocalDateTime(std::string_view text);
// "YYYY-MM-DD HH:MM:SS"
std::string formatLocalDateTime(const LocalDateTime& date);

class Calendar {
public:
    // Reads `clock` for the time that has passed since now; starts at `startTicks`, or at the
    // host's local now without one.
    explicit Calendar(const Clock& clock, std::optional<int64_t> startTicks = std::nullopt);

    int64_t ticks() const;
    LocalDateTime now() const { return dateOfTicks(ticks()); }
    int year() const { return now().year; }
    // Moves the calendar so that it reads `ticks` now and runs on from there (tests, scripts).
    void set(int64_t ticks);

private:
    const Clock& clock_;
    int64_t startTicks_ = 0;
    double startClock_ = 0;
};

// The running engine's calendar, for system code (DateTime.Now and its Ticks, Year).
struct DeviceClock {
    static LocalDateTime now();
    static int64_t ticks();
    static int currentYear();
};

}  // namespace eng
