/*
 * Names the application after the program's title and loads the Qt translation into it.
 */
#include "aplikacja.h"

#include "globalne.h"
#include "tlumaczenia/tlumaczenia.h"

#include <QApplication>

namespace grafikon {

void PrzygotujAplikacje(QApplication& app)
{
    app.setApplicationName(globalne().TytulProgramu);
    tlumaczenia::ZaladujTlumaczenieQt(app);
}

} // namespace grafikon
