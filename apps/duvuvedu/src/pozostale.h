#pragma once
// Small shared routines of the reporting program: file existence and
// deletion, the file-name stem of a text, the element names and default
// layouts, the data directory check and the RCP reader scan.
#include "okna/szerokosc_kolumn.h"

#include <QString>
#include <cstdint>

namespace duvuvedu {

// True when the path (wildcards allowed in its last component) names at
// least one ordinary file.
bool PlikIstnieje(const QString& path);
// Deletes the file(s); false when a file error of the table occurred (its
// message only when `pokaz`). A missing file is error 53.
bool UsunPlik(const QString& path, bool pokaz);
// The base library's file-name stem of a text (code page 1250 underneath):
// A-Z and digits kept, a-z raised, anything else "_"; same length.
QString NazwaPlikuZTekstu(const QString& text);

// Element names 1..26 into NazwyKolumn, and the default layouts into
// positions 1..9 of both layouts (later positions are left).
void UstawKolumnyDomyslne();

// The representative longest cell of a report column of element `kod`, as
// both lists size their columns: a group name, or a total of 100 hours and
// more; where `sumyZegarowe`, the clock-time elements (the entries and exits)
// carry their sums over the period, which run to thousands of hours. The
// cells of a suspect report are bold, and a longer cell widens its column as
// far as the window lets.
okna::WzorKolumny WzorKolumnyElementu(uint8_t kod, bool sumyZegarowe);

// The data root current (a bare "X:" gets a separator), the temporary
// directory created when missing (`utworzTemp`), DANE, CZYTNIKI, PERSONEL
// and PLANY checked; DANE is current afterwards. False when it ended the
// program after its message.
bool SprawdzKatalogiDanych(bool utworzTemp = true);

// The reader mask of the report runs from DANE/CZYTNIKI/czytnik.NNN/RCP.FLG;
// true when at least one reader works in RCP mode. Entry 0 is always 1.
bool SzukajCzytnikowRCP();
bool JestCzytnikRCP(int16_t reader);

} // namespace duvuvedu
