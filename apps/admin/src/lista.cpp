#include "lista.h"

#include "globalne.h"
#include "seams/seams.h"
#include "tekst.h"

#include <map>

namespace admin {
namespace {

std::map<uint8_t, DostawcaListy>& dostawcy()
{
    static std::map<uint8_t, DostawcaListy> m;
    return m;
}

QTreeWidgetItem* wiersz(QTreeWidget* l, int16_t row)
{
    return l && row >= 1 ? l->topLevelItem(row - 1) : nullptr;
}

std::vector<bool> zaznaczenie(QTreeWidget* l, int32_t* count)
{
    const int rows = l ? l->topLevelItemCount() : 0;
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

void ZarejestrujListe(uint8_t selector, DostawcaListy dostawca)
{
    dostawcy()[selector] = std::move(dostawca);
}

QTreeWidget* lista(uint8_t selector)
{
    auto it = dostawcy().find(selector);
    return it == dostawcy().end() || !it->second ? nullptr : it->second();
}

void WpiszDoListy(int16_t column, int16_t row, const QString& text, uint8_t selector)
{
    QTreeWidget* l = lista(selector);
    if (!l)
        return;
    if (column >= 2 && row >= 1) {
        if (QTreeWidgetItem* item = wiersz(l, row))
            item->setText(column - 1, przytnij(text));
        return;
    }
    auto* item = new QTreeWidgetItem();
    item->setText(0, przytnij(text));
    const int at = std::clamp<int>(row - 1, 0, l->topLevelItemCount());
    l->insertTopLevelItem(at, item);
}

QString CzytajZListy(int16_t column, int16_t row, uint8_t selector)
{
    QTreeWidgetItem* item = wiersz(lista(selector), row);
    if (!item)
        return {};
    return item->text(column >= 2 ? column - 1 : 0);
}

void PogrubWiersz(int16_t column, int16_t row, bool bold, uint8_t selector)
{
    if (column < 1 && row < 1)
        return;
    QTreeWidgetItem* item = wiersz(lista(selector), row);
    if (!item)
        return;
    const int c = column >= 2 ? column - 1 : 0;
    QFont f = item->font(c);
    f.setBold(bold);
    item->setFont(c, f);
    seams::pump();
}

int32_t ZaznaczonePozycje(uint8_t selector)
{
    int32_t count = 0;
    globalne().WybraniPracownicy = zaznaczenie(lista(selector), &count);
    return count;
}

void ZaznaczoneCzytniki()
{
    QTreeWidget* l = lista(2);
    if (l)
        l->setEnabled(false);
    globalne().WybraneCzytniki = zaznaczenie(l, nullptr);
    if (l)
        l->setEnabled(true);
}

} // namespace admin
