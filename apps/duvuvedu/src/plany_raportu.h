#pragma once
// The report runs' small routines: minute stamps as the lists show them,
// the format and day table of a plan file, the temporary plan copy and the
// base name of a run's exchange files.
#include "exchangename/exchangename.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace duvuvedu {

// Hours (at least two digits) ":" minutes (two digits): 75 gives "01:15",
// 6000 "100:00". A negative count gets a "-" before the time of its size.
QString MinutyNaCzas(int32_t minutes);
// The stamp's day as dd-mm-yyyy.
QString MinutyNaDate(int32_t stamp);
// The day of a stamp.
QDate DzienMinuty(int32_t stamp);
// The stamp of a "dd-mm-yyyy" day at "hh:mm"; `ok` false (and 0) when a
// text is not of that form.
int32_t DataCzasNaMinuty(const QString& date, const QString& time, bool* ok = nullptr);
// "0" before a text shorter than 2 characters.
QString DopelnijDoDwochCyfr(const QString& text);
// KopiePlanowRaportu := a copy of NazwyPlanow.
void PrzygotujKopiePlanow();

// Format and kind of a plan file: 0 older format without schedules, 1 older
// with schedules, 2 and 3 the same in the current format, 5 the file cannot
// be opened (its file-error message shown). Missing bytes read as 0.
uint8_t SprawdzTypPlanu(const QString& path);
// The plan's day table into DniPlanu (index 0 the first day's midnight,
// 1..d the days, d + 1 the reserve); false (DniPlanu left with one 0) when
// the file cannot be read, its header is out of range or its day-table
// section is shorter than 12 bytes or runs past the end of the file.
bool WczytajDniPlanu(const QString& path, uint8_t typ);

// The draw behind plan copies and exchange base names (QRandomGenerator's
// global generator unless a test sets another; an empty one restores it).
void ustawLosowanie(exchangename::Draw draw);
exchangename::Draw losowanie();
// The temporary directory as a file-system path without the trailing "/".
std::string katalogTempSystemu();
// The file-system path of plan copy `numer` in that directory.
std::string SciezkaKopiiPlanu(const QString& numer);

// Copies DANE/PLANY/<plan>.pln (found without regard to case) into the
// temporary directory as a new <n>.pln, n drawn below 10^9 while any <n>.*
// stands there; returns n, or -1 when the name is not a plain file name, the
// plan is missing or held, or the copy cannot be written whole.
int32_t KopiujPlan(const QString& plan);

// BazaRaportu := the temporary directory + a number below `limit`, taken by
// creating <base><firstExtension> new. False after the file-error message.
bool NowaBazaRaportu(uint32_t limit = 1'000'000'000, const char* firstExtension = ".RPT");

} // namespace duvuvedu
