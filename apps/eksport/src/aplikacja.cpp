/*
 * Names the Qt application and loads its Qt translation.
 */
#include "aplikacja.h"

#include "tlumaczenia/tlumaczenia.h"

#include <QApplication>

namespace eksport {

void PrzygotujAplikacje(QApplication& app)
{
    app.setApplicationName("Vororiv");
    tlumaczenia::ZaladujTlumaczenieQt(app);
}

} // namespace eksport
