#pragma once
// The passage-list printout and the port window bound to the main window and
// the program's values.
namespace wydruk {
class frmWyborDrukarki;
}

namespace jz {

class frmRoot;

// The port window, loaded hidden for the run: the first call loads it,
// binds it to the program's port values and selects the options they hold
// (so the settings read from JZ.INI must be in place by then).
wydruk::frmWyborDrukarki& OknoPortu();

// Fills the main window's print hook with a printout of its passage list.
void PodlaczWydruk(frmRoot& okno);

} // namespace jz
