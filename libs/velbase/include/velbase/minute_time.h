// Minute time: whole minutes since 2000-01-01 00:00 local wall-clock time.
// Pure Gregorian calendar arithmetic: no time zone, no daylight saving, every
// day has exactly 1440 minutes. Shared by every library that dates events.
#pragma once
#include <cstdint>
#include <optional>

namespace velbase::time {

inline constexpr int32_t kMinutesPerDay = 1440;
// 2000-01-01, day 0, was a Saturday.
inline constexpr int kEpochWeekday = 6;
// The range of calendar years a moment may have (as the Windows calendar).
inline constexpr int32_t kMinYear = 1601;
inline constexpr int32_t kMaxYear = 30827;
// 26-bit minute values stored in event records, plan entries and marks.
inline constexpr int32_t kMinute26Max = 0x3FFFFFF;

struct Date {
    int32_t year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    friend bool operator==(const Date&, const Date&) = default;
};

struct DateTime {
    int32_t year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

bool isLeapYear(int64_t year);
// 0 for a month outside 1..12.
int daysInMonth(int64_t year, int month);
// Any year (proleptic Gregorian); month 1..12, day within the month.
bool isValidDate(int64_t year, int month, int day);
// A date in kMinYear..kMaxYear and a time of day 00:00..23:59.
bool isValidMoment(int64_t year, int month, int day, int hour, int minute);

// Day number: 0 = 2000-01-01, negative before. The date must be valid for the
// result to mean anything (no checks: callers validate first).
int64_t dayNumber(int64_t year, int month, int day);
Date dateOfDay(int64_t dayNumber);
// 0 Sunday .. 6 Saturday.
int weekday(int64_t dayNumber);

// Exact 64-bit minutes of a valid moment; std::nullopt when the fields are no
// valid moment (see isValidMoment).
std::optional<int64_t> minutesOf(int64_t year, int month, int day, int hour, int minute);
inline std::optional<int64_t> minutesOf(const DateTime& t)
{
    return minutesOf(t.year, t.month, t.day, t.hour, t.minute);
}
// Splits an exact 64-bit minute count into its fields.
DateTime dateTimeOf(int64_t minutes);

// The library conversions. dateToMinutes: only the low 16 bits of the year
// count; an invalid moment gives 0; the exact value is returned as its low
// 32 bits (it wraps from 6083-01-23 02:08 on). minutesToDate takes the
// argument as an unsigned 32-bit count (−1 is 10166-02-15 04:15).
int32_t dateToMinutes(int32_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute);
DateTime minutesToDate(int32_t minutes);

// Midnight of the day a minute value lies in (floor, also below zero).
int64_t dayOfMinute(int64_t minutes);

} // namespace velbase::time
