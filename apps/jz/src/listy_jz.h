#pragma once
// The program's own list routines beside the shared list helpers: the row
// colour and the keys of its check-box lists.
#include <QColor>
#include <QTreeWidget>
#include <cstdint>

namespace jz {

// The colour of a row colour code 0..4 (black for any other).
QColor kolorKodu(int kod);

// The text colour of the first cell of row `row` (from 1) of the list, bold off.
void KolorWiersza(int16_t column, int16_t row, int kod, uint8_t selector);

// The keys of a check-box list. Insert: the current row's tick reversed, its
// highlight gone, the list focused and the next row highlighted (none after
// the last). Keypad multiply: every tick reversed. False for every other key,
// which does nothing here.
bool KlawiszListy(QTreeWidget* lista, Qt::Key key, Qt::KeyboardModifiers modifiers);

} // namespace jz
