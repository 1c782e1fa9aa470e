#pragma once
// The time fields' validation and the month helpers of the editor, free of
// widgets so that their tables can be checked on their own.
#include <QString>
#include <cstdint>

namespace grafikon {

// The outcome of validating one typed time.
enum class BladGodziny { Brak, Format, Godziny, Minuty };

struct WynikGodziny {
    BladGodziny blad = BladGodziny::Brak;
    int32_t minuty = -1;  // -1: empty field
    QString tekst;        // "hh:mm", or empty for an empty field
};

// "gg:mm" as typed: trimmed, empty -> -1; else hours 0..23 and minutes 0..59
// of one or two digits each around a single ":". `zeroJakoMinuta`: a valid
// 00:00 is kept as 00:01 (the two entry and exit allowances).
WynikGodziny SprawdzGodzine(const QString& tekst, bool zeroJakoMinuta);
// The box text of a rejected time.
QString komunikatGodziny(BladGodziny blad);

// Days of a month, 28..31.
uint8_t DniWMiesiacu(uint8_t miesiac, int32_t rok);

} // namespace grafikon
