/*
 * Keeps one program-wide set of editor values, created on first use.
 */
#include "globalne.h"

namespace wzornik {

WzornikGlobals::WzornikGlobals() { TytulProgramu = QStringLiteral("Edytor raportów"); }

WzornikGlobals& globalne()
{
    static WzornikGlobals g;
    return g;
}

} // namespace wzornik
