/*
 * Inserts rows into the program's list widgets and copies their selection into the global 1-based
 * flag vectors WybraniPracownicy and WybraneCzytniki.
 */
#include "lista.h"

#include "globalne.h"
#include "listy/porzadek.h"
#include "textcode/qtext.h"

#include <algorithm>
#include <vector>

namespace admin {
namespace {

std::vector<bool> zaznaczenie(QTreeWidget* l, int32_t* count)
{
    const int rows = l ? l->topLevelItemCount() : 0;
    // Index 0 stays false so that index r is row r. A null list yields one false entry and a count
    // of 0.
    std::vector<bool> selected(static_cast<size_t>(rows) + 1, false);
    int32_t n = 0;
    for (int r = 1; r <= rows; ++r)
        if (l->topLevelItem(r - 1)->isSelected()) {
            selected[static_cast<size_t>(r)] = true;
            ++n;
        }
    if (count)
        *count = n;
    return selected;
}

} // namespace

QTreeWidgetItem* wstawWiersz(QTreeWidget* l, int row, std::initializer_list<QString> komorki)
{
    auto* item = new listy::Wiersz();
    int kolumna = 0;
    for (const QString& tekst : komorki)
        item->setText(kolumna++, textcode::trimSpaces(tekst));
    // Rows are 1-based, so row 1 or less inserts at the top. With 3 rows, row 10 clamps to index 3
    // and appends.
    l->insertTopLevelItem(std::clamp(row - 1, 0, l->topLevelItemCount()), item);
    return item;
}

int32_t ZaznaczonePozycje(QTreeWidget* l)
{
    int32_t count = 0;
    globalne().WybraniPracownicy = zaznaczenie(l, &count);
    return count;
}

void ZaznaczoneCzytniki(QTreeWidget* l)
{
    if (l)
        l->setEnabled(false);
    globalne().WybraneCzytniki = zaznaczenie(l, nullptr);
    // The list is enabled again afterwards, even if it was disabled before.
    if (l)
        l->setEnabled(true);
}

} // namespace admin
