/*
 * Colours list rows by code and handles the keys shared by the check-box lists. kolorKodu maps
 * codes 1..4 to fixed colours and anything else to black. KolorWiersza finds the list by its
 * selector through the shared list helpers and recolours one row's first cell.
 */
#include "listy_jz.h"

#include "listy/listy.h"
#include "zdarzenia.h"

namespace jz {

QColor kolorKodu(int kod)
{
    switch (kod) {
    case 1: return QColor(204, 204, 204);
    case 2: return QColor(30, 170, 30);
    case 3: return QColor(170, 30, 30);
    case 4: return QColor(153, 1, 1);
    default: return QColor(0, 0, 0);
    }
}

void KolorWiersza(int16_t column, int16_t row, int kod, uint8_t selector)
{
    if (column < 1 && row < 1)
        return;
    QTreeWidget* lista = listy::lista(selector);
    // Only column 1 is coloured, and rows count from 1, so row 3 is the item at index 2. A missing
    // list or a row past the end does nothing.
    if (!lista || column != 1 || row < 1 || row > lista->topLevelItemCount())
        return;
    QTreeWidgetItem* item = lista->topLevelItem(row - 1);
    item->setForeground(0, kolorKodu(kod));
    QFont f = item->font(0);
    f.setBold(false);
    item->setFont(0, f);
}

bool KlawiszListy(QTreeWidget* lista, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Insert) {
        QTreeWidgetItem* biezacy = lista->currentItem();
        if (!biezacy)
            return true;
        biezacy->setCheckState(0, biezacy->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        biezacy->setSelected(false);
        lista->setFocus();
        const int i = lista->indexOfTopLevelItem(biezacy);
        // Past the last row the highlight is cleared instead. The key counts as handled either
        // way, as it does when no row is current.
        if (i + 1 < lista->topLevelItemCount()) {
            QTreeWidgetItem* nastepny = lista->topLevelItem(i + 1);
            lista->setCurrentItem(nastepny);
            nastepny->setSelected(true);
        } else {
            lista->clearSelection();
        }
        return true;
    }
    if (key == Qt::Key_Asterisk && modifiers.testFlag(Qt::KeypadModifier)) {
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lista->topLevelItem(i);
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        return true;
    }
    return false;
}

} // namespace jz
