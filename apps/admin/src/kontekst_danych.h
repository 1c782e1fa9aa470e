#pragma once
// The data context every window hands to the shared data helpers, built from
// the program's settings, so that each of them sees the same data root, title
// and file-error reporter.
#include "admindata/kontekst.h"

namespace admin {

// The administrator program's data context (data root, title, file errors).
admindata::Kontekst kontekstDanych();

} // namespace admin
