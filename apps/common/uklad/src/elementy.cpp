/*
 * Holds the table of the 26 column elements and answers every question about it. Each element has
 * a code, a short name (the column heading), a description, and two flags that say which list type
 * may use it. Lookups by code index the table at code − 1, so they depend on row order matching
 * the codes. The reverse lookup walks the table and compares short names exactly. The availability
 * functions combine the list flags with a set of codes already in use, and the fixed-column
 * functions describe the leading columns that are never stored in a layout.
 */
#include "uklad/elementy.h"

namespace uklad {

// Row i holds code i+1, so every lookup by code uses index kod−1; a row out of order would shift
// every code after it. The fourth field allows the employee list and the fifth the attendance
// list: codes 1, 2, 23 and 24 are attendance-only and 22 is employee-only.
const std::vector<Element>& TablicaElementow()
{
    // Descriptions are shown as they stand, slips of the pen included.
    static const std::vector<Element> tablica = {
        {1, "We.", "Godzina pierwszego wejťcia w dniu.", false, true},
        {2, "Wy.", "Godzina ostatniego wyjścia w dniu.", false, true},
        {3, "Przep.", "Czas między pierwszym wejściem a ostatnim wyjściem w dniu.", true, true},
        {4, "Zalicz.", "Czas przepracowany przy czym przerwy wliczane są do czasu przepracowanego.",
         true, true},
        {5, "Rz.zal.",
         "Rzeczywisty czas przepracowany, przerwy nie są wliczane do czasu przepracowanego.", true,
         true},
        {6, "O.zal",
         "Czas przepracowany, przerwy są wliczane do czasu przepracowanego. Odliczany jest okres o "
         "jaki został przekroczony czas przeznaczony na przerwę.",
         true, true},
        {7, "M.zal",
         "Czas przepracowany, przerwy nie są wliczane do sumy czasu przepracowanego. Odliczany jest "
         "okres o jaki został przekroczony czas przeznaczony na przerwę. Wcześniejszy powrót z "
         "przerwy nie jest brany pod uwagę.",
         true, true},
        {8, "S.wy", "Czas przebywania na wyjściach służbowych.", true, true},
        {9, "Spz.", "Czas spóźnienia.", true, true},
        {10, "P.wy.", "Czas wyjść prywatnych.", true, true},
        {11, "O.Pwy",
         "Czas wyjść prywatnych, doliczany jest okres o jaki został przekroczony czas przeznaczony "
         "na przerwę.",
         true, true},
        {12, "Przer.", "Rzeczywisty czas przebywania na przerwie.", true, true},
        {13, "OPrzer.", "Czas o jaki został przekroczony okres przeznaczony na przerwę.", true, true},
        {14, "OMPrzer.",
         "Czas przerwy przy czym dodatkowo doliczany jest okres o jaki nastąpiło przekroczenie czasu "
         "przeznaczonego na przerwę. Wcześniejsze powroty z przerwy nie są brane pod uwagę.",
         true, true},
        {15, "MPrzer.",
         "Rzeczywisty czas trwania przerwy ale bez wliczania czasu, o jaki nastąpiło przekroczenie "
         "okresu przeznaczonego na przerwę.",
         true, true},
        {16, "Nad.",
         "Rzeczywisty czas nadgodzin, wyjścia służbowe traktowane jako nieprzepracowane.", true,
         true},
        {17, "S.nad.", "Rzeczywisty czas nadgodzin, wyjścia służbowe traktowane jako przepracowane.",
         true, true},
        {18, "NSWy.", "Rzeczywisty czas wyjść służbowych w trakcie nadgodzin.", true, true},
        {19, "Nrm.", "Czas jaki powinien być przepracowany w danym dniu.", true, true},
        {20, "NRz.zal.",
         "Rzeczywisty czas zaliczony wyrównany do normy (dla planu pracy \"bez planu pracy\").", true,
         true},
        {21, "PRz.zal", "Czas przekroczenia ustalonej normy dla planu \"bez planu pracy\".", true,
         true},
        {22, "Grupa", "Grupa, która została przydzielona pracownikowi", true, false},
        {23, "We.pp.", "Godzina rozpoczęcia pracy ustawiona w planie pracy.", false, true},
        {24, "Wy.pp.", "Godzina końca pracy ustawiona w planie pracy.", false, true},
        {25, "Edt",
         "Znacznik dni edytowanych. W kolumnie wyświetlana jest informacja o dokonanych zmianach w "
         "zdarzeniach przechowywanych w bazie danych programu.",
         true, true},
        {26, "PP.wy.", "Suma wyjść prywatnych i przerw.", true, true},
    };
    return tablica;
}

std::string_view SkrotElementu(int kod)
{
    // Codes outside 1..kLiczbaElementow, including the 0 of an empty layout column, give an empty
    // view instead of indexing past the table.
    if (kod < 1 || kod > kLiczbaElementow)
        return {};
    return TablicaElementow()[static_cast<size_t>(kod - 1)].skrot;
}

std::string_view OpisElementu(int kod)
{
    if (kod < 1 || kod > kLiczbaElementow)
        return {};
    return TablicaElementow()[static_cast<size_t>(kod - 1)].opis;
}

// The match is exact and case-sensitive: "Spz." gives 9, but "spz." and "Spz" give 0. Callers
// therefore trim spaces first, and 0 doubles as the layout's "no column".
int KodElementu(std::string_view skrot)
{
    for (const Element& e : TablicaElementow())
        if (e.skrot == skrot)
            return e.kod;
    return 0;
}

bool ElementDozwolony(int kod, TypListy typ)
{
    // An out-of-range code is allowed on neither list.
    if (kod < 1 || kod > kLiczbaElementow)
        return false;
    const Element& e = TablicaElementow()[static_cast<size_t>(kod - 1)];
    return typ == TypListy::Pracownikow ? e.listaPracownikow : e.listaObecnosci;
}

std::vector<uint8_t> DostepneElementy(TypListy typ, const std::vector<uint8_t>& uzyte)
{
    // Flags are indexed by code, so slot 0 is unused. Duplicates and out-of-range bytes in uzyte
    // change nothing. For example, attendance with {5, 5, 1, 26} leaves 25 − 3 = 22 codes.
    bool zajety[kLiczbaElementow + 1] = {};
    for (uint8_t k : uzyte)
        if (k >= 1 && k <= kLiczbaElementow)
            zajety[k] = true;
    std::vector<uint8_t> wynik;
    // The result comes out in ascending code order because k walks the table from 1 upward.
    for (int k = 1; k <= kLiczbaElementow; ++k)
        if (!zajety[k] && ElementDozwolony(k, typ))
            wynik.push_back(static_cast<uint8_t>(k));
    return wynik;
}

std::vector<std::string> KolumnyStale(TypListy typ, bool zPliku)
{
    if (typ == TypListy::Obecnosci)
        return {"Data"};
    // zPliku chooses only the first employee heading: "Nr.Krt." when true, "Numer" otherwise.
    return {zPliku ? "Nr.Krt." : "Numer", "Nazwisko", "Imię"};
}

int LiczbaKolumnStalych(TypListy typ)
{
    // This must equal the size of KolumnyStale for the same type, because ZbudujUklad skips this
    // many leading texts.
    return typ == TypListy::Obecnosci ? 1 : 3;
}

} // namespace uklad
