/*
 * Keeps one GrafikonGlobals for the run in a function-local static and derives the data and plan
 * folder paths from a context.
 */
#include "globalne.h"

namespace grafikon {

namespace {
GrafikonGlobals& instancja()
{
    static GrafikonGlobals g;
    return g;
}
} // namespace

GrafikonGlobals& globalne() { return instancja(); }

// Assigns fresh defaults in place, so references to the instance held elsewhere stay valid.
void resetGlobalne() { instancja() = GrafikonGlobals{}; }

QString katalogDanych(const powloka::Kontekst& k) { return k.SciezkaDanych + "/" + k.KatalogDanych; }

QString katalogPlanow(const powloka::Kontekst& k) { return katalogDanych(k) + "/PLANY/"; }

} // namespace grafikon
