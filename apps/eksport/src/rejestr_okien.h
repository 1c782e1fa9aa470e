#pragma once
// The export program's windows loaded without being shown, kept apart from its
// values so that the code that draws nothing never reaches a window.
#include "globalne.h"
#include "seams/seams.h"

namespace eksport {

seams::WindowRegistry& oknaProgramu();

// Fresh values and no window loaded (tests).
void resetGlobalne();

} // namespace eksport
