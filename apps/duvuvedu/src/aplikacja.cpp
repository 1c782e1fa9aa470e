/*
 * Names the application and loads its Qt translation.
 */
#include "aplikacja.h"

#include "tlumaczenia/tlumaczenia.h"

#include <QApplication>

namespace duvuvedu {

void PrzygotujAplikacje(QApplication& app)
{
    app.setApplicationName("Duvuvedu");
    tlumaczenia::ZaladujTlumaczenieQt(app);
}

} // namespace duvuvedu
