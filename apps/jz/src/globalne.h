#pragma once
// The access-control report program's program-wide values, one instance for
// the run.
#include "admindata/tabele.h"
#include "powloka/kontekst.h"
#include "zdarzenia.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace jz {

// The application's name (main() and the test of Qt's texts in Polish).
inline constexpr char kNazwaAplikacji[] = "JZ";

// Selectors of the program's lists for the shared list helpers.
inline constexpr uint8_t kListaRaportu = 1;  // frmRoot.lstRaport
inline constexpr uint8_t kListaGrup = 2;     // frmGrupy.lstGrupy

inline constexpr const char* kBezGrupy = "Bez przydzielonej grupy";
inline constexpr const char* kCzcionkaDomyslna = "Courier New CE";
inline constexpr const char* kBrakOkresu = "--------------------------";

// The title, the data root and folder, the package name and the file-error
// and library-error boxes come from the program context.
struct JzGlobals : powloka::Kontekst {
    // Output of the printout: 0 printer, 1 port, 2 text file, 3 port window cancelled.
    uint8_t KanalWydruku = 0;
    uint8_t WyborPortu = 0;       // 0 LPT1, 1 LPT2, 2 LPT3, 3 another port
    QString InnyPort;             // the other port's name as typed
    QString NazwaPortu;           // the port a text printout opens, set by the port window
    uint8_t StandardOgonkow = 0;  // recoding table of text printing, 0..4
    QString CzcionkaDrukarki = kCzcionkaDomyslna;

    admindata::EmployeeTable pracownicy;
    std::array<int16_t, 1000> indeksGrupy{};  // group index per card
    admindata::ReaderTable czytniki;
    std::vector<QString> TabelaGrup{kBezGrupy};
    std::vector<bool> WyborGrup{true};        // group choice flags, one per group
    std::array<bool, 1000> ZaznaczeniPracownicy{};  // tick snapshot per card 1..999

    // The passage list's run.
    std::vector<eksport_zdarzen::Zdarzenie> TabelaZdarzen;
    std::array<uint8_t, 1000> MaskaKart{};
    std::array<uint8_t, 251> MaskaCzytnikow{};
    QString OkresOd, OkresDo;

    JzGlobals();
};

JzGlobals& globalne();
// Fresh values (tests; the windows go with rejestr_okien.h's resetGlobalne).
void noweWartosci();

// Trimmed and upper-cased (Polish letters too), for comparing group names.
QString kluczGrupy(const QString& text);

// Appends the groups that employee files name but the table lacks, then
// gives each present employee its group index (0 for none or an unknown one).
void DopiszGrupyPracownikow(JzGlobals& g);

} // namespace jz
