#pragma once
// The passage list's texts: the cells of one row made of an exported event.
#include "admindata/tabele.h"
#include "eksport_zdarzen/eksport_zdarzen.h"

#include <QString>
#include <array>
#include <cstdint>

namespace jz {

// "DD-MM-YYYY" of a minute stamp (minute 0 is 01-01-2000).
QString MinutyNaDate(int32_t minuta);
// "HH:MM" of a number of minutes.
QString MinutyNaCzas(int32_t minuty);
// The weekday abbreviation of the stamp's day ("So", "Wt", "Pt", "Pn", "Cz",
// "N ", "Śr"): the table indexed by the day's first minute modulo 7.
QString DzienTygodnia(int32_t minuta);

// The eight cell texts of one passage row and the date cell's colour code.
struct WierszRaportu {
    std::array<QString, 8> kolumny;
    int kolor = 0;
};
WierszRaportu zbudujWiersz(const eksport_zdarzen::Zdarzenie& r, const admindata::EmployeeTable& pracownicy,
                           const admindata::ReaderTable& czytniki);

} // namespace jz
