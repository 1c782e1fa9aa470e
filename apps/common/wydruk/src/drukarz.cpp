/*
 * Implements the two printers that printout routines write through. The text printer sends CP1250
 * bytes, optionally recoded into a port's letter table, to an output channel and tracks a 1-based
 * column. The page printer draws on a surface and tracks x in character cells and y in lines. Both
 * offer tab, spacje, pisz and koniecLinii, so one routine can drive either. The page printer takes
 * its line height and space width from TestDrukarki, or from another printer through kopiujMiary.
 */
#include "wydruk/drukarz.h"

#include "libbind/libbind.h"
#include "platform/cp1250.h"

namespace wydruk {

std::string Przekoduj(const QString& tekst, uint8_t tabela)
{
    // The text is converted to CP1250 first. A non-zero table then has the library's
    // ZGRB_WinToOgonki rewrite those bytes in place, when the library provides it; otherwise the
    // CP1250 bytes are returned unchanged.
    std::string bajty = platform::utf8ToCp1250(tekst.toStdString());
    if (tabela != 0 && !bajty.empty()) {
        if (auto f = libbind::velbase().ZGRB_WinToOgonki)
            f(bajty.data(), tabela);
    }
    return bajty;
}

void DrukarzTekstowy::zapisz(std::string_view bajty) { ujscie_.zapisz(bajty); }

// Columns are 1-based, since koniecLinii resets to 1. tab(10) at column 4 writes 6 spaces. At
// column 12 it first ends the line and then writes 9 spaces.
void DrukarzTekstowy::tab(int n)
{
    if (kolumna_ > n)
        koniecLinii();
    if (kolumna_ < n)
        spacje(n - kolumna_);
}

void DrukarzTekstowy::spacje(int n)
{
    if (n <= 0)
        return;
    zapisz(std::string(static_cast<size_t>(n), ' '));
    kolumna_ += n;
}

void DrukarzTekstowy::pisz(const QString& tekst, bool przekoduj)
{
    std::string bajty = Przekoduj(tekst, przekoduj ? tabela_ : 0);
    zapisz(bajty);
    // The column advances by the encoded byte count.
    kolumna_ += static_cast<int>(bajty.size());
}

void DrukarzTekstowy::koniecLinii()
{
    zapisz("\r\n");
    kolumna_ = 1;
}

void DrukarzTekstowy::surowe(std::string_view bajty) { zapisz(bajty); }

void DrukarzDrukarki::tab(int n)
{
    // x_ counts character cells from 0, so column n sits at n-1 average widths. The 1e-9 margin
    // keeps a position already at the target from forcing a new line.
    const double cel = (n - 1) * p_.sredniaSzerokoscZnaku();
    if (x_ > cel + 1e-9)
        koniecLinii();
    x_ = cel;
}

void DrukarzDrukarki::spacje(int n)
{
    if (n > 0)
        x_ += n * szerokoscSpacji_;
}

void DrukarzDrukarki::pisz(const QString& tekst, bool)
{
    if (tekst.isEmpty())
        return;
    p_.rysuj(x_, y_, tekst);
    x_ += p_.szerokoscTekstu(tekst);
}

void DrukarzDrukarki::koniecLinii()
{
    y_ += p_.wysokoscTekstu();
    x_ = 0;
}

void DrukarzDrukarki::nowaStrona()
{
    p_.nowaStrona();
    x_ = 0;
    y_ = 0;
}

// Opens the surface, then measures one line's height by running koniecLinii from y 0, and measures
// the width of a space. A zero or negative measure ends the surface and fails like a failed start,
// so the layout that divides by these measures never gets zero.
bool DrukarzDrukarki::TestDrukarki()
{
    if (!p_.rozpocznij()) {
        p_.zakoncz();
        return false;
    }
    x_ = 0;
    y_ = 0;
    koniecLinii();
    wysokoscLinii_ = y_;
    x_ = 0;
    y_ = 0;
    szerokoscSpacji_ = p_.szerokoscTekstu(" ");
    x_ = 0;
    if (wysokoscLinii_ <= 0 || szerokoscSpacji_ <= 0) {
        p_.zakoncz();
        return false;
    }
    return true;
}

// Lets a second printer on another surface, such as the page-counting pass, lay out with the same
// measures without running its own test.
void DrukarzDrukarki::kopiujMiary(const DrukarzDrukarki& wzor)
{
    wysokoscLinii_ = wzor.wysokoscLinii_;
    szerokoscSpacji_ = wzor.szerokoscSpacji_;
    x_ = wzor.x_;
    y_ = wzor.y_;
}

} // namespace wydruk
