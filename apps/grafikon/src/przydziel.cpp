/*
 * Writes a chosen plan into the employee file of each selected row of the list. PrzydzielPlan
 * walks the rows in order and builds each file name from the row's surname and card. It checks
 * that the file is still in the PERSONEL folder and then rewrites it. DanePracownikaZListy also
 * keeps the row's card and names in a function-local static between the lookup and the rewrite.
 * The editor stays disabled and the progress window shown for the whole pass.
 */
#include "przydziel.h"

#include "edytor.h"
#include "globalne.h"
#include "pracownicy.h"

#include <admindata/kontekst.h>
#include <admindata/personel.h>
#include <admindata/plik_pracownika.h>
#include <admindata/pracownicy.h>
#include <platform/paths.h>
#include <seams/seams_core.h>
#include <textcode/textcode.h>

#include <algorithm>

namespace grafikon {

namespace {

// The current employee, between DanePracownikaZListy and the rewrite.
struct BiezacyPracownik {
    int16_t numer = 0;
    QString nazwisko;
    QString imie;
};

BiezacyPracownik& biezacy()
{
    // One current employee for the whole program, overwritten by each DanePracownikaZListy call.
    static BiezacyPracownik b;
    return b;
}

const QString kKontynuowac = QStringLiteral("Czy kontynuować przydzielanie planu dla pozostałych pracowników?");

} // namespace

QString NazwaPlikuPracownika(int wiersz)
{
    // Example: the surname " Kowalski-Nowak " becomes "Kowalski" before the file-name mapping.
    return NazwaPlikuZTekstu(CzytajZListy(2, wiersz).trimmed().left(8));
}

QString DanePracownikaZListy(int wiersz)
{
    BiezacyPracownik& b = biezacy();
    // A card that is not a number becomes 0.
    b.numer = static_cast<int16_t>(CzytajZListy(1, wiersz).trimmed().toInt());
    b.nazwisko = CzytajZListy(2, wiersz).trimmed();
    b.imie = CzytajZListy(3, wiersz).trimmed();
    return QString::fromStdString(textcode::NumerTrzycyfrowy(b.numer));
}

bool ZapiszPlanPracownika(const QString& stem, const QString& numer, const QString& plan)
{
    // The program's no-plan text maps to the base library's marker; any other name is passed on
    // trimmed.
    const QString nazwa = plan.trimmed() == kBrakPlanu ? QString::fromLatin1(admindata::kBrakPlanu.data())
                                                       : plan.trimmed();
    return admindata::ZapiszPlanPracownika(globalne().kontekstDanych(), stem, numer, nazwa);
}

void PrzydzielPlan(const QString& plan, OknoPostepu& okno)
{
    GrafikonGlobals& g = globalne();
    if (g.edytor)
        g.edytor->ustawWlaczony(false);
    const std::vector<bool>& wybrani = g.WybraniPracownicy;
    // Index 0 is unused, so counting starts at 1; an empty vector gives 0.
    const auto n = std::count(wybrani.begin() + (wybrani.empty() ? 0 : 1), wybrani.end(), true);
    const float krok = 100.0f / static_cast<float>(n + 1);
    float postep = 0;
    okno.pokaz();
    seams::pump();

    const std::string dir = g.kontekstDanych().wDanych("PERSONEL");
    const int wiersze = g.listaPracownikow->liczbaWierszy();
    for (int r = 1; r <= wiersze; ++r) {
        // Rows beyond the flag vector count as unselected.
        if (static_cast<size_t>(r) >= g.WybraniPracownicy.size() || !g.WybraniPracownicy[static_cast<size_t>(r)])
            continue;
        const QString stem = NazwaPlikuPracownika(r);
        const QString numer = DanePracownikaZListy(r);
        const QString kto = CzytajZListy(2, r) + " " + CzytajZListy(3, r);
        bool jest = false;
        const std::string szukany = (stem + "." + numer).toStdString();
        // The employee counts as present only when a listed name matches <stem>.<card> by
        // sameName.
        for (const std::string& nazwa : admindata::PlikiPracownikow(dir, szukany))
            jest = jest || platform::sameName(nazwa, szukany);
        if (!jest) {
            if (g.Komunikat(QStringLiteral("Pracownik ") + kto + QStringLiteral(" został usunięty z bazy danych.") +
                                "\r" + kKontynuowac,
                            seams::Icon::Exclamation, seams::Buttons::YesNo) == seams::Answer::No)
                break;
        } else if (ZapiszPlanPracownika(stem, numer, plan)) {
            // Only rewritten rows show the new plan in column 4; a missing file or a failed write
            // leaves the old text.
            WpiszDoListy(4, r, plan);
        } else if (g.Komunikat(QStringLiteral("Nie udana próba przydzielenia planu pracy dla pracownika: ") + kto +
                                   "\r" + kKontynuowac,
                               seams::Icon::Critical, seams::Buttons::YesNo) == seams::Answer::No) {
            break;
        }
        // Reached for every selected row that did not end the loop, whatever its outcome.
        postep = std::min(100.0f, postep + krok);
        okno.ustaw(static_cast<int>(postep));
    }
    // Reached after a break as well, so the window is always hidden and the editor enabled again.
    okno.ukryj();
    if (g.edytor)
        g.edytor->ustawWlaczony(true);
}

} // namespace grafikon
