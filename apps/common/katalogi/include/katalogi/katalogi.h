#pragma once
// The folder check at the start of the export program and the access-control
// program. Every folder is looked up without regard to letter case, and a
// missing one is created with the upper-case spelling given here, so the
// folder made is the folder used afterwards.
#include "files/files.h"

#include <QString>

namespace katalogi {

struct KatalogiProgramu {
    QString tytul;           // title of the boxes
    QString katalogProgramu; // the program folder
    QString sciezkaDanych;   // the data root
    QString katalogDanych = "DANE";
    QString folderProgramu;  // made in the program folder when missing ("EKSPORTY.TXT")
    QString folderDanych;    // made in the data directory when missing ("EKSPORTY")
    files::ReporterBledu raportujBlad;  // the program's file-error table
};

// In this order: TEMP in the program folder (a file error of its creation
// goes to the table, and one the table knows ends the program); the program
// folder's own folder (a failure is only reported: "Nieudana próba
// utworzenia katalogu eksportów."); the data directory under the data root,
// which must exist and become current ("Nie odnazliono katalogu danych.
// Sprawdź ścieżkę dostępu do danych." ends the program); the folder under
// it (a failure reports the same text as above and ends the program).
// False when it ended the program; otherwise the data directory is current.
bool SprawdzKatalogiDanych(const KatalogiProgramu& k);

} // namespace katalogi
