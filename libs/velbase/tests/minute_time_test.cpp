/*
 * Tests velbase::time, which counts minutes from 2000-01-01 00:00 in an int32_t, negative before
 * 2000. The tests check fixed vectors, calendar edge cases and invalid input, which yields 0.
 * std::chrono's calendar serves as the reference for every day of the forward range and for days
 * back to 1601-01-01. A fixed daylight-saving time zone confirms that results do not depend on the
 * local zone.
 */
#include "velbase/minute_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

namespace vt = velbase::time;
namespace chr = std::chrono;

namespace {

struct DateCase {
    int32_t year;
    int month, day, hour, minute;
    int32_t minutes;
};

// Invalid dates give 0, the same value as 2000-01-01 00:00, so 0 alone does not mark an error.
// 2000-02-29 12:00 is 59 × 1440 + 720 = 85680.
TEST(MinuteTime, DateToMinutesVectors)
{
    const DateCase cases[] = {
        {2000, 1, 1, 0, 0, 0},
        {2000, 1, 2, 0, 0, 1440},
        {1999, 12, 31, 23, 59, -1},
        {2000, 2, 29, 12, 0, 85680},
        {2001, 2, 29, 0, 0, 0},        // no such day
        {2024, 1, 1, 0, 0, 12623040},
        {2127, 8, 6, 9, 3, 67108863},  // the largest 26-bit value
        {1601, 1, 1, 0, 0, -209852640},
        {6083, 1, 23, 2, 7, INT32_MAX},
        {6083, 1, 23, 2, 8, INT32_MIN}, // wraps past 32 bits
        {2000, 0, 1, 0, 0, 0},
        {2000, 13, 1, 0, 0, 0},
        {2000, 1, 0, 0, 0, 0},
        {2000, 4, 31, 0, 0, 0},
        {2000, 1, 1, 24, 0, 0},
        {2000, 1, 1, 0, 60, 0},
        {1600, 12, 31, 23, 59, 0},     // before the calendar's first year
        {2100, 2, 29, 0, 0, 0},        // century, not leap
        {2000 + 65536, 1, 2, 0, 0, 1440}, // only the low 16 bits of the year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day) + " " + std::to_string(c.hour) + ":" +
                     std::to_string(c.minute));
        // Month, day, hour and minute are passed as uint8_t.
        EXPECT_EQ(vt::dateToMinutes(c.year, static_cast<uint8_t>(c.month),
                                    static_cast<uint8_t>(c.day), static_cast<uint8_t>(c.hour),
                                    static_cast<uint8_t>(c.minute)),
                  c.minutes);
    }
}

TEST(MinuteTime, MinutesToDateVectors)
{
    EXPECT_EQ(vt::minutesToDate(1440), (vt::DateTime{2000, 1, 2, 0, 0}));
    EXPECT_EQ(vt::minutesToDate(0), (vt::DateTime{2000, 1, 1, 0, 0}));
    EXPECT_EQ(vt::minutesToDate(67108863), (vt::DateTime{2127, 8, 6, 9, 3}));
    // minutesToDate reads -1 as 4294967295 minutes, about 8166 years on, so it lands in 10166.
    // dateTimeOf is the one that gives 1999-12-31 for -1.
    EXPECT_EQ(vt::minutesToDate(-1), (vt::DateTime{10166, 2, 15, 4, 15}));
    EXPECT_EQ(vt::minutesToDate(INT32_MAX), (vt::DateTime{6083, 1, 23, 2, 7}));
}

TEST(MinuteTime, WeekdayAndDayNumbers)
{
    // Weekdays run 0 = Sunday to 6 = Saturday, the same as chrono's c_encoding.
    EXPECT_EQ(vt::weekday(0), 6); // 2000-01-01 Saturday
    EXPECT_EQ(vt::weekday(1), 0);
    EXPECT_EQ(vt::weekday(-1), 5);
    EXPECT_EQ(vt::weekday(vt::dayNumber(2024, 1, 1)), 1); // Monday
    // 24 years × 365 plus the 6 leap days 2000–2020 = 8766.
    EXPECT_EQ(vt::dayNumber(2024, 1, 1), 8766);
    EXPECT_EQ(vt::dateOfDay(-1), (vt::Date{1999, 12, 31}));
    // dayOfMinute rounds toward minus infinity, so minute -1 is day -1.
    EXPECT_EQ(vt::dayOfMinute(-1), -1);
    EXPECT_EQ(vt::dayOfMinute(1439), 0);
    EXPECT_EQ(vt::dateTimeOf(-1), (vt::DateTime{1999, 12, 31, 23, 59}));
    EXPECT_TRUE(vt::isValidDate(2000, 2, 29));
    EXPECT_FALSE(vt::isValidDate(1900, 2, 29));
    EXPECT_EQ(vt::daysInMonth(2023, 2), 28);
    EXPECT_EQ(vt::daysInMonth(2023, 13), 0);
    EXPECT_FALSE(vt::minutesOf(2000, 2, 30, 0, 0).has_value());
}

