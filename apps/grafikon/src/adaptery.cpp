/*
 * Adapts the editor's Qt widgets to the interfaces the employee modules work through.
 * ListaPracownikowOkna maps the module's 1-based rows and columns onto a QTreeWidget's 0-based
 * items, and PasekOkna passes progress values to a QProgressBar. UslugiProgramu packs the
 * program's days-off reader, employee loader and plan assignment into the callbacks the modules
 * call.
 */
#include "adaptery.h"

#include "dni_wolne.h"
#include "listy/porzadek.h"
#include "przydziel.h"

#include <QProgressBar>
#include <QTreeWidget>
#include <algorithm>

namespace grafikon {

namespace {
// Columns 1..5 exist. tekst gives an empty string for any other column, and ustawTekst ignores it.
constexpr int kKolumny = 5;
}

void ListaPracownikowOkna::wyczysc() { drzewo_.clear(); }

int ListaPracownikowOkna::liczbaWierszy() const { return drzewo_.topLevelItemCount(); }

void ListaPracownikowOkna::dodajWiersz(int wiersz, const QString& tekst)
{
    QStringList kolumny(kKolumny);
    kolumny[0] = tekst;
    // Out-of-range rows are clamped, not rejected. With 3 rows, wiersz 1 or less inserts at the
    // top, and wiersz 10 gives at = 3, which appends.
    const int at = std::clamp(wiersz - 1, 0, liczbaWierszy());
    drzewo_.insertTopLevelItem(at, new listy::Wiersz(kolumny));
}

QString ListaPracownikowOkna::tekst(int wiersz, int kolumna) const
{
    // topLevelItem gives null for an index out of range, so row 0 or a row past the end reads as
    // an empty text.
    const QTreeWidgetItem* w = drzewo_.topLevelItem(wiersz - 1);
    return w && kolumna >= 1 && kolumna <= kKolumny ? w->text(kolumna - 1) : QString();
}

void ListaPracownikowOkna::ustawTekst(int wiersz, int kolumna, const QString& tekst)
{
    if (QTreeWidgetItem* w = drzewo_.topLevelItem(wiersz - 1); w && kolumna >= 1 && kolumna <= kKolumny)
        w->setText(kolumna - 1, tekst);
}

bool ListaPracownikowOkna::zaznaczony(int wiersz) const
{
    const QTreeWidgetItem* w = drzewo_.topLevelItem(wiersz - 1);
    return w && w->isSelected();
}

void ListaPracownikowOkna::ustawWlaczona(bool wlaczona) { drzewo_.setEnabled(wlaczona); }

void PasekOkna::ustaw(int wartosc) { pasek_.setValue(wartosc); }

UslugiPracownikow UslugiProgramu()
{
    UslugiPracownikow u;
    u.wczytajDniWolne = [] { WczytajDniWolne(); };
    u.wczytajPracownikow = [](PasekPostepu& pasek) { return WczytajPracownikow(pasek); };
    u.przydziel = [](const QString& plan, OknoPostepu& okno) {
        // The list's selection is taken before the plan is assigned, so the assignment works on
        // the rows selected at that moment.
        ZaznaczonePozycje();
        PrzydzielPlan(plan, okno);
    };
    return u;
}

} // namespace grafikon
