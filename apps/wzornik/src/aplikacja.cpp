/*
 * Gives the Qt application its name and loads the Qt translation into it.
 */
#include "aplikacja.h"

#include "tlumaczenia/tlumaczenia.h"

#include <QApplication>

namespace wzornik {

void PrzygotujAplikacje(QApplication& app)
{
    app.setApplicationName("Edytor raportów");
    tlumaczenia::ZaladujTlumaczenieQt(app);
}

} // namespace wzornik
