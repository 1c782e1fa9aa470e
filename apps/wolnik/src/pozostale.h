#pragma once
// The editor's small modules: list cells of lstDniWolne, the date text, keys.
#include <QString>
#include <Qt>
#include <cstdint>

class QKeyEvent;
class QTreeWidget;

namespace wolnik {

// Column 1 (or a row below 1): inserts a row at position `row` (from 1;
// rows + 1 appends) with the trimmed text; column c >= 2: sets that column of
// row `row` to the trimmed text.
void WpiszDoListy(QTreeWidget* lista, int column, int row, const QString& text);
QString CzytajZListy(QTreeWidget* lista, int column, int row);

// "DD-MM-YYYY" of a MinuteTime (as the base library splits it).
QString MinutyNaDate(int32_t minuty);

// The key of a key event as Qt names it.
Qt::Key klawisz(const QKeyEvent* event);
// Return or the keypad's Enter.
bool enter(Qt::Key key);

} // namespace wolnik
