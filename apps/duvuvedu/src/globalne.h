#pragma once
// The reporting program's program-wide values, one instance for the run.
// Each value keeps the name the program's windows and modules know it by;
// where two names are in use for one value, the second is a reference.
#include "powloka/kontekst.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace duvuvedu {

// The settings of DUVUVEDU.INI as held in memory.
struct Ustawienia {
    int drukarkaL = 0;  // [DRUKARKAL]: entry of the main window's printer box
    int drukarkaO = 0;  // [DRUKARKAO]: entry of the attendance list's printer box
    int drukarkaP = 0;  // [DRUKARKAP]: entry of the event editor's printer box
    int lpt = 0;        // [LPT]: the port option 0..3
    QString inny = "LPT4";  // [INNY]: the text of txtLpt
    QDate od;           // [OD]: invalid = the picker keeps its own date
    QDate do_;          // [DO]
    int odstep = 9;
    int przeniesKolumne = 9;
    int pustaLinia = 0;
    int podpis = 1;
    int ogonki = 0;     // [OGONKI]: the Polish-letter standard 0..4
    QString podpisP = "Podpis pracownika";
    QString podpisO = "Podpis osoby upoważnionej";
    QString raportL;    // full path of the employee-list layout, empty: default
    QString raportO;    // full path of the attendance-list layout, empty: default
    int sortL = 0;
    int sortO = 0;
    QString czcionka = "Courier New CE";
    QString temp;       // [TEMP] as read (trimmed)
    int delTemp = 2;    // [DELTEMP]
};

inline constexpr int kKarty = 999;
inline constexpr int kPozycjeUkladu = 27;  // positions 1..26 used, slot 27 stays 0

// The application's name, which Qt's settings and the program's start use.
inline constexpr char kNazwaAplikacji[] = "Duvuvedu";
// The program's title: every window's caption and every box's title.
inline constexpr char kTytulProgramu[] = "Duvuvedu";

// The title, the data root (SciezkaDanych: "/" separators, no trailing one),
// the data folder and the package name are the program context's.
struct Globalne : powloka::Kontekst {
    Ustawienia ust;
    bool sciezkaZPliku = false;      // the data root came from SCIEZKA.INI
    // The temporary directory is PrefiksTemp + KatalogTemp and ends with "/".
    QString PrefiksTemp;
    QString KatalogTemp;
    QString katalogTemp() const;

    // [LPT] and [INNY] as the port dialog's option click leaves them.
    uint8_t NumerPortu = 0;
    QString NazwaPortu = "lpt1";
    uint8_t StandardOgonkow = 0;     // [OGONKI]

    std::array<QString, 7> DniTygodnia{};
    std::array<QString, 3> ZnakiEdycji{};

    // Output of the next printout: 0 printer, 1 port, 2 ASCII file, 3 port
    // dialog open or cancelled.
    uint8_t RodzajWydruku = 0;
    uint8_t& KanalWydruku = RodzajWydruku;
    QString DrukarkaBiezaca;         // the program's current printer
    bool DrukAutomatyczny = false;
    // The output chosen once for the printouts of an automatic run: empty,
    // "wybrano drukarke" after the port window, else the report file.
    QString PlikWydruku;
    uint8_t RodzajPrzebiegu = 0;
    bool UkladZPrzycisku = false;
    bool OkresZmieniony = false;
    bool& blnZmianaDaty = OkresZmieniony;

    QString NumerPracownika;
    QString PlikPracownika;

    // The reader mask of the report runs: reader 0..250.
    std::array<uint8_t, 251> MaskaCzytnikow{};

    // Element names (index = element code 1..26; 27 and 28 stay empty) and
    // the two layouts (index = position 1..26).
    std::array<QString, 29> NazwyKolumn{};
    std::array<QString, 29>& NazwyElementow = NazwyKolumn;
    std::array<uint8_t, kPozycjeUkladu + 1> UkladListyPracownikow{};
    std::array<uint8_t, kPozycjeUkladu + 1> UkladListyObecnosci{};

    // Per card: entry c - 1 for card c.
    std::array<QString, kKarty> GrupaPracownika{};
    std::array<QString, kKarty>& GrupyKart = GrupaPracownika;
    std::array<QString, kKarty> PlikiPracownikow{};
    std::array<int32_t, kKarty> PlanPracownika{};
    std::array<int32_t, kKarty> NumeryPlanowKart{};
    std::array<bool, kKarty> ZdublowaneKarty{};
    std::vector<QString> NazwyPlanow{QString()};  // from index 1
    int32_t LiczbaPlanow = 0;
    std::vector<bool> FlagiWierszy;

    // Flags 0 / -1 per card.
    std::array<int16_t, kKarty> Raportowani{};
    std::array<int16_t, kKarty>& OznaczoneKarty = Raportowani;
    std::array<int16_t, kKarty> RaportowaniWidoczni{};
    std::array<int16_t, kKarty> Zaznaczeni{};
    std::array<int16_t, kKarty>& WybraneKarty = Zaznaczeni;

    std::vector<QString> NazwyPlanowRaportu{QString()};
    std::vector<QString> KopiePlanowRaportu{QString()};

    // The last report run: the exchange files' path without extension and
    // the period (first minute of accounting, first minute after it).
    QString BazaRaportu;
    int32_t RaportOd = 0;
    int32_t RaportDo = 0;

    // The attendance list: filled since a run last showed it, the selected
    // row, the event editor's day or period, the last day row's date.
    bool ListaWypelniona = false;
    int32_t WybranyWiersz = 0;
    bool JedenDzien = false;
    QString WybranyDzien;
    QString OstatniDzien;
    // The suspect events of the last filling (index 0 unused) and the plan's
    // day table (0: first day's midnight, 1..d the days, d + 1 the reserve).
    std::vector<int32_t> MinutyPodejrzanych{0};
    std::vector<int32_t> KodyPodejrzanych{0};
    std::vector<int32_t> DniPlanu{0};

    // The groups: entry 0 empty, 1..n-1 the groups, n "Bez przydzielonej grupy".
    std::vector<QString> TablicaGrup{QString()};
    std::vector<bool> FlagiGrup{false};
    bool ostatniaGrupaWidoczna = true;  // the last item of the group list checked

    bool koniecProgramu = false;  // the program was told to end

    // The group and batch runs: the mismatch list's answer (true: Anuluj),
    // the stop the batch's progress window asks for, and a group run that
    // did not reach its end.
    bool AnulujNiezgodnosc = true;
    bool PrzerwijGeneracje = false;
    bool BladPrzeliczenia = false;

    Globalne();
    Globalne(const Globalne&) = delete;
    Globalne& operator=(const Globalne&) = delete;
};

// Ends the program (through the seams) and remembers it, so that every
// caller up the chain stops at once.
void zakonczProgram(int code);
bool zakonczony();
// Shows `text` in a critical box under the program's title, then ends the
// program (code 1); always false, for the caller to return at once.
bool zakonczZKomunikatem(const QString& text);

// The one instance.
Globalne& g();
// Back to the start-of-run values (tests).
void wyczyscGlobalne();

} // namespace duvuvedu
