#pragma once
// The passage list's data: the event library's export file of 8-byte records
// read back into a table, and the texts of one row.
#include "admindata/tabele.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace jz {

// One exported event: minute, card, type (0 entry, 1 exit, 2 business exit),
// reader (0 = added by hand).
struct RekordZdarzenia {
    int32_t minuta = 0;
    uint16_t karta = 0;
    uint8_t typ = 0;
    uint8_t czytnik = 0;
};

// What reading the file may look at and drive.
struct OdczytZdarzen {
    std::function<void(int)> pasek;      // the bar, 0..100
    std::function<void()> pompa;         // pending messages
    std::function<bool()> przerwano;     // the run's cancel flag
    bool bezRecznych = false;            // drop the records of reader 0
};

// Reads `path` into `tabela` (slot 0 empty, the records at 1..n in file
// order). 0 the file cannot be opened (it stays), 1 it holds no whole record
// (or, with bezRecznych, none of another reader), 2 cancelled, 255 read.
// A file read as far as its records is deleted silently.
uint8_t WczytajPlikZdarzen(const std::string& path, std::vector<RekordZdarzenia>& tabela,
                           const OdczytZdarzen& o = {});

// "DD-MM-YYYY" of a minute stamp (minute 0 is 01-01-2000).
QString MinutyNaDate(int32_t minuta);
// "HH:MM" of a number of minutes.
QString MinutyNaCzas(int32_t minuty);
// The weekday abbreviation of the stamp's day ("So", "Wt", "Pt", "Pn", "Cz",
// "N ", "Śr"): the table indexed by the day's first minute modulo 7.
QString DzienTygodnia(int32_t minuta);

// The colour of a row colour code 0..4 (black for any other).
QColor kolorKodu(int kod);

// The eight cell texts of one passage row and the date cell's colour code.
struct WierszRaportu {
    std::array<QString, 8> kolumny;
    int kolor = 0;
};
WierszRaportu zbudujWiersz(const RekordZdarzenia& r, const admindata::EmployeeTable& pracownicy,
                           const admindata::ReaderTable& czytniki);

} // namespace jz
