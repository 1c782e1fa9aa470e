/*
 * Converts between the editor's time texts and minutes, between day numbers and dates, and gives
 * month names. Reading is forgiving. CzasNaMinuty takes hours and minutes from fixed positions
 * through liczbaNaPoczatku, which stops at the first non-digit and caps at INT32_MAX. A malformed
 * field therefore yields some number, never an error. Output wraps any minute count into one day
 * with a modulo that also handles negatives.
 */
#include "czas.h"

#include "textcode/minuty.h"

#include <velbase/minute_time.h>

#include <algorithm>
#include <climits>

namespace grafikon {

namespace {

// The number at the start of a text, as the editor's fields are read:
// spaces skipped, then an optional sign and digits.
int32_t liczbaNaPoczatku(const QString& tekst)
{
    const QString t = tekst.trimmed();
    int i = 0;
    bool ujemna = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        ujemna = t[i] == '-';
        ++i;
    }
    int64_t v = 0;
    // QChar::isDigit also accepts digits of other scripts; the unicode() < 128 test keeps only
    // ASCII 0-9.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        v = v * 10 + (t[i].unicode() - '0');
        // The loop stops once the value passes INT32_MAX, so the int64 never overflows. The min
        // below caps it: "99999999999" gives 2147483647.
        if (v > INT32_MAX)
            break;
    }
    v = std::min<int64_t>(v, INT32_MAX);
    // A capped negative is -2147483647, which still fits in int32.
    return static_cast<int32_t>(ujemna ? -v : v);
}

} // namespace

int32_t CzasNaMinuty(const QString& tekst)
{
    if (tekst.trimmed().isEmpty())
        return -1;
    // "08:30" gives left(2) = "08", so 8, and mid(3, 2) = "30", so 30; the result is 8 * 60 + 30 =
    // 510.
    const int32_t godziny = liczbaNaPoczatku(tekst.left(2));
    const int32_t minuty = liczbaNaPoczatku(tekst.mid(3, 2));
    return godziny * 60 + minuty;
}

// C++ % keeps the dividend's sign, so 1440 is added before the second %: -1 gives (-1 + 1440) %
// 1440 = 1439, which is "23:59".
QString MinutyNaGodzine(int32_t minuty) { return textcode::minutyNaCzas(((minuty % 1440) + 1440) % 1440); }

QString CzasBezZer(int32_t minuty)
{
    const int32_t m = ((minuty % 1440) + 1440) % 1440;
    return QString::number(m / 60) + ":" + QString::number(m % 60);
}

int32_t Wartosc(const QString& tekst) { return liczbaNaPoczatku(tekst); }

QDate dataDnia(int32_t dzien)
{
    const velbase::time::Date d = velbase::time::dateOfDay(dzien);
    return QDate(d.year, d.month, d.day);
}

int32_t dzienDaty(const QDate& data)
{
    return static_cast<int32_t>(velbase::time::dayNumber(data.year(), data.month(), data.day()));
}

QString nazwaMiesiaca(const QDate& data)
{
    static const char* const kNazwy[12] = {"STYCZEŃ", "LUTY",     "MARZEC",   "KWIECIEŃ",
                                           "MAJ",     "CZERWIEC", "LIPIEC",   "SIERPIEŃ",
                                           "WRZESIEŃ", "PAŹDZIERNIK", "LISTOPAD", "GRUDZIEŃ"};
    // QDate months run 1..12, hence the index month - 1.
    return QString::fromUtf8(kNazwy[data.month() - 1]) + " " + QString::number(data.year());
}

} // namespace grafikon
