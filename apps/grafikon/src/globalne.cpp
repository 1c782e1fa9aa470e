#include "globalne.h"

#include <platform/cp1250.h>

namespace grafikon {

namespace {
GrafikonGlobals& instancja()
{
    static GrafikonGlobals g;
    return g;
}
} // namespace

GrafikonGlobals& globalne() { return instancja(); }

void resetGlobalne() { instancja() = GrafikonGlobals{}; }

QString katalogDanych()
{
    const GrafikonGlobals& g = globalne();
    return g.SciezkaDanych + "/" + g.KatalogDanych;
}

QString katalogPlanow() { return katalogDanych() + "/PLANY/"; }

std::string doBiblioteki(const QString& tekst)
{
    return platform::utf8ToCp1250(tekst.toStdString());
}

} // namespace grafikon
