// The device calendar: ticks of local time since year 1, and its run with the engine's clock.
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/calendar.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

// A tick is 100 nanoseconds, so a second has 10'000'000 of them and a day 864'000'000'000. The
// cases take in both ends of the calendar and the leap years around 1900 and 2000.
TEST(CalendarTicks, DatesAndTicksAgreeBothWays) {
    struct Case {
        const char* text;
        int64_t ticks;
        const char* shown;
    };
    // Tick counts as .NET's DateTime gives them (and Python's proleptic calendar agrees).
    const Case cases[] = {
        {"0001-01-01", 0, "0001-01-01 00:00:00"},
        {"1900-03-01", 599'317'056'000'000'000, "1900-03-01 00:00:00"},
        {"1970-01-01", 621'355'968'000'000'000, "1970-01-01 00:00:00"},
        {"2000-02-29T12:30", 630'874'242'000'000'000, "2000-02-29 12:30:00"},
        {"9999-12-31T23:59", 3'155'378'975'400'000'000, "9999-12-31 23:59:00"},
    };
    for (const Case& c : cases) {
        // Text to ticks and ticks to text are checked apart, each against the table, so that two
        // errors cannot cancel out.
        auto ticks = parseLocalDateTime(c.text);
        ASSERT_TRUE(ticks) << c.text;
        EXPECT_EQ(*ticks, c.ticks) << c.text;
        EXPECT_EQ(formatLocalDateTime(dateOfTicks(c.ticks)), c.shown);
    }
    LocalDateTime t{2024, 12, 31, 23, 59, 59, 999};
    auto ticks = ticksOf(t);
    ASSERT_TRUE(ticks);
    // The last seven digits, 9'990'000, are the 999 milliseconds at 10'000 ticks each.
    EXPECT_EQ(*ticks, 638'712'863'999'990'000);
    LocalDateTime back = dateOfTicks(*ticks);
    EXPECT_EQ(back.millisecond, 999);
    EXPECT_EQ(formatLocalDateTime(back), "2024-12-31 23:59:59");
    // One more millisecond carries through every field, up to the year.
    EXPECT_EQ(formatLocalDateTime(dateOfTicks(*ticks + 10'000)), "2025-01-01 00:00:00");
}

TEST(CalendarTicks, TextsThatAreNoDateAreRefused) {
    // 1900 is divisible by 100 but not by 400 and so has no 29 February, while 2000 has one. The
    // form is strict too: fixed digit counts, dashes, a T before the time, and no seconds.
    for (const char* text :
         {"", "2025-02-29", "1900-02-29", "2024-13-01", "2024-00-10", "2024-04-31", "0000-01-01",
          "2024-1-01", "2024-01-01T24:00", "2024-01-01T10:60", "2024-01-01 10:00",
          "2024-01-01T10:00:00", "+024-01-01", "2024/01/01", "2024-01-01T", "tomorrow"})
        EXPECT_FALSE(parseLocalDateTime(text)) << text;
    EXPECT_TRUE(parseLocalDateTime("2024-02-29"));
    EXPECT_TRUE(parseLocalDateTime("2000-02-29"));
}

class CalendarFrom : public EngineTest {
    void configure(EngineConfig& c) override {
        c.calendarStart = parseLocalDateTime("2024-12-31T23:59");
    }
};

TEST_F(CalendarFrom, TheGivenStartRunsWithTheVirtualClock) {
    EXPECT_EQ(formatLocalDateTime(engine().calendar().now()), "2024-12-31 23:59:00");
    EXPECT_EQ(DeviceClock::currentYear(), 2024);
    // Starting at 23:59:00, 90 seconds lead to 00:00:30 of the next year.
    seconds(90);
    // A minute and a half of play, however little real time it took.
    EXPECT_EQ(DeviceClock::currentYear(), 2025);
    EXPECT_NEAR(static_cast<double>(DeviceClock::ticks() - *parseLocalDateTime("2024-12-31T23:59")),
                90.0 * kTicksPerSecond, 0.05 * kTicksPerSecond);
    // The first 16 characters end with the minutes, which leaves out the seconds that the
    // tolerance above lets vary.
    EXPECT_EQ(formatLocalDateTime(DeviceClock::now()).substr(0, 16), "2025-01-01 00:00");

    // Setting the calendar also moves what DeviceClock reads, and time runs on from the new value.
    engine().calendar().set(*parseLocalDateTime("2010-06-01T08:00"));
    EXPECT_EQ(formatLocalDateTime(DeviceClock::now()), "2010-06-01 08:00:00");
    seconds(60);
    EXPECT_EQ(formatLocalDateTime(DeviceClock::now()).substr(0, 16), "2010-06-01 08:01");
}

TEST_F(EngineTest, WithoutAStartTheCalendarReadsTheHostsLocalDate) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ASSERT_TRUE(localtime_r(&now, &local));
    LocalDateTime d = engine().calendar().now();
    // Around midnight the two reads may fall on either side of it.
    EXPECT_EQ(d.year, local.tm_year + 1900);
    EXPECT_EQ(d.month, local.tm_mon + 1);
    EXPECT_NEAR(d.day, local.tm_mday, 1);
    int64_t start = engine().calendar().ticks();
    // A calendar that read the host's clock each time would show only the real time this call
    // takes, not ten minutes.
    seconds(600);
    EXPECT_NEAR(static_cast<double>(engine().calendar().ticks() - start), 600.0 * kTicksPerSecond,
                0.05 * kTicksPerSecond);
}

}  // namespace
}  // namespace eng::test
