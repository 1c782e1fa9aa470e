/*
 * Gives the application its name and loads Qt's translated texts before any window is made.
 */
#include "aplikacja.h"

#include "tlumaczenia/tlumaczenia.h"

#include <QApplication>

namespace admin {

void PrzygotujAplikacje(QApplication& app)
{
    app.setApplicationName("Administrator");
    tlumaczenia::ZaladujTlumaczenieQt(app);
}

} // namespace admin
