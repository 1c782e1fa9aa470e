#pragma once
// Number fields that take digits only: every key press goes through the
// reader store's key filter (Enter, the digits, Backspace and Tab pass).
class QLineEdit;

namespace admin {

void FiltrujCyfryWPolu(QLineEdit* pole);

} // namespace admin
