#pragma once
// What connects the export program's windows to the formats' windows and
// the export run: the save dialog of an output file, the format list of the
// export editor and the run of the main window's Eksportuj.
#include "formaty/formaty.h"
#include "przebieg/przebieg.h"

#include <QString>
#include <optional>

class QWidget;

namespace eksport {

class frmRoot;

// The save dialog "Plik" of an output file (in the program's EKSPORTY.TXT,
// no overwrite question): the chosen file trimmed, none when cancelled.
std::optional<QString> WybierzPlikEksportu(QWidget* parent, const QString& caption);

// The windows' view of the program's format table and FORMAT.DAT.
formaty::Formaty formatyProgramu();

// The run's tables from the program's: code page 1250, trimmed.
przebieg::Tabele tabeleUruchomienia();

// Eksportuj of the main window for its selected row.
void UruchomEksport(frmRoot& okno);

} // namespace eksport
