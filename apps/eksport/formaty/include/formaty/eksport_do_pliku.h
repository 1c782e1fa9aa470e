#pragma once
// One export run with its windows and messages: the period, the definition,
// the output file, the progress window and the stages of the run's core.
// What the export program keeps elsewhere (the definition reader, the save
// dialog, its tables) is handed in.
#include "exportfile/exportfile.h"
#include "przebieg/przebieg.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;
namespace frm_eksportuj {
class frmEksportuj;
}

namespace formaty {

struct Uruchomienie {
    QString tytul = QStringLiteral("Vororiv");
    QString katalogProgramu;  // its TEMP receives the library's records
    QString katalogDanych;    // <data root>/DANE
    przebieg::Dzien od, do_;  // the dates of the two pickers
    QWidget* glowneOkno = nullptr;
    frm_eksportuj::frmEksportuj* okno = nullptr;  // the progress window
    const std::vector<exportfile::ExportFormat>* tabelaFormatow = nullptr;
    const przebieg::Tabele* tabele = nullptr;
    // Reads the definition file (a name such as "000.EXP") into the program's
    // current definition; false when it cannot (its own messages shown).
    std::function<bool(const QString& plik, exportfile::ExportDefinition& definicja)> czytajEksport;
    // The save dialog: the chosen file, or none when cancelled.
    std::function<std::optional<QString>()> wybierzPlik;
};

// The run of the definition in `plik` with the format `format` (trimmed
// texts), into the program's current definition `definicja`.
void EksportDoPliku(const Uruchomienie& u, const QString& plik, const przebieg::BiezacyFormat& format,
                    exportfile::ExportDefinition& definicja);

// Eksportuj of the main window for the selected row (none: no row), given
// as its format name (second column) and its tag (the definition's file).
// A format that no live record carries gets its message and nothing runs;
// otherwise the main window is off for the run.
struct WybranyEksport {
    QString nazwaFormatu;
    QString plik;
};
void Eksportuj(const Uruchomienie& u, const std::optional<WybranyEksport>& wiersz,
               exportfile::ExportDefinition& definicja);

} // namespace formaty
