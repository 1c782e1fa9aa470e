/*
 * Lays out the page frame of printer printouts: the footer, the page-full test, and two passes.
 * The first pass counts pages on a counting surface, and the second prints with the real total.
 * DrukujNaDrukarce tests the printer, then resets the shared RamkaStron before each pass, so both
 * passes start from the same counter and footer state. DrukujStronyListy drives a list printout
 * through the caller's callbacks. It reads that state to decide page breaks and whether the last
 * page still needs its footer.
 */
#include "wydruk/ramka.h"

#include "platform/clock.h"
#include "seams/seams.h"
#include "wydruk/powierzchnie.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace wydruk {

QString DataWydruku()
{
    const platform::LocalDateTime t = platform::localNow();
    return QString("%1-%2-%3")
        .arg(t.day, 2, 10, QChar('0'))
        .arg(t.month, 2, 10, QChar('0'))
        .arg(t.year, 4, 10, QChar('0'));
}

QString NotkaWydruku(const QString& program)
{
    return QString("Wydruk programu %1 - system RCP firmy Morvela").arg(program);
}

int LiniiNaStronie(const DrukarzDrukarki& d)
{
    // Both measures are in printer line units; a page of 66.5 lines with a line height of 1.0
    // gives 66.
    return static_cast<int>(std::floor(d.wysokoscStrony() / d.wysokoscLinii()));
}

bool StronaPelna(const DrukarzDrukarki& d, const RamkaStron& r, int zapas)
{
    // A page of 66.5 lines with zapas 3 gives 63.5, so the page is full once the counter reaches
    // 64.
    return d.wysokoscStrony() / d.wysokoscLinii() - zapas < r.licznik;
}

void DrukujStopke(DrukarzDrukarki& d, RamkaStron& r, int granica)
{
    int licznik = r.licznik;
    // A do-while, so at least one empty line separates the footer from the rows. With licznik 60
    // and granica 62 it writes three lines and ends at 63.
    do {
        ++licznik;
        d.linia();
    } while (licznik <= granica);
    r.licznik = licznik;
    d.pisz("Wydrukowano : " + r.data);
    // Half the page width in spaces, less 6, puts the page-number text near the middle. abs keeps
    // a narrow page from giving a negative column.
    const int srodek = static_cast<int>(d.szerokoscStrony() / d.szerokoscSpacji() / 2) - 6;
    d.tab(std::abs(srodek));
    d.linia(QString("Strona %1 z %2").arg(d.numerStrony()).arg(r.wszystkich));
    d.linia(r.notka);
    r.stopka = true;
}

void NowaStronaRamki(DrukarzDrukarki& d, RamkaStron& r)
{
    d.nowaStrona();
    r.licznik = 1;
    r.stopka = false;
}

bool DrukujZLiczeniemStron(DrukarzDrukarki& d,
                           const std::function<bool(DrukarzDrukarki&, int wszystkich)>& tresc)
{
    // The counting pass draws through a wrapper of the same surface with copied measures, so its
    // page breaks match the real pass. Its page count becomes the second pass's total.
    PowierzchniaLiczaca liczaca(d.powierzchnia());
    DrukarzDrukarki proba(liczaca);
    proba.kopiujMiary(d);
    bool ok = tresc(proba, 0);
    if (ok)
        ok = tresc(d, liczaca.numerStrony());
    d.powierzchnia().zakoncz();
    return ok;
}

void PokazBladDrukarki(const QString& tytul)
{
    seams::messageBox("Błąd drukarki. Wydruk anulowany.\rSprawdź czy urządzenie jest poprawnie "
                      "skonfigurowane.",
                      seams::Buttons::Ok, seams::Icon::Critical, tytul);
}

bool DrukujNaDrukarce(const QString& drukarka, const QString& czcionka, const QString& tytul, RamkaStron& ramka,
                      const std::function<bool(DrukarzDrukarki&)>& tresc)
{
    std::unique_ptr<Powierzchnia> p = PowierzchniaDlaDrukarki(drukarka, czcionka);
    DrukarzDrukarki d(*p);
    if (!d.TestDrukarki()) {
        PokazBladDrukarki(tytul);
        return false;
    }
    return DrukujZLiczeniemStron(d, [&](DrukarzDrukarki& dd, int wszystkich) {
        // The reset is needed because the first pass leaves the counter and footer flag at their
        // end-of-printout values.
        ramka = RamkaStron{1, wszystkich, false, ramka.data, ramka.notka};
        return tresc(dd);
    });
}

bool DrukujStronyListy(const DrukarzDrukarki* dp, const RamkaStron& ramka, int wierszy, int zapas,
                       const StronyListy& s)
{
    for (int i = 1; i <= wierszy; ++i) {
        // A row left out skips both the after-row call and the page-full check.
        if (!s.wiersz(i))
            continue;
        if (s.poWierszu)
            s.poWierszu(i);
        // The callbacks advance the counter, not this loop. A full page after the last row gets
        // its footer but no new page, so the check after the loop sees the footer and adds none.
        if (dp && StronaPelna(*dp, ramka, zapas)) {
            s.stopka();
            if (i < wierszy)
                s.nowaStrona();
        }
        // Checked after every printed row, so a failed write stops before the next row and skips
        // the closing block and the final footer.
        if (s.blad())
            return false;
    }
    s.zakonczenie();
    if (dp && !ramka.stopka)
        s.stopka();
    return !s.blad();
}

} // namespace wydruk
