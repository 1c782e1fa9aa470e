#pragma once
// The administrator program's windows loaded without being shown, kept
// apart from its values so that the code that draws nothing never reaches
// a window.
#include "globalne.h"
#include "seams/seams.h"

namespace admin {

seams::WindowRegistry& oknaProgramu();

// A closing window goes: out of the window registry when it is the
// registry's instance, otherwise (a window made on its own) deleted later.
template <class Okno>
void zwolnijOkno(Okno* okno)
{
    seams::WindowRegistry& okna = oknaProgramu();
    if (okna.isLoaded<Okno>() && &okna.get<Okno>() == okno)
        okna.unload<Okno>();
    else
        okno->deleteLater();
}

// Fresh values and no window loaded (tests).
void resetGlobalne();

} // namespace admin
