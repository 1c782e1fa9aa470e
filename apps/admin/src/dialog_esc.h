#pragma once
// The entry dialogs' base is shared by every program.
#include "okna/dialog_esc.h"

namespace admin {

using okna::DialogEscPoZwolnieniu;

} // namespace admin
