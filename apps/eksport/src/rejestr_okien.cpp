/*
 * Holds the program's single window registry and a reset that empties it.
 */
#include "rejestr_okien.h"

namespace eksport {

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

} // namespace eksport
