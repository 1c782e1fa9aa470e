/*
 * Reads and writes the main list by row and column counted from 1, where column 1 is the first
 * column; also small key and date helpers.
 */
#include "pozostale.h"

#include "textcode/minuty.h"
#include "textcode/qtext.h"

#include <QKeyEvent>
#include <QTreeWidget>
#include <algorithm>

namespace wolnik {

void WpiszDoListy(QTreeWidget* lista, int column, int row, const QString& text)
{
    const QString t = textcode::trimSpaces(text);
    // Column 1, or a row below 1, inserts a new row at row - 1, clamped to the list: row 0 goes
    // first, and a row past the end goes last.
    if (column <= 1 || row < 1) {
        const int at = std::clamp(row - 1, 0, lista->topLevelItemCount());
        auto* item = new QTreeWidgetItem(QStringList{t});
        item->setTextAlignment(2, Qt::AlignHCenter);
        lista->insertTopLevelItem(at, item);
        return;
    }
    if (QTreeWidgetItem* item = lista->topLevelItem(row - 1))
        item->setText(column - 1, t);
}

QString CzytajZListy(QTreeWidget* lista, int column, int row)
{
    QTreeWidgetItem* item = lista->topLevelItem(std::max(row, 1) - 1);
    if (!item)
        return {};
    return item->text(column <= 1 || row < 1 ? 0 : column - 1);
}

QString MinutyNaDate(int32_t minuty) { return textcode::minutyNaDate(minuty); }

Qt::Key klawisz(const QKeyEvent* event) { return static_cast<Qt::Key>(event->key()); }

bool enter(Qt::Key key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace wolnik
