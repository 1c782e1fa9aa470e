/*
 * Turns one exported event into the passage list's eight cells and a colour code. It uses the
 * shared minute-stamp helpers, and the employee and reader tables for the names.
 */
#include "zdarzenia.h"

#include "textcode/minuty.h"
#include "textcode/qtext.h"

namespace jz {

QString MinutyNaDate(int32_t minuta) { return textcode::minutyNaDate(minuta); }

QString MinutyNaCzas(int32_t minuty) { return textcode::minutyNaCzas(minuty); }

QString DzienTygodnia(int32_t minuta)
{
    static const char* const kDni[7] = {"So", "Wt", "Pt", "Pn", "Cz", "N ", "Śr"};
    const int64_t poczatek = textcode::polnocStempla(minuta);
    // Day d starts at minute 1440·d, and 1440 mod 7 is 5, so the index is 5·d mod 7. Day 0 gives
    // "So", day 1 "N " and day 2 "Pn". The double modulo keeps negative stamps within 0..6.
    return QString::fromUtf8(kDni[((poczatek % 7) + 7) % 7]);
}

WierszRaportu zbudujWiersz(const eksport_zdarzen::Zdarzenie& r, const admindata::EmployeeTable& pracownicy,
                           const admindata::ReaderTable& czytniki)
{
    auto przytnij = [](const QString& t) { return t.trimmed(); };
    WierszRaportu w;
    const QString dzien = DzienTygodnia(r.minuta);
    w.kolumny[0] = przytnij(MinutyNaDate(r.minuta) + " " + dzien);
    const QChar litera = dzien.at(0).toUpper();
    // "N " gets code 3 and "So" gets code 2. "Śr" starts with Ś, not S, so it stays 0.
    w.kolor = litera == 'N' ? 3 : litera == 'S' ? 2 : 0;
    w.kolumny[1] = textcode::zeroPadded(r.czytnik, 3);
    if (r.czytnik < czytniki.size() && czytniki[r.czytnik].present)
        w.kolumny[2] = przytnij(czytniki[r.czytnik].nazwa);
    const auto wDniu = static_cast<int32_t>(r.minuta - textcode::polnocStempla(r.minuta));
    const QString czas = MinutyNaCzas(wDniu);
    if (r.typ == 0)
        w.kolumny[3] = czas;
    else if (r.typ == 1)
        w.kolumny[4] = czas;
    else if (r.typ == 2)
        w.kolumny[4] = czas + "Sł.";
    w.kolumny[5] = textcode::zeroPadded(r.karta, 3);
    if (r.karta < pracownicy.size() && pracownicy[r.karta].present) {
        w.kolumny[6] = przytnij(pracownicy[r.karta].nazwisko);
        w.kolumny[7] = przytnij(pracownicy[r.karta].imie);
    }
    return w;
}

} // namespace jz
