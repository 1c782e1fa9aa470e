#pragma once
// The period the export and access-control programs keep in their settings
// files: an "[OD]" and a "[DO]" line, each a date written day-month-year.
// The values are read as text from code page 1250 and the dates are QDates,
// so this part of the module needs Qt Core.
#include "inifile/inifile.h"

#include <QDate>
#include <QString>
#include <optional>
#include <string_view>

namespace inifile {

// What happens to white space at the ends of a value before it is read as a
// date (the setting reader has taken off the spaces already): the export
// program reads the value as it stands, the access-control program cuts off
// tabs and other blanks as well.
enum class BialeZnaki { Zostaja, Odpadaja };

// The date a setting's value (code page 1250) gives: day, month and year as
// "d-m-yyyy", day and month of one or two digits; nothing for any other text
// or a day that does not exist.
std::optional<QDate> dataWartosci(std::string_view wartosc, BialeZnaki biale);

// A date as the settings files hold it: day and month of two digits, then
// the year as it is ("01-09-2005").
QString tekstDaty(const QDate& data);

struct Okres {
    std::optional<QDate> od, do_;
};

// The first day each of the period's date pickers takes; a null date: any.
struct PierwszeDni {
    QDate od, do_;
};

// Takes an "[OD]" or "[DO]" setting (the key in upper case) into `okres`
// as the picker would take the line: a value that is no date, or a date
// before the picker's first day, leaves what an earlier line gave. True for
// those two keys whatever their value, false for any other setting.
bool wczytajDateOkresu(const Setting& s, BialeZnaki biale, const PierwszeDni& pierwsze, Okres& okres);

} // namespace inifile
