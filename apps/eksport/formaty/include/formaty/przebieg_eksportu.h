#pragma once
// One export run with its messages, without windows: the period, the
// definition, the output file and the stages of the run's core. What the
// program keeps elsewhere (the definition reader, the save dialog, its
// tables, its windows) is handed in; "formaty/eksport_do_pliku.h" hands in
// the export program's windows.
#include "exportfile/exportfile.h"
#include "frm_eksportuj/postep.h"
#include "przebieg/przebieg.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace formaty {

struct Zlecenie {
    QString tytul = QStringLiteral("Vororiv");
    QString katalogProgramu;  // its TEMP receives the library's records
    QString katalogDanych;    // <data root>/DANE
    przebieg::Dzien od, do_;  // the dates of the two pickers
    frm_eksportuj::Postep* postep = nullptr;  // none: the run shows no progress
    // The main window off for the run (false), then on and shown (true).
    std::function<void(bool wlaczone)> wlaczGlowneOkno;
    const std::vector<exportfile::ExportFormat>* tabelaFormatow = nullptr;
    const przebieg::Tabele* tabele = nullptr;
    // Reads the definition file (a name such as "000.EXP", its bytes as the
    // folder listed it) into the program's current definition; false when it
    // cannot (its own messages shown).
    std::function<bool(const std::string& plik, exportfile::ExportDefinition& definicja)> czytajEksport;
    // The save dialog: the chosen file, or none when cancelled.
    std::function<std::optional<QString>()> wybierzPlik;
};

// The run of the definition in `plik` with the format `format` (trimmed
// texts), into the program's current definition `definicja`.
void EksportDoPliku(const Zlecenie& z, const std::string& plik, const przebieg::BiezacyFormat& format,
                    exportfile::ExportDefinition& definicja);

// Eksportuj of the main window for the selected row (none: no row), given
// as its format name (second column) and its tag (the definition's file).
// A format that no live record carries gets its message and nothing runs;
// otherwise the main window is off for the run.
struct WybranyEksport {
    QString nazwaFormatu;
    std::string plik;
};
void Eksportuj(const Zlecenie& z, const std::optional<WybranyEksport>& wiersz,
               exportfile::ExportDefinition& definicja);

} // namespace formaty
