#include "textcode/minuty.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The library's own values: 67108863 is 2127-08-06 09:03 and -1 is 10166-02-15 04:15.
TEST(MinutyNaDate, IsTheDayOfTheStampAsTheLibrarySplitsIt)
{
    const struct {
        int32_t stamp;
        const char* text;
    } cases[] = {
        {0, "01-01-2000"},
        {1439, "01-01-2000"},                  // 23:59 still the first day
        {1440, "02-01-2000"},                  // 00:00 of the next
        {31 * 1440 + 600, "01-02-2000"},
        {85680, "29-02-2000"},                 // leap day, 12:00
        {(59 + 1) * 1440, "01-03-2000"},       // the day after it
        {366 * 1440 - 1, "31-12-2000"},        // year boundary, last minute
        {366 * 1440, "01-01-2001"},
        {(1461 + 59) * 1440 - 1, "28-02-2004"},  // 2004 is a leap year too
        {(1461 + 59) * 1440, "29-02-2004"},
        {(1461 + 60) * 1440, "01-03-2004"},
        {67108863, "06-08-2127"},              // the highest 26-bit stamp
        {-1, "15-02-10166"},                   // unsigned, as the library reads it
        {INT32_MAX, "23-01-6083"},
        {INT32_MIN, "23-01-6083"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textcode::minutyNaDate(c.stamp), QString::fromLatin1(c.text)) << c.stamp;
}

TEST(MinutyNaCzas, HoursWithAtLeastTwoDigitsAndASignForNegativeCounts)
{
    const struct {
        int32_t minutes;
        const char* text;
    } cases[] = {
        {0, "00:00"},     {5, "00:05"},      {59, "00:59"},       {75, "01:15"},
        {600, "10:00"},   {1439, "23:59"},   {1440, "24:00"},     {6000, "100:00"},
        {9600, "160:00"}, {-75, "-01:15"},   {-1, "-00:01"},      {-6000, "-100:00"},
        {INT32_MAX, "35791394:07"},          {INT32_MIN, "-35791394:07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textcode::minutyNaCzas(c.minutes), QString::fromLatin1(c.text)) << c.minutes;
}

TEST(MinutyDnia, IsMidnightOfTheDayOrZeroForNoDay)
{
    const struct {
        QDate day;
        int32_t stamp;
    } cases[] = {
        {QDate(2000, 1, 1), 0},
        {QDate(2000, 1, 2), 1440},
        {QDate(2000, 2, 29), 59 * 1440},
        {QDate(1999, 12, 31), -1440},
        {QDate(2001, 1, 1), 366 * 1440},
        {QDate(2127, 8, 6), 67108863 - 9 * 60 - 3},
        {QDate(1601, 1, 1), -209852640},
        {QDate(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textcode::minutyDnia(c.day), c.stamp) << c.day.toString().toStdString();
}

TEST(PolnocStempla, IsTheFirstMinuteOfTheStampsDayAlsoBelowZero)
{
    const struct {
        int32_t stamp;
        int64_t midnight;
    } cases[] = {
        {0, 0},
        {1439, 0},                             // 23:59 of the first day
        {1440, 1440},                          // 00:00 of the next
        {59 * 1440 + 720, 59 * 1440},          // leap day, 12:00
        {366 * 1440 - 1, 365 * 1440},          // year boundary, last minute
        {67108863, 67108863 - 9 * 60 - 3},     // the highest 26-bit stamp, 09:03
        {-1, -1440},                           // 23:59 of the day before the first
        {-1440, -1440},
        {-1441, -2880},
        {INT32_MAX, 2147483520},
        {INT32_MIN, -2147484960},              // below the lowest int32
    };
    for (const auto& c : cases)
        EXPECT_EQ(textcode::polnocStempla(c.stamp), c.midnight) << c.stamp;
}

TEST(DataCzasNaMinuty, ReadsTheTextsByPosition)
{
    const struct {
        const char* date;
        const char* time;
        int32_t stamp;
        bool ok;
    } cases[] = {
        {"01-01-2000", "00:00", 0, true},
        {"01-01-2000", "23:59", 1439, true},
        {"31-12-1999", "23:59", -1, true},
        {"29-02-2000", "12:00", 85680, true},
        {"05-01-2024", "07:30", 12629250, true},
        {"29-02-2001", "00:00", 0, true},      // no such day: the library's 0
        {"01-01-2000", "24:00", 0, true},      // no such time either
        {"5-1-2024", "07:30", 0, false},       // not by position
        {"01-01-2000", "ab:00", 0, false},
        {"01-01-2000", "", 0, false},
    };
    for (const auto& c : cases) {
        bool ok = !c.ok;
        const int32_t got = textcode::dataCzasNaMinuty(QString::fromLatin1(c.date), QString::fromLatin1(c.time), &ok);
        EXPECT_EQ(ok, c.ok) << c.date << " " << c.time;
        EXPECT_EQ(got, c.stamp) << c.date << " " << c.time;
    }
}

} // namespace
