#pragma once
// Minute stamps and minute counts as the programs write and read them. The
// arithmetic is the base library's own (velbase::time), so a text here is the
// text the library's conversions would give; inline, so that the text
// helpers themselves stay free of Qt.
#include <velbase/minute_time.h>

#include <QDate>
#include <QString>
#include <cstdint>

namespace textcode {

// The stamp's day as "dd-mm-yyyy": day and month with two digits, the year
// in full. The stamp is read as the library reads it, as an unsigned count
// (−1 is 15-02-10166), so the year always has four or five digits.
inline QString minutyNaDate(int32_t stamp)
{
    const velbase::time::DateTime t = velbase::time::minutesToDate(stamp);
    return QString::number(t.day).rightJustified(2, u'0') + QLatin1Char('-') +
           QString::number(t.month).rightJustified(2, u'0') + QLatin1Char('-') + QString::number(t.year);
}

// A count of minutes as hours ":" minutes, hours with at least two digits
// (75 is "01:15", 6000 "100:00"); a negative count is "-" and the time of its
// size ("-01:15"), the lowest int32 taken as the highest.
inline QString minutyNaCzas(int32_t minutes)
{
    if (minutes < 0)
        return QLatin1Char('-') + minutyNaCzas(minutes == INT32_MIN ? INT32_MAX : -minutes);
    return QString::number(minutes / 60).rightJustified(2, u'0') + QLatin1Char(':') +
           QString::number(minutes % 60).rightJustified(2, u'0');
}

// The stamp of midnight of a day, as the library's conversion gives it (0 for
// a date that is no valid day).
inline int32_t minutyDnia(const QDate& day)
{
    return velbase::time::dateToMinutes(day.year(), static_cast<uint8_t>(day.month()),
                                        static_cast<uint8_t>(day.day()), 0, 0);
}

// The stamp of midnight of the day a stamp lies in, the stamp counted with its
// sign (a negative stamp lies before 01-01-2000): what a stamp's time of day
// and weekday are counted from. Exact for every stamp, hence 64 bits.
inline int64_t polnocStempla(int32_t stamp)
{
    return velbase::time::dayOfMinute(stamp) * velbase::time::kMinutesPerDay;  // dayOfMinute counts days
}

// The stamp of a "dd-mm-yyyy" day at "hh:mm", read by position (day from the
// first two characters, month from the fourth and fifth, year from the
// seventh to tenth; hour and minute likewise); `ok` false and 0 when a part
// is no number or a day, month, hour or minute lies outside 0..255. Fields
// that are numbers but no valid moment give the library's 0 with `ok` true.
inline int32_t dataCzasNaMinuty(const QString& date, const QString& time, bool* ok = nullptr)
{
    bool a = false, b = false, c = false, e = false, f = false;
    const int day = date.mid(0, 2).toInt(&a);
    const int month = date.mid(3, 2).toInt(&b);
    const int year = date.mid(6, 4).toInt(&c);
    const int hour = time.mid(0, 2).toInt(&e);
    const int minute = time.mid(3, 2).toInt(&f);
    const bool all = a && b && c && e && f && day >= 0 && day < 256 && month >= 0 && month < 256 && hour >= 0 &&
                     hour < 256 && minute >= 0 && minute < 256;
    if (ok)
        *ok = all;
    if (!all)
        return 0;
    return velbase::time::dateToMinutes(year, static_cast<uint8_t>(month), static_cast<uint8_t>(day),
                                        static_cast<uint8_t>(hour), static_cast<uint8_t>(minute));
}

} // namespace textcode
