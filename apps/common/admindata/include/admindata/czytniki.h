#pragma once
// The reader store: one folder per reader under DANE/CZYTNIKI, named
// "Czytnik." and the reader number as three digits, holding NAZWA.DAT (the
// reader's name, one line) and RCP.FLG (present: the reader records working
// time). Folders and files are found under any letter case; new ones are
// created with exactly these spellings.
#include "admindata/kontekst.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace admindata {

// One reader of the in-memory list, three fixed-width texts.
struct ReaderEntry {
    QString numer;  // 3 characters: the number in plain digits, padded with spaces ("7  ")
    QString nazwa;  // 30 characters: the first item of NAZWA.DAT, padded or cut
    QString rcp;    // "Tak" when RCP.FLG exists, else "Nie"
};

// Lists the reader folders into `lista` (element 0 empty, readers at 1..n in
// the order of the directory search) and returns n. An entry named
// "czytnik." and three characters that are not a number 1..250 draws the
// question whether to delete it (the folder goes only when it is empty);
// other lengths are passed over silently. The current folder is left as it
// was.
int16_t WczytajListeCzytnikow(const Kontekst& k, std::vector<ReaderEntry>& lista);

// Creates Czytnik.nnn with NAZWA.DAT and, when `rcp`, RCP.FLG. An existing
// reader gets the message "Czytnik o numerze n już istnieje."; file errors go
// to the file-error table. True when the reader was added.
bool DodajCzytnik(const Kontekst& k, int16_t numer, const QString& nazwa, bool rcp);

// Deletes the reader's folder with its files, silently; true when the folder
// is gone afterwards (false when there was none or it stays).
bool UsunKatalogCzytnika(const Kontekst& k, int16_t numer);

// Renumbers the reader's folder when the numbers differ, then rewrites its
// name when `nazwa` is not empty. Returns whether the store took the change:
// false when the new number's folder exists already (nothing changes, no
// message) or a file error stopped it (reported through the table).
bool ZmienCzytnik(const Kontekst& k, int16_t stary, int16_t nowy, const QString& nazwa);

bool JestKatalogCzytnika(const Kontekst& k, int16_t numer);

// Creates RCP.FLG (errors suppressed) or deletes it (through the file-error
// table, which names it bare). The reader's folder is left current; a reader
// without a folder gets no flag file anywhere.
void UstawFlageRCP(const Kontekst& k, uint8_t numer, bool flaga);

// The key filter of number fields: Enter, the digits, Backspace and Tab
// pass; every other key code becomes 0 (the key press is cancelled).
void FiltrujCyfry(int16_t& kod);

// Card numbers that two or more employee files claim: the extension (the
// text after the first "." of the name) of every ordinary file of
// DANE/PERSONEL taken as a number 1..999; the flag of card c at c - 1.
// Pumps once per file. The current folder is left as it was.
void ZnajdzPowtorzoneNumery(const Kontekst& k, std::array<bool, 999>& RepeatedCardTable);

} // namespace admindata
