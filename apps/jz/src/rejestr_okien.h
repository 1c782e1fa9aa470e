#pragma once
// The access-control report program's windows loaded without being shown, kept apart from its
// values so that the code that draws nothing never reaches a window.
#include "globalne.h"
#include "seams/seams.h"

namespace jz {

seams::WindowRegistry& oknaProgramu();

// Fresh values and no window loaded (tests).
void resetGlobalne();

} // namespace jz
