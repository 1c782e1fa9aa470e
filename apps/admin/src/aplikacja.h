#pragma once
class QApplication;

namespace admin {

// What the administrator program sets on its application object before any window: its
// name, and Qt's own texts (standard buttons, file dialogs, the calendar)
// in Polish.
void PrzygotujAplikacje(QApplication& app);

} // namespace admin
