#pragma once
// The employee list's load from DANE/PERSONEL.

namespace duvuvedu {

class frmListaPracownikow;

// Marks in ZdublowaneKarty every card that is the extension of more than
// one file of DANE/PERSONEL.
void ZnajdzPowtorzoneNumery();

// Fills the visible list from the employee files. `ok` false: the files
// stayed locked. Returns false when it ended the program.
bool WypelnienieListy(frmListaPracownikow& okno, bool& ok);

} // namespace duvuvedu
