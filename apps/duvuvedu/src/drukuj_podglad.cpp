/*
 * Prints the event editor's rows as a list. DrukujZdarzenia keeps a pointer to the caller's
 * source, builds a fresh page frame and channel settings from the program globals, and hands Tresc
 * to DrukujNaWybranym. Tresc prints the header and column titles, then DrukujStronyListy calls
 * back for each row, each footer, each new page and the closing block. ramka_.licznik counts the
 * lines on the page, and the blank-line, footer and closing steps branch on dp_.
 */
#include "drukuj_podglad.h"

#include "globalne.h"
#include "seams/drukowanie.h"
#include "wydruk/frm_wybor_drukarki.h"
#include "wydruk/powierzchnie.h"
#include "wydruk/sesja.h"

#include <QComboBox>
#include <memory>

namespace duvuvedu {

DrukujPodglad& drukujPodglad()
{
    // One printout object for the whole program, built on the first call.
    static DrukujPodglad d;
    return d;
}

void DrukujPodglad::DrukujZdarzenia(const ZrodloZdarzen& zrodlo)
{
    Globalne& gl = g();
    // Tresc and the steps it starts read the source through this pointer.
    z_ = &zrodlo;
    ramka_ = wydruk::NowaRamka(gl.TytulProgramu);
    Kanaly k;
    k.cbo = zrodlo.cboDrukarka;
    k.ustawKanal = [&gl](uint8_t kanal) { gl.RodzajWydruku = kanal; };
    k.czcionka = gl.ust.czcionka;
    k.tytul = gl.TytulProgramu;
    // The port is asked every time: nothing is remembered between event printouts.
    k.oknoPortu = oknoPortu;
    k.nazwaPortu = [&gl] { return gl.NazwaPortu; };
    k.zapis = wydruk::ZapisRaportu(gl.SciezkaDanych);
    k.tabela = [&gl] { return gl.StandardOgonkow; };
    // The module's own error box when one is set, otherwise the program's.
    k.raport = raportBledu ? raportBledu : gl.reporterBledu();
    DrukujNaWybranym(ramka_, k, [this] { return Tresc(); });
}

bool DrukujPodglad::Tresc()
{
    ramka_.licznik = 1;
    ramka_.stopka = false;
    DrukujNaglowekZdarzen();
    DrukujTytulyZdarzen();
    // A source without a row count prints no rows.
    wierszy_ = z_->wierszy ? z_->wierszy() : 0;
    wydruk::StronyListy s;
    s.wiersz = [this](int i) {
        DrukujZdarzenie(i);
        return true;
    };
    s.stopka = [this] { DrukujStopkeZdarzen(); };
    s.nowaStrona = [this] { NowaStronaZdarzen(); };
    s.zakonczenie = [this] { DrukujZakonczenieZdarzen(); };
    s.blad = [this] { return blad(); };
    return wydruk::DrukujStronyListy(dp_, ramka_, wierszy_, 6, s);
}

void DrukujPodglad::DrukujNaglowekZdarzen()
{
    d_->pisz(z_->lblOpis + "  " + z_->lblDzien, true);
    d_->spacje(dp_ ? 10 : 5);
    d_->linia(z_->lblDlaPrac + "  " + z_->lblNrKarty, true);
    d_->linia(z_->lblImieNazwisko + "  " + z_->lblImie, true);
    d_->linia(z_->lblOpisGrupa + "  " + z_->lblGrupa, true);
    for (int i = 0; i < 3; ++i)
        d_->linia();
    // The header fills six lines: the day and card captions share the first, then come the name
    // line, the group line and three blank lines, so the counter is set here rather than counted.
    ramka_.licznik = 6;
}

void DrukujPodglad::DrukujTytulyZdarzen()
{
    d_->tab(2);
    d_->pisz("Data");
    d_->tab(19);
    d_->pisz("We.");
    d_->tab(29);
    d_->pisz("Wy.");
    d_->tab(39);
    d_->pisz("Czytnik");
    d_->tab(54);
    d_->pisz("Status");
    d_->tab(69);
    d_->linia("Opis");
    ++ramka_.licznik;
    PustaLiniaZdarzen();
    PustaLiniaZdarzen();
}

void DrukujPodglad::DrukujZdarzenie(int wiersz)
{
    // A source without ListRead prints empty cells.
    auto komorka = [&](int k) { return z_->ListRead ? z_->ListRead(k, wiersz) : QString(); };
    d_->tab(2);
    d_->pisz(komorka(1), true);
    d_->tab(15);
    d_->tab(17);
    d_->pisz(komorka(2));
    d_->tab(25);
    d_->tab(27);
    d_->pisz(komorka(3), true);
    d_->tab(40);
    d_->tab(42);
    d_->pisz(komorka(4));
    d_->tab(50);
    d_->tab(52);
    d_->pisz(komorka(5), true);
    d_->tab(65);
    d_->tab(67);
    d_->linia(komorka(6), true);
    ++ramka_.licznik;
}

void DrukujPodglad::DrukujZakonczenieZdarzen()
{
    // The closing note goes out only when dp_ is null.
    if (dp_)
        return;
    for (int i = 0; i < 4; ++i)
        d_->linia();
    d_->linia(ramka_.notka, true);
    for (int i = 0; i < 4; ++i)
        d_->linia();
}

void DrukujPodglad::NowaStronaZdarzen()
{
    wydruk::NowaStronaRamki(*dp_, ramka_);
    DrukujNaglowekZdarzen();
    DrukujTytulyZdarzen();
}

void DrukujPodglad::PustaLiniaZdarzen()
{
    d_->linia();
    // Blank lines count toward the page only when dp_ is set.
    if (dp_)
        ++ramka_.licznik;
}

void DrukujPodglad::DrukujStopkeZdarzen()
{
    // The footer stands four lines above the page's last line.
    if (dp_)
        wydruk::DrukujStopke(*dp_, ramka_, wydruk::LiniiNaStronie(*dp_) - 4);
}

} // namespace duvuvedu
