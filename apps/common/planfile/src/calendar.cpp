// Calendar arithmetic of minute time: day 0 is 2000-01-01, a Saturday; every
// day has 1440 minutes; Gregorian calendar, no time zones.
#include <planfile/plan_build.h>

namespace planfile {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (era-based, valid for
// any year the int type holds).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr int64_t kDay0 = 10957;  // 2000-01-01 counted from 1970-01-01

} // namespace

int32_t dayNumber(const Date& date)
{
    return static_cast<int32_t>(daysFromCivil(date.year, date.month, date.day) - kDay0);
}

Date dateOfDay(int32_t dayNumber)
{
    const int64_t z = static_cast<int64_t>(dayNumber) + kDay0 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2);
    return Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int weekdayOfDay(int32_t dayNumber)
{
    // Day 0 is a Saturday (6 with Sunday = 0).
    const int r = static_cast<int>((static_cast<int64_t>(dayNumber) + 6) % 7);
    return r < 0 ? r + 7 : r;
}

} // namespace planfile
