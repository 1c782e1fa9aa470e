#pragma once
// Time texts of the work plan program.
#include <QDate>
#include <QString>
#include <cstdint>

namespace grafikon {

// "gg:mm" -> minutes after midnight: -1 for a text that is empty once its
// spaces are trimmed; else hours from the first two characters and minutes
// from the fourth and fifth (each read as a number's leading digits).
int32_t CzasNaMinuty(const QString& tekst);
// Minutes -> "HH:MM" of (minutes modulo 1440), two digits each.
QString MinutyNaGodzine(int32_t minuty);

// A time as the plan readers write it into a field: the time of day it
// falls on, hour and minute without leading zeros ("8:0", "1:30"); a value
// below zero counts back from midnight (-1 is "23:59").
QString CzasBezZer(int32_t minuty);
// A stored value read as a number (its leading sign and digits; 0 when none).
int32_t Wartosc(const QString& tekst);

// Day numbers (0 = 2000-01-01) and dates.
QDate dataDnia(int32_t dzien);
int32_t dzienDaty(const QDate& data);
// "MARZEC 2001": the month in Polish capitals, nominative, and the year,
// whatever the system's language.
QString nazwaMiesiaca(const QDate& data);

} // namespace grafikon
