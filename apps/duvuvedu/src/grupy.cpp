/*
 * Builds the group table from each card's group name and filters the main window's employee list
 * through its hidden twin list. Mode 0 of FiltrujPracownikow copies the visible rows into the
 * twin, tagged with a group index and a state; mode -1 rebuilds the visible list from the twin
 * rows whose group is checked, re-applying colours and selection. The marking functions turn
 * selected rows into per-card flags in the globals, and PrzeniesZaznaczenie carries the selection
 * over to the twin. A card number is read from column 1 of a row and stored at index card - 1.
 */
#include "grupy.h"

#include "frm_grupy.h"

#include "frm_lista_pracownikow.h"
#include "globalne.h"
#include "okna/szerokosc_kolumn.h"

#include <QHash>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

namespace duvuvedu {
namespace {

// Group names are compared trimmed and in upper case, so " abc" and "ABC" count as the same group.
QString klucz(const QString& s) { return s.trimmed().toUpper(); }

// Text that is not a number gives 0, and wZakresie rejects 0.
int karta(const QString& text) { return text.trimmed().toInt(); }

bool wZakresie(int c) { return c >= 1 && c <= kKarty; }

} // namespace

void ZbudujGrupy()
{
    Globalne& gl = g();
    // Entry 0 is an empty name, so a card with an empty group matches it in the loop below and is
    // skipped.
    gl.TablicaGrup.assign(1, QString());
    gl.FlagiGrup.assign(1, false);
    // Cards in "Bez grupy", in any letter case, add no group. For example, cards named "A", "a ",
    // "", "B" give the table "", "A", "B", "Bez przydzielonej grupy".
    const QString bez = klucz("Bez grupy");
    for (int c = 1; c <= kKarty; ++c) {
        const QString s = gl.GrupyKart[c - 1].trimmed();
        if (klucz(s) == bez)
            continue;
        bool znana = false;
        for (const QString& t : gl.TablicaGrup)
            if (klucz(t) == klucz(s)) {
                znana = true;
                break;
            }
        if (znana)
            continue;
        gl.TablicaGrup.push_back(s);
        gl.FlagiGrup.push_back(false);
    }
    // The catch-all entry is always last, at index n, after every named group.
    gl.TablicaGrup.push_back("Bez przydzielonej grupy");
    gl.FlagiGrup.push_back(false);
}

int32_t IndeksGrupy(const QString& name)
{
    const Globalne& gl = g();
    const QString s = klucz(name);
    // The search starts at 1, so the empty entry 0 never matches. An empty, unknown or "Bez grupy"
    // name gives 0; with the table above, "b" gives 2.
    for (size_t i = 1; i < gl.TablicaGrup.size(); ++i)
        if (klucz(gl.TablicaGrup[i]) == s)
            return static_cast<int32_t>(i);
    return 0;
}

void FiltrujPracownikow(frmListaPracownikow& okno, int16_t mode, bool colours)
{
    Globalne& gl = g();
    // Sorting is switched off while rows are written by their number and switched back on at the
    // end.
    okno.UstawSortowanie(false);
    okno.lstListaPracownikow->setVisible(true);
    if (mode == 0) {
        const int rows = okno.liczbaWierszy();
        const int cols = okno.liczbaKolumn();
        for (int16_t i = 1; i <= rows; ++i) {
            // Each row is appended after the twin's current last row, so mode 0 adds to the twin's
            // rows rather than replacing them.
            const int16_t t = static_cast<int16_t>(okno.liczbaWierszyTemp() + 1);
            for (int16_t c = 1; c <= cols; ++c)
                okno.ListWriteTemp(c, t, okno.ListRead(c, i));
            const int k = karta(okno.ListRead(1, i));
            // A card outside 1..kKarty gets group 0, the same tag as a card without a known group.
            okno.UstawIndeksGrupyWiersza(t, wZakresie(k) ? IndeksGrupy(gl.GrupyKart[k - 1]) : 0);
            okno.UstawStanWyniku(t, 0);
        }
    } else if (mode == -1) {
        int16_t t = 1;
        const int rows = okno.liczbaWierszyTemp();
        const int cols = okno.liczbaKolumnTemp();
        // The rows to select, selected together after the loop: one change
        // of the selection instead of one per row.
        std::vector<int16_t> wybrane;
        for (int16_t i = 1; i <= rows; ++i) {
            const int32_t grupa = okno.IndeksGrupyWiersza(i);
            // A row is shown when its group index is in range and checked, or when it has group 0
            // and the last box is checked.
            const bool pokaz = (grupa > 0 && static_cast<size_t>(grupa) < gl.FlagiGrup.size() && gl.FlagiGrup[grupa])
                || (grupa == 0 && gl.ostatniaGrupaWidoczna);
            if (!pokaz)
                continue;
            const int16_t stan = okno.StanWyniku(i);
            for (int16_t c = 1; c <= cols; ++c)
                okno.ListWrite(c, t, okno.ListReadTemp(c, i));
            // A list view refilled from nothing selects its first row.
            if (t == 1)
                wybrane.push_back(1);
            if (colours) {
                for (int16_t c = 1; c <= cols; ++c)
                    if ((stan == 2 || stan == 3) && c >= 4)
                        okno.ListColor(c, t, true);
                if ((stan == 1 && cols >= 1) || (stan == 3 && cols >= 4))
                    wybrane.push_back(t);
            }
            ++t;
        }
        okno.zaznaczWiersze(wybrane);
        // With two or more rows, row 1 stays selected only when its card is among the chosen
        // cards; with a single row it always stays selected.
        if (okno.liczbaWierszy() >= 2) {
            const int k = karta(okno.ListRead(1, 1));
            if (!wZakresie(k) || gl.WybraneKarty[k - 1] != -1)
                okno.zaznacz(1, false);
        }
        // The rebuilt rows may hold longer or bold values.
        okna::DopasujKolumny(okno.lstListaPracownikow);
    }
    okno.UstawSortowanie(true);
    UstawPrzyciski(okno);
}

void WyczyscListe(frmListaPracownikow& okno, int16_t mode)
{
    // Only mode 0 hides and empties the visible list; any other mode leaves it untouched.
    if (mode != 0)
        return;
    okno.lstListaPracownikow->setVisible(false);
    okno.lstListaPracownikow->clear();
}

void OznaczWybranychPracownikow(frmListaPracownikow& okno, bool clear)
{
    Globalne& gl = g();
    // Without `clear`, the new marks are added to the earlier ones.
    if (clear)
        gl.OznaczoneKarty.fill(0);
    const std::vector<bool> zaznaczone = okno.zaznaczoneWiersze();
    for (int16_t r = 1; r <= okno.liczbaWierszy(); ++r)
        if (zaznaczone[static_cast<size_t>(r)]) {
            const int k = karta(okno.ListRead(1, r));
            if (wZakresie(k))
                gl.OznaczoneKarty[k - 1] = -1;
        }
}

void ZaznaczWybranychPracownikow(frmListaPracownikow& okno)
{
    Globalne& gl = g();
    // The chosen cards are always rebuilt from nothing, unlike OznaczWybranychPracownikow.
    gl.WybraneKarty.fill(0);
    const std::vector<bool> zaznaczone = okno.zaznaczoneWiersze();
    for (int16_t r = 1; r <= okno.liczbaWierszy(); ++r)
        if (zaznaczone[static_cast<size_t>(r)]) {
            const int k = karta(okno.ListRead(1, r));
            if (wZakresie(k))
                gl.WybraneKarty[k - 1] = -1;
        }
}

void PrzeniesZaznaczenie(frmListaPracownikow& okno)
{
    okno.lstListaPracownikowTemp->clearSelection();
    // The first hidden row of each card, so a visible row finds its twin
    // without a scan of the other list.
    QHash<int, int16_t> wierszKarty;
    for (auto t = static_cast<int16_t>(okno.liczbaWierszyTemp()); t >= 1; --t)
        wierszKarty.insert(karta(okno.ListReadTemp(1, t)), t);  // from the last: the first one stays
    const std::vector<bool> zaznaczone = okno.zaznaczoneWiersze();
    std::vector<int16_t> wybrane;
    for (int16_t r = 1; r <= okno.liczbaWierszy(); ++r) {
        if (!zaznaczone[static_cast<size_t>(r)])
            continue;
        // A selected row whose card has no twin row is skipped. A card found on twin rows 2 and 7
        // selects row 2.
        const auto it = wierszKarty.constFind(karta(okno.ListRead(1, r)));
        if (it != wierszKarty.cend())
            wybrane.push_back(*it);
    }
    okno.zaznaczWierszeTemp(wybrane);
}

void UstawPrzyciski(frmListaPracownikow& okno)
{
    // The buttons and the list are enabled only while the list has at least one row.
    const bool jest = okno.liczbaWierszy() >= 1;
    for (QWidget* w : {static_cast<QWidget*>(okno.cmdTyp), static_cast<QWidget*>(okno.cmdAutomatycznie),
                       static_cast<QWidget*>(okno.cmdWyswietl), static_cast<QWidget*>(okno.cmdDrukuj),
                       static_cast<QWidget*>(okno.lstListaPracownikow)})
        w->setEnabled(jest);
}

void WpiszGrupy(frmListaPracownikow& okno)
{
    g().ostatniaGrupaWidoczna = true;
    // The group window is linked to this list before it fills its boxes.
    frmGrupy& grupy = okno.okna.get<frmGrupy>();
    grupy.Powiaz(okno);
    grupy.WpiszGrupy();
}

// Right after WpiszGrupy every box is checked, so every group is shown;
// the group window's own FiltrGrup applies the boxes later.
void FiltrGrup()
{
    Globalne& gl = g();
    // Entry 0 is skipped; every other group, including the last entry, is marked visible.
    for (size_t i = 1; i < gl.FlagiGrup.size(); ++i)
        gl.FlagiGrup[i] = true;
    gl.ostatniaGrupaWidoczna = true;
}

} // namespace duvuvedu
