/*
 * Names the application and has the translation module load its Qt translation.
 */
#include "aplikacja.h"

#include "tlumaczenia/tlumaczenia.h"

#include <QApplication>

namespace wolnik {

void PrzygotujAplikacje(QApplication& app)
{
    app.setApplicationName("Edytor dni wolnych");
    tlumaczenia::ZaladujTlumaczenieQt(app);
}

} // namespace wolnik
