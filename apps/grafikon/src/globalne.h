#pragma once
// The work plan program's program-wide values, one instance for the run,
// shared by its windows and modules.
#include "libbind/libbind.h"
#include "powloka/kontekst.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace grafikon {

class EdytorPlanu;
class ListaPracownikow;

// The program's title, which is also its application name.
inline const QString kTytulProgramu = QStringLiteral("Edytor planu pracy");

inline const QString kBrakPlanu = QStringLiteral("<BRAK>");

// The two kinds of plan; a plan file's flag bit 0 holds it.
enum class TypPlanu : uint8_t { BezPlanuPracy = 0, Harmonogramowy = 1 };

// The day cell that blinks after a rejected save.
struct DzienBledu {
    int dzien = 0;  // day of month, 0-based
};

// One entry of the days-off calendar.
struct DzienWolnyPlanu {
    int32_t data = 0;  // MinuteTime of the day and month in the year 2000
    int32_t rok = 0;   // year - 2000
    uint8_t cykl = 0;  // non-zero: every year
    QString opis;
};

// The program context with the title, the data root and the data folder;
// a library result asked not to be shown shows nothing at all (the presence
// readers test a plan's range so).
struct GrafikonGlobals : powloka::Kontekst {
    GrafikonGlobals()
    {
        TytulProgramu = kTytulProgramu;
        bibliotekaTylkoNaZadanie = true;
    }

    QString KatalogTymczasowy;  // <program folder>/TEMP/

    // Schedule i is entry i; a presence plan paints a day off with entry 0
    // and a working day with entry 1.

    // Schedule index of every day of the open schedule plan, the first day's
    // number being PierwszyDzienTablicy.
    int32_t PierwszyDzienTablicy = 0;
    std::vector<int32_t> TablicaDni;

    bool ZmianyNiezapisane = false;
    ZgrLockHandle BlokadaPlanu = -1;  // the open plan's lock; -1 and 0 mean none
    int32_t WynikBlokady = 0;         // the last lock attempt; -1 after a refusal already shown
    TypPlanu BiezacyTypPlanu = TypPlanu::Harmonogramowy;
    QString BiezacyPlan = kBrakPlanu;
    uint8_t PierwszyDzienMiesiaca = 1;  // Sunday = 1
    bool PomijajWyborPlanu = false;
    DzienBledu dzienBledu;

    bool NowyFormat = true;
    bool DniWolneWlaczone = false;
    uint8_t WynikBiblioteki = 0;
    bool TablicaDniGotowa = false;
    bool HarmonogramyWczytane = false;

    bool DniWolneWczytane = false;
    std::vector<DzienWolnyPlanu> DniWolne;

    EdytorPlanu* edytor = nullptr;  // the main window, or a test's fake

    // The employee list and its tables: the selection flags (0..rows, index
    // 0 belongs to no row), the cards that two files claim and the cards of
    // those met by the loader (card c at c - 1).
    ListaPracownikow* listaPracownikow = nullptr;  // lstListaPracownikow, or a test's fake
    std::vector<bool> WybraniPracownicy;
    std::array<bool, 999> PowtorzoneNumery{};
    std::array<bool, 999> NapotkaneNumery{};
};

GrafikonGlobals& globalne();
void resetGlobalne();

// The data folder <root>/DANE, the plan folder <root>/DANE/PLANY/.
QString katalogDanych(const powloka::Kontekst& k);
QString katalogPlanow(const powloka::Kontekst& k);

} // namespace grafikon
