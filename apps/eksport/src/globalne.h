#pragma once
// The export program's program-wide values, one instance for the run.
#include "admindata/tabele.h"
#include "exportfile/exportfile.h"
#include "platform/file.h"
#include "powloka/kontekst.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace eksport {

// The application's name (main() and the test of Qt's texts in Polish).
inline constexpr char kNazwaAplikacji[] = "Vororiv";

// Selectors of the program's lists for the shared list helpers.
inline constexpr uint8_t kListaEksportow = 1;   // frmRoot.lstEksport
inline constexpr uint8_t kListaCzytnikow = 3;   // frmEdycjaEksportu.lstListaCzytnikow
inline constexpr uint8_t kListaPracownikow = 4; // frmEdycjaEksportu.lstListaPracownikow

// How the last load of FORMAT.DAT went.
enum class WczytanieFormatow {
    BrakPliku,   // no file, or one too short to hold a format: no formats
    Wczytano,    // the table holds what the file held
    Nieudane,    // the file is there but could not be read: the table is no copy of it
};

// The title, the data root and folder, the package name and the file-error
// box come from the program context.
struct EksportGlobals : powloka::Kontekst {
    bool FlagaDodawania = false;     // the editor was opened by Dodaj
    int32_t EdytowanyWiersz = 0;     // the row of lstEksport opened by Edytuj
    exportfile::ExportDefinition BiezacyEksport;

    // FormatTable: never empty; element 0 is a deleted placeholder when the
    // file gave no record. Texts decoded, code page 1250.
    std::vector<exportfile::ExportFormat> TabelaFormatow;
    WczytanieFormatow wczytanieFormatow = WczytanieFormatow::BrakPliku;

    admindata::EmployeeTable pracownicy;
    admindata::ReaderTable czytniki;

    EksportGlobals();
};

EksportGlobals& globalne();
// Fresh values (tests; the windows go with rejestr_okien.h's resetGlobalne).
void noweWartosci();

// <data root>/DANE/EKSPORTY, found under any letter case.
std::string katalogEksportow();

// A file of the data tree that another program may hold, opened by the house
// retry (files::OtworzZPonowieniami: six tries a second apart, pumping);
// after the last refusal the program's own lock message is shown ("Dane
// eksporu są zablokowane przez inny program." / "Poczekaj chwilę i powtórz
// operację.").
platform::File otworzZPonowieniami(const std::string& path, platform::Access access,
                                   platform::Share share, platform::Disposition disposition,
                                   platform::FileError* error);

} // namespace eksport
