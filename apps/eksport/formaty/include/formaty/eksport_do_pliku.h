#pragma once
// One export run with the export program's windows: the run of
// "formaty/przebieg_eksportu.h" showing its progress in the progress window
// and keeping the main window off while it works.
#include "formaty/przebieg_eksportu.h"

class QWidget;
namespace frm_eksportuj {
class frmEksportuj;
}

namespace formaty {

struct Uruchomienie : Zlecenie {
    QWidget* glowneOkno = nullptr;
    frm_eksportuj::frmEksportuj* okno = nullptr;  // the progress window
};

void EksportDoPliku(const Uruchomienie& u, const std::string& plik, const przebieg::BiezacyFormat& format,
                    exportfile::ExportDefinition& definicja);
void Eksportuj(const Uruchomienie& u, const std::optional<WybranyEksport>& wiersz,
               exportfile::ExportDefinition& definicja);

} // namespace formaty