// Checks one minute value against std::chrono's calendar and the round trip.
void checkMinute(int64_t m)
{
    // Floor division: m = -1 gives day -1 and rest 1439, which is 23:59.
    const int64_t day = m >= 0 ? m / 1440 : -((-m + 1439) / 1440);
    const chr::sys_days sd = chr::sys_days(chr::year{2000} / 1 / 1) + chr::days{day};
    const chr::year_month_day ymd{sd};
    const int rest = static_cast<int>(m - day * 1440);
    const vt::DateTime expected{static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                                static_cast<int>(unsigned(ymd.day())), rest / 60, rest % 60};
    const vt::DateTime got = vt::minutesToDate(static_cast<int32_t>(m));
    ASSERT_EQ(got, expected) << m;
    ASSERT_EQ(vt::dateToMinutes(got.year, got.month, got.day, got.hour, got.minute),
              static_cast<int32_t>(m))
        << m;
    // The weekday must match chrono's for the same day.
    ASSERT_EQ(vt::weekday(day), chr::weekday(sd).c_encoding()) << m;
}

TEST(MinuteTime, DenseRoundTripAgainstChrono)
{
    // The upper end is the last minute an int32_t can hold.
    constexpr int64_t kLast = INT32_MAX; // 6083-01-23 02:07
    // Every minute of the first and the last days of the range.
    for (int64_t m = 0; m < 3 * 1440; ++m)
        checkMinute(m);
    for (int64_t m = kLast - 3 * 1440; m <= kLast; ++m)
        checkMinute(m);
    // Every day of the range, each at a varying minute and at both its ends.
    for (int64_t day = 0; day * 1440 <= kLast; ++day) {
        const int64_t base = day * 1440;
        checkMinute(base);
        if (base + 1439 <= kLast)
            checkMinute(base + 1439);
        // Multiplying by 7919 spreads the inner minute across the day from one day to the next.
        const int64_t inner = base + (day * 7919) % 1440;
        if (inner <= kLast)
            checkMinute(inner);
        // An ASSERT inside checkMinute returns only from the helper, so the loop stops here
        // instead of running on through millions of minutes.
        if (HasFatalFailure())
            return;
    }
}

TEST(MinuteTime, NegativeDaysAgainstChrono)
{
    // Dates before 2000 down to the calendar's first day, through the
    // 64-bit conversions (the 32-bit reader takes negatives as unsigned).
    for (int64_t day = -1; day >= vt::dayNumber(1601, 1, 1); --day) {
        const chr::year_month_day ymd{chr::sys_days(chr::year{2000} / 1 / 1) + chr::days{day}};
        const vt::Date d = vt::dateOfDay(day);
        ASSERT_EQ(d, (vt::Date{static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                               static_cast<int>(unsigned(ymd.day()))}));
        ASSERT_EQ(vt::dayNumber(d.year, d.month, d.day), day);
        ASSERT_EQ(*vt::minutesOf(d.year, d.month, d.day, 0, 0), day * 1440);
    }
}

TEST(MinuteTime, DaylightSavingDayHas1440Minutes)
{
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    // A central European zone with both daylight-saving switches, set through POSIX setenv and
    // tzset.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    // 2024-03-31 and 2024-10-27 each hold a daylight-saving change.
    EXPECT_EQ(vt::dateToMinutes(2024, 4, 1, 0, 0) - vt::dateToMinutes(2024, 3, 31, 0, 0), 1440);
    EXPECT_EQ(vt::dateToMinutes(2024, 10, 28, 0, 0) - vt::dateToMinutes(2024, 10, 27, 0, 0), 1440);
    // The hour the clocks skip is an ordinary hour here.
    EXPECT_EQ(vt::dateToMinutes(2024, 3, 31, 2, 30) - vt::dateToMinutes(2024, 3, 31, 0, 0), 150);
    EXPECT_EQ(vt::minutesToDate(vt::dateToMinutes(2024, 3, 31, 2, 30)),
              (vt::DateTime{2024, 3, 31, 2, 30}));
    // Puts back the earlier TZ, or removes it, and calls tzset so later tests see the original
    // zone.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
