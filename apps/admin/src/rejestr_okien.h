#pragma once
// What the program adds to its registry of windows loaded without being
// shown (seams::programWindows()).
#include "globalne.h"
#include "seams/seams.h"

namespace admin {

// A closing window goes: out of the window registry when it is the
// registry's instance, otherwise (a window made on its own) deleted later.
template <class Okno>
void zwolnijOkno(Okno* okno)
{
    seams::WindowRegistry& okna = seams::programWindows();
    if (okna.isLoaded<Okno>() && &okna.get<Okno>() == okno)
        okna.unload<Okno>();
    else
        okno->deleteLater();
}

// Fresh values and no window loaded (tests).
inline void resetGlobalne()
{
    seams::programWindows().unloadAll();
    noweWartosci();
}

} // namespace admin
