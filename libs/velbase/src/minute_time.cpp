/*
 * Converts between calendar moments and a count of minutes from 2000-01-01 00:00, where day
 * numbers come from the days-since-1970 algorithm shifted by 10957 days. Checked conversions go
 * through isValidMoment and return an empty optional on bad input. The 32-bit entry points store
 * the count as an unsigned bit pattern inside an int32_t, so the two 32-bit functions must be used
 * as a pair.
 */
#include "velbase/minute_time.h"

namespace velbase::time {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (era-based algorithm,
// exact for any 64-bit-representable year that matters here).
constexpr int64_t daysFromCivil(int64_t y, int m, int d)
{
    // Counting years from March puts the leap day at the end of the year, so January and February
    // belong to the previous year; for 2000-01-01, y becomes 1999.
    y -= m <= 2 ? 1 : 0;
    // Rounds the era toward negative infinity: y = -1 gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;                                   // [0, 399]
    const int64_t mp = (m + 9) % 12;                                     // March = 0
    const int64_t doy = (153 * mp + 2) / 5 + d - 1;                      // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // [0, 146096]
    // 719468 is the shift from the March-based day 0 to 1970-01-01. Worked example: (2000,1,1)
    // gives era 4 and doe 146037, so 584388 + 146037 - 719468 = 10957.
    return era * 146097 + doe - 719468;
}

constexpr int64_t kEpochFrom1970 = daysFromCivil(2000, 1, 1);
static_assert(kEpochFrom1970 == 10957);

constexpr int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    // Integer division truncates toward zero; this step turns it into a floor. For example,
    // floorDiv(-1, 1440) gives q = 0, and with a nonzero remainder and opposite signs the result
    // becomes -1.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

bool isLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int64_t year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && isLeapYear(year))
        return 29;
    return kDays[month - 1];
}

bool isValidDate(int64_t year, int month, int day)
{
    return day >= 1 && day <= daysInMonth(year, month);
}

bool isValidMoment(int64_t year, int month, int day, int hour, int minute)
{
    return year >= kMinYear && year <= kMaxYear && isValidDate(year, month, day) && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59;
}

int64_t dayNumber(int64_t year, int month, int day)
{
    return daysFromCivil(year, month, day) - kEpochFrom1970;
}

Date dateOfDay(int64_t dayNumber)
{
    // Inverse of daysFromCivil. Day 0 gives z = 730425, era 4, yoe 399, doy 306 and mp 10, which
    // yields 2000-01-01.
    const int64_t z = dayNumber + kEpochFrom1970 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;                                  // [0, 146096]
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);           // [0, 365]
    const int64_t mp = (5 * doy + 2) / 153;                                // [0, 11]
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return Date{static_cast<int32_t>(y), m, d};
}

int weekday(int64_t dayNumber)
{
    // C++ % keeps the sign of the dividend, so day numbers before the epoch give a negative w,
    // which the next step moves into 0..6.
    int64_t w = (dayNumber + kEpochWeekday) % 7;
    if (w < 0)
        w += 7;
    return static_cast<int>(w);
}

std::optional<int64_t> minutesOf(int64_t year, int month, int day, int hour, int minute)
{
    if (!isValidMoment(year, month, day, hour, minute))
        return std::nullopt;
    // Example: 2000-02-29 12:00 is day 59, so 59 × 1440 + 720 = 85680.
    return dayNumber(year, month, day) * kMinutesPerDay + hour * 60 + minute;
}

int64_t dayOfMinute(int64_t minutes)
{
    return floorDiv(minutes, kMinutesPerDay);
}

DateTime dateTimeOf(int64_t minutes)
{
    const int64_t day = dayOfMinute(minutes);
    // Because day is floored, rest is always 0..1439. Minute -1 is day -1 with rest 1439, which is
    // 1999-12-31 23:59.
    const int rest = static_cast<int>(minutes - day * kMinutesPerDay);
    const Date d = dateOfDay(day);
    return DateTime{d.year, d.month, d.day, rest / 60, rest % 60};
}

int32_t dateToMinutes(int32_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute)
{
    // Only the low 16 bits of year take part.
    const int64_t y = static_cast<uint16_t>(year);
    const auto exact = minutesOf(y, month, day, hour, minute);
    if (!exact)
        return 0;
    // Counts above INT32_MAX keep their bit pattern and come out negative here.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*exact)));
}

DateTime minutesToDate(int32_t minutes)
{
    // Reads the int32 as unsigned, so -1 means 4294967295 minutes, which falls in year 10166.
    return dateTimeOf(static_cast<int64_t>(static_cast<uint32_t>(minutes)));
}

} // namespace velbase::time
