/*
 * Names the application JZ and loads the Qt translation into it.
 */
#include "aplikacja.h"

#include "tlumaczenia/tlumaczenia.h"

#include <QApplication>

namespace jz {

void PrzygotujAplikacje(QApplication& app)
{
    app.setApplicationName("JZ");
    tlumaczenia::ZaladujTlumaczenieQt(app);
}

} // namespace jz
