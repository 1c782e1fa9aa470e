#include "lista.h"

#include "globalne.h"

#include <vector>

namespace admin {
namespace {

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
