/*
 * Loads the days-off file into globalne().DniWolne. Each date is then reshaped into a
 * day-and-month key in the year 2000 plus a year offset, which is the form the month calendar
 * matches. RozdzielDaty runs once after each successful read. A second pass over the same list
 * would set every rok to 0.
 */
#include "dni_wolne.h"

#include "czas.h"
#include "globalne.h"

#include <dniwolne/dniwolne.h>
#include <files/files.h>
#include <seams/seams_core.h>

namespace grafikon {

void WczytajDniWolne()
{
    GrafikonGlobals& g = globalne();
    g.DniWolneWczytane = false;
    if (!files::PlikIstnieje(dniwolne::SciezkaPliku(katalogDanych(g).toStdString())))
        return;
    if (CzytajPlikDniWolnych())
        RozdzielDaty();
}

bool CzytajPlikDniWolnych()
{
    GrafikonGlobals& g = globalne();
    const dniwolne::Odczyt odczyt =
        dniwolne::CzytajDniWolne(g.TytulProgramu, katalogDanych(g).toStdString(), g.reporterBledu());
    switch (odczyt.wynik) {
    case dniwolne::WynikOdczytu::Odmowa:
        seams::endProgram(1);
        return false;
    case dniwolne::WynikOdczytu::BrakPliku:
    case dniwolne::WynikOdczytu::BladOtwarcia:
        return false;
    case dniwolne::WynikOdczytu::Odczytano:
        break;
    }
    g.DniWolne.clear();
    for (const dniwolne::DzienWolny& d : odczyt.dni) {
        DzienWolnyPlanu w;
        w.data = d.data;
        w.cykl = d.cykl;
        w.opis = dniwolne::Opis(d);
        g.DniWolne.push_back(w);
    }
    g.DniWolneWczytane = true;
    return true;
}

void RozdzielDaty()
{
    GrafikonGlobals& g = globalne();
    for (DzienWolnyPlanu& d : g.DniWolne) {
        const QDate data = dataDnia(d.data / 1440);
        d.rok = data.year() - 2000;
        // For 3 May 2023, rok becomes 23 and data becomes the minutes of 3 May 2000. Since 2000 is
        // a leap year, 29 February of any year still finds its day.
        d.data = dzienDaty(QDate(2000, data.month(), data.day())) * 1440;
    }
}

} // namespace grafikon
