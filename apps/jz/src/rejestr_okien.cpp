/*
 * Keeps one window registry for the run; resetGlobalne unloads its windows before renewing the
 * values.
 */
#include "rejestr_okien.h"

namespace jz {

seams::WindowRegistry& oknaProgramu()
{
    static seams::WindowRegistry okna;
    return okna;
}

void resetGlobalne()
{
    oknaProgramu().unloadAll();
    noweWartosci();
}

} // namespace jz
