/*
 * Loads qtbase_pl from Qt's translations path into a translator parented to the application, and
 * deletes it again if loading fails.
 */
#include "tlumaczenia/tlumaczenia.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tlumaczenia {

bool ZaladujTlumaczenieQt(QCoreApplication& app)
{
    auto* qt = new QTranslator(&app);
    if (!qt->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    app.installTranslator(qt);
    return true;
}

} // namespace tlumaczenia
