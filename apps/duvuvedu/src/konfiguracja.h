#pragma once
// DUVUVEDU.INI and SCIEZKA.INI in the program folder.
#include "globalne.h"

#include <QByteArray>
#include <QString>
#include <string>

namespace duvuvedu {

// Applies the settings lines of a DUVUVEDU.INI content (code page 1250) to
// `s`: a value that cannot be taken leaves its setting as it was. The
// printer indexes are taken only below `wpisyL` / `wpisyO` (the entries of
// the two printer boxes).
void czytajUstawienia(const std::string& content, Ustawienia& s, int wpisyL, int wpisyO);

// The 53 lines of DUVUVEDU.INI (56 with [DELTEMP] 1), code page 1250, CR LF.
QByteArray trescKonfiguracji(const Ustawienia& s);
// The three lines of a new SCIEZKA.INI.
QByteArray trescSciezki(const QString& sciezka);

// Defaults, then DUVUVEDU.INI and SCIEZKA.INI of the program folder when
// present. The printer indexes are checked against `wpisyL` / `wpisyO`.
void CzytajKonfiguracje(int wpisyL, int wpisyO);
// Writes DUVUVEDU.INI (a new file replacing the old one whole) and, when it
// is missing, SCIEZKA.INI. A failure shows the file-error message; an old
// DUVUVEDU.INI then stays as it was.
void ZapiszKonfiguracje();

} // namespace duvuvedu
