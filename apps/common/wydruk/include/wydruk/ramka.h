#pragma once
// The page frame of the printouts on a printer: the page footer with the
// print date and "Strona N z M", where M is the real number of pages: the
// printout is first laid out without output to count them.
#include "wydruk/drukarz.h"

#include <QString>
#include <functional>

namespace wydruk {

// The print state every printer page shares.
struct RamkaStron {
    int licznik = 1;      // lines on the current page, as the printouts count them
    int wszystkich = 0;   // pages of the printout (0 while they are counted)
    bool stopka = false;  // the current page has its footer
    QString data;         // print date "dd-MM-yyyy"
    QString notka;        // the notice line at the end of every footer
};

// Today's date from the system clock as "dd-MM-yyyy".
QString DataWydruku();
// The notice line of the printouts of one program.
QString NotkaWydruku(const QString& program);

// Lines of the page for this printer: the integer part of page height over
// line height.
int LiniiNaStronie(const DrukarzDrukarki& d);
// True when the page is full: page height / line height − zapas < counter.
bool StronaPelna(const DrukarzDrukarki& d, const RamkaStron& r, int zapas);

// The footer: empty lines until the counter passes `granica` (at least one),
// "Wydrukowano : " and the date, at the middle "Strona N z M", the notice
// line. The footer's own lines are not counted.
void DrukujStopke(DrukarzDrukarki& d, RamkaStron& r, int granica);
// Starts a new page: the counter back to 1, no footer yet.
void NowaStronaRamki(DrukarzDrukarki& d, RamkaStron& r);

// Runs `tresc` twice on a printer that passed its test: first on a surface
// that only counts pages (wszystkich 0), then on the printer with the count;
// ends the document. False when a pass answered false (the document is ended
// all the same).
bool DrukujZLiczeniemStron(DrukarzDrukarki& d,
                           const std::function<bool(DrukarzDrukarki&, int wszystkich)>& tresc);

// "Błąd drukarki. Wydruk anulowany." with the critical icon.
void PokazBladDrukarki(const QString& tytul);

// A printout on the system printer `drukarka`: its test first (a failed
// test shows the printer-error box under `tytul` and prints nothing), then
// `tresc` laid out twice as DrukujZLiczeniemStron does, `ramka` restarted
// for each pass with the page count (its date and notice kept).
bool DrukujNaDrukarce(const QString& drukarka, const QString& czcionka, const QString& tytul, RamkaStron& ramka,
                      const std::function<bool(DrukarzDrukarki&)>& tresc);

// The pages of a list printout, with the page's head already printed.
struct StronyListy {
    // Prints row i; false when the row is left out of the printout.
    std::function<bool(int i)> wiersz;
    // After each printed row (may be empty).
    std::function<void(int i)> poWierszu;
    std::function<void()> stopka;
    std::function<void()> nowaStrona;  // the next page and its head
    std::function<void()> zakonczenie;
    std::function<bool()> blad;        // a write of the text channel failed
};
// Rows 1..wierszy; on a printer (`dp` not null) a full page (less `zapas`
// lines) gets its footer and, before more rows, a new page. Stops at the
// first failed write. Then the closing block, and the last page's footer
// unless it has one: every page gets exactly one. False on a failed write.
bool DrukujStronyListy(const DrukarzDrukarki* dp, const RamkaStron& ramka, int wierszy, int zapas,
                       const StronyListy& s);

} // namespace wydruk
