#pragma once
// The employee and reader tables that the export program and the
// access-control program load once at start: every employee file of
// DANE/PERSONEL by card number and every reader folder of DANE/CZYTNIKI by
// reader number, while a loading window shows the progress.
#include "admindata/czytniki.h"
#include "admindata/kontekst.h"

#include <QString>
#include <array>
#include <cstdint>

namespace admindata {

// One card 0..999 (entry 0 is never filled).
struct EmployeeTableEntry {
    bool present = false;  // an employee file with this card as extension exists
    QString nazwisko;      // decoded surname
    QString imie;          // decoded first name
    QString grupa;         // decoded group, empty when the file holds none
    QString plan;          // plan name, empty for "****" (no plan)
};
using EmployeeTable = std::array<EmployeeTableEntry, 1000>;

// One reader 0..250 (entry 0 is never filled): number text ("7  "), name of
// 30 characters and RCP text as ReaderEntry holds them.
struct ReaderTableEntry : ReaderEntry {
    bool present = false;
};
using ReaderTable = std::array<ReaderTableEntry, 251>;

// The bar of the loading window, 0..100.
class PasekWczytywania {
public:
    virtual ~PasekWczytywania() = default;
    virtual int wartosc() const = 0;
    virtual void ustaw(int pozycja) = 0;
};

// Fills the table from DANE/PERSONEL, listed once: a file whose name ends in
// "." and three digits gives that card, and of several files of one card the
// first by name is read. The bar goes from 0 by 50 / (number of files) per
// card read (held at 100); the pump runs at every tenth card number.
// -1 when done (also with no file), 0 when DANE/PERSONEL is no folder that
// can be entered. A file that cannot be opened is reported through the
// file-error table with no file name; its card keeps empty fields. The
// current folder is left as it was.
int16_t WczytajPracownikow(const Kontekst& k, EmployeeTable& tabela, PasekWczytywania* pasek);

// The employee file of one card (the first "*.nnn" by name) into the four
// texts; -1 when read, 0 otherwise (no folder, no file, a reported file error).
int16_t CzytajPlikPracownika(const Kontekst& k, int16_t karta, QString& imie, QString& nazwisko,
                             QString& plan, QString& grupa);

// Fills the table from the reader folders, as WczytajListeCzytnikow scans
// them (a malformed number draws the deletion question, other lengths are
// passed over), looking at no more than 250 "czytnik.*" entries. The bar
// goes on from its value by 50 / (entries of the folder + 1) per entry
// looked at (held at 100); the pump runs at every tenth.
void WczytajCzytniki(const Kontekst& k, ReaderTable& tabela, PasekWczytywania* pasek);

} // namespace admindata
