#pragma once
#include <uklad/uklad.h>

#include <QString>
#include <cstdint>

namespace wzornik {

// The program-wide values of the layout editor.
struct WzornikGlobals {
    QString ProgramTitle = QStringLiteral("Edytor raportów");
    // Where the layout dialogs open: <data root>/DANE/raporty.
    QString sciezkaDanych;
    QString nazwaPakietu;
    // The list type of the shown layout.
    uklad::TypListy TypListy = uklad::TypListy::Pracownikow;
    // Set only when the type dialog was closed with "&OK".
    bool ZnacznikOK = false;
    // The layout record: rebuilt on every save, overwritten by every load.
    uklad::UkladRaportu UkladRaportu{};
    // The unsaved-changes mark.
    bool Zmiana = false;
};

WzornikGlobals& globalne();

} // namespace wzornik
