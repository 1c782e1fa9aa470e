#pragma once
// The export definitions, DANE/EKSPORTY/NNN.EXP, and the main window's list
// of them.
#include "exportfile/exportfile.h"

#include <QString>
#include <cstdint>
#include <string>

class QTreeWidgetItem;

namespace eksport {

// The first number 000..999 with no NNN.EXP (letter case aside), as three
// digits; empty when all are taken or the folder cannot be read.
QString PierwszyWolnyNumer();

// Reads the entry `plik` of DANE/EKSPORTY (a name as the folder lists it,
// its bytes one component, never a path) into `d`, held against writers
// meanwhile; a file held by another program is tried six times (then the
// lock message). True when read; false when it cannot be opened or holds
// fewer than 3076 bytes (no message of its own), `d` then unchanged.
bool CzytajEksport(const std::string& plik, exportfile::ExportDefinition& d);

// Writes the definition as a new file under the first free number: the
// bytes go to a temporary name that no listing sees and are moved to NNN.EXP
// without replacing anything, so a number another program took meanwhile
// moves the file on to the next free one. The number as three digits, or
// empty when nothing was written.
QString ZapiszEksport(const exportfile::ExportDefinition& d);

// Fills lstEksport (selector 1) with one row per definition file: name,
// format name when a format of that name exists, tag = the file name. A file
// that cannot be read is listed under its file name with no format.
void ListaEksportow();

// All card and reader flags of the current definition to 0.
void CzyscTablice();

} // namespace eksport
