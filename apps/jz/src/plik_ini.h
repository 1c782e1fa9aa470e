#pragma once
// JZ.INI in the program folder: the period and the printing choices kept
// between runs. Code page 1250, CR LF lines.
#include "inifile/okres.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace jz {

// What a JZ.INI content sets; a value that cannot be used sets nothing. The
// period's values lose their white space at both ends before they are read
// as dates, and a date before its picker's first day counts as none
// (inifile/okres.h).
struct UstawieniaINI : inifile::Okres {
    std::optional<int> drukarka;   // the combo position (checked against the entries by the caller)
    std::optional<uint8_t> lpt;    // 0..3
    std::optional<QString> inny;
    std::optional<uint8_t> ogonki; // 1..4
    std::optional<QString> czcionka;
};
UstawieniaINI czytajUstawienia(std::string_view content, const inifile::PierwszeDni& pierwsze = {});

// The values written at the end of a run.
struct ZapisINI {
    QDate od, do_;
    int drukarka = 0;
    uint8_t lpt = 0;
    QString inny;
    uint8_t ogonki = 0;
    QString czcionka;
};
QByteArray trescPlikuINI(const ZapisINI& z);

// The number at the start of a text as the settings reader takes it: blanks
// skipped, an optional sign, digits, an optional fraction; 0 when none.
double wartoscLiczby(const QString& text);

} // namespace jz
