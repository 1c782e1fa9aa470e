#pragma once
#include <powloka/kontekst.h>
#include <uklad/uklad.h>

#include <QString>
#include <cstdint>

namespace wzornik {

// The application's name, for main() and the test of its start-up.
inline constexpr char kNazwaAplikacji[] = "Edytor raportów";

// The program-wide values of the layout editor. The data root is where the
// layout dialogs open: <data root>/DANE/raporty.
struct WzornikGlobals : powloka::Kontekst {
    WzornikGlobals();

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
