#pragma once
// The employee list's load from DANE/PERSONEL.
#include <functional>

namespace duvuvedu {

class frmListaPracownikow;

// Marks in ZdublowaneKarty every card that is the extension of more than
// one file of DANE/PERSONEL.
void ZnajdzPowtorzoneNumery();

// The start window shown while the list loads (its progress bar 0..100).
struct OknoPoczatkowe {
    std::function<void()> pokaz;
    std::function<void(int)> postep;
    std::function<void()> ukryj;
};
// Replaces the start window (tests); an empty one restores the program's own.
void ustawOknoPoczatkowe(OknoPoczatkowe okno);

// Fills the visible list from the employee files. `ok` false: the files
// stayed locked. Returns false when it ended the program.
bool WypelnienieListy(frmListaPracownikow& okno, bool& ok);

} // namespace duvuvedu
