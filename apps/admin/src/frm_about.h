#pragma once
// The about box is shared by every program.
#include "okna/frm_about.h"

namespace admin {

using okna::frmAbout;
using okna::tekstWersjiBiblioteki;
using okna::tekstWersjiProgramu;

// The administrator program's own version.
inline constexpr okna::WersjaProgramu kWersjaProgramu{2, 0, 0};

} // namespace admin
