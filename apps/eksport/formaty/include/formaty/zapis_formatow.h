#pragma once
// The export formats without windows: the program's format table with where
// it came from, FORMAT.DAT written from it with its messages, and the
// format editor's syntax check with its messages.
#include "exportfile/exportfile.h"

#include <QString>
#include <string>
#include <vector>

namespace formaty {

// What the windows work on: the program's format table (texts decoded, in
// code page 1250, fill kept) and where it came from.
struct Formaty {
    std::vector<exportfile::ExportFormat>* tabela = nullptr;
    // The load of FORMAT.DAT failed: the file is never deleted or replaced
    // by a table that did not come from it.
    bool bladWczytania = false;
    std::string sciezka;  // <data root>/DANE/EKSPORTY/FORMAT.DAT (UTF-8)
    QString tytul = QStringLiteral("Vororiv");
};

// Rewrites FORMAT.DAT from the table: true when written (or removed with no
// live format left); false, with its message, after a failed load, a file
// held through every retry, or any other file error (the old file stays).
bool ZapiszFormaty(const Formaty& f, bool pokaz);

// The editor's syntax check with its messages (information icon, `tytul`).
bool SprawdzFormat(const QString& definicja, bool komunikat, const QString& tytul);

} // namespace formaty
