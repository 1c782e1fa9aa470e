#pragma once
// What the program adds to its registry of windows loaded without being
// shown (seams::programWindows()).
#include "globalne.h"
#include "seams/seams.h"

namespace eksport {

// Fresh values and no window loaded (tests).
inline void resetGlobalne()
{
    seams::programWindows().unloadAll();
    noweWartosci();
}

} // namespace eksport
