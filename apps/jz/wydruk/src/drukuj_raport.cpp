/*
 * DrukujRaport gathers the program's channel values and the main window's printer box into one
 * Kanaly set. It then hands Tresc to DrukujNaWybranym, which runs it on the chosen channel. Tresc
 * prints the head and the column titles, then lets DrukujStronyListy drive the rows, page breaks,
 * footers and ending through callbacks into this class. ramka_ and its line counter licznik are
 * shared by all these steps: every printed line raises the counter, and the head sets it. Cells
 * are read one at a time through zrodlo.
 */
#include "jz_wydruk/drukuj_raport.h"

#include "seams/drukowanie.h"
#include "wydruk/frm_wybor_drukarki.h"
#include "wydruk/kanal.h"
#include "wydruk/powierzchnie.h"
#include "wydruk/sesja.h"

#include <QComboBox>
#include <memory>

namespace jz {

namespace {

// The head sets the counter to 6; the column titles and their two blank lines bring it to 9 on
// each page.
constexpr int kLiniiGlowy = 6;
constexpr int kPustychZakonczenia = 4;

// Where each cell starts and the column the row moves on to after it.
struct Pole {
    int przed;
    int po;
};
// For example, cell 1 starts at column 2 and the row then tabs on to 15. The last cell has po 0,
// so nothing follows it.
constexpr Pole kPola[] = {{2, 15}, {17, 20}, {22, 38}, {40, 45}, {47, 52}, {54, 57}, {59, 92}, {92, 0}};

} // namespace

// An even-length text continues with a blank and an odd one with a dot, so the dots land on even
// columns counted from 1. The length is checked after the first character of each pair: "Jan" in
// 16 ends after six pairs and a dot, exactly 16. A text already that long gets one character, and
// a width below 2 leaves the text as it is.
QString UzupelnijKropkami(const QString& tekst, int szerokosc)
{
    QString wynik = tekst;
    const bool parzysty = tekst.size() % 2 == 0;
    const QChar pierwszy = parzysty ? QChar(' ') : QChar('.');
    const QChar drugi = parzysty ? QChar('.') : QChar(' ');
    for (int i = 0; i < szerokosc / 2; ++i) {
        wynik += pierwszy;
        if (wynik.size() >= szerokosc)
            break;
        wynik += drugi;
    }
    return wynik;
}

void DrukowanieRaportu::DrukujRaport()
{
    UstawieniaRaportu& u = ustawienia;
    ramka_ = wydruk::NowaRamka("JZ");
    // Without the channel variable nothing is printed, though a fresh frame is still made.
    if (!u.KanalWydruku)
        return;
    Kanaly k;
    k.cbo = zrodlo.cboDrukarka;
    k.ustawKanal = [&u](uint8_t kanal) { *u.KanalWydruku = kanal; };
    k.czcionka = u.Czcionka ? *u.Czcionka : QString();
    k.tytul = u.TytulProgramu;
    k.oknoPortu = oknoPortu;
    // The port name and the table are read through callbacks when they are used. A choice made in
    // the port window during this run therefore applies to the same run.
    k.nazwaPortu = [&u] { return u.NazwaPortu ? *u.NazwaPortu : QString(); };
    // The chosen file is replaced, never appended to.
    k.zapis = wydruk::ZapisRaportu(u.SciezkaDanych ? *u.SciezkaDanych : QString(), kPlikRaportu);
    k.tabela = [&u] { return u.StandardOgonkow ? *u.StandardOgonkow : uint8_t(0); };
    k.raport = raportBledu;
    DrukujNaWybranym(ramka_, k, [this] { return Tresc(); });
}

bool DrukowanieRaportu::Tresc()
{
    ramka_.licznik = 1;
    ramka_.stopka = false;
    DrukujNaglowek();
    DrukujTytulyKolumn();
    wierszy_ = zrodlo.wierszy ? zrodlo.wierszy() : 0;
    wydruk::StronyListy s;
    s.wiersz = [this](int i) {
        DrukujWiersz(i);
        return true;
    };
    s.stopka = [this] { DrukujStopke(); };
    s.nowaStrona = [this] { NowaStrona(); };
    s.zakonczenie = [this] { DrukujZakonczenie(); };
    s.blad = [this] { return blad(); };
    return wydruk::DrukujStronyListy(dp_, ramka_, wierszy_, kLiniiGlowy, s);
}

void DrukowanieRaportu::DrukujNaglowek()
{
    const QString raport = zrodlo.lblRaport ? zrodlo.lblRaport() : QString();
    const QString okres = zrodlo.lblOkres ? zrodlo.lblOkres() : QString();
    d_->linia(raport + "  " + okres, true);
    for (int i = 0; i < 3; ++i)
        d_->linia();
    ramka_.licznik = kLiniiGlowy;
}

void DrukowanieRaportu::DrukujTytulyKolumn()
{
    d_->tab(2);
    d_->pisz("Data");
    d_->tab(16);
    d_->pisz("Czyt.");
    d_->tab(22);
    d_->pisz("Nazwa czyt.");
    d_->tab(41);
    d_->pisz("We.");
    d_->tab(49);
    d_->pisz("Wy.");
    d_->tab(53);
    d_->pisz("Karta");
    d_->tab(61);
    d_->pisz("Nazwisko");
    d_->tab(92);
    d_->pisz("Imię", true);
    ++ramka_.licznik;
    PustaLinia();
    PustaLinia();
}

void DrukowanieRaportu::DrukujWiersz(int wiersz)
{
    auto komorka = [&](int k) { return zrodlo.CzytajZListy ? zrodlo.CzytajZListy(k, wiersz) : QString(); };
    // The column the row has reached, on every channel: a cell that runs
    // past the next column (a business exit's "HH:MMSł.") is followed by
    // one blank instead of a tab, so the row stays on one line.
    int kolumna = 1;
    for (int k = 1; k <= 8; ++k) {
        const Pole& pole = kPola[k - 1];
        QString tekst = komorka(k);
        if (k == 3)
            tekst = tekst.left(16);
        else if (k == 7)
            tekst = UzupelnijKropkami(tekst, 32);
        else if (k == 8)
            tekst = UzupelnijKropkami(tekst, 16);
        // Take a business exit row: "07:45Sł." starts at 47 and reaches 55, past po 52, so no tab
        // follows. Cell 6's start, 54, is then behind, so one blank puts "012" at 56, and cell 7
        // tabs to 59 as usual.
        if (kolumna <= pole.przed) {
            d_->tab(pole.przed);
            kolumna = pole.przed;
        } else {
            d_->spacje(1);
            ++kolumna;
        }
        // Cells 2 and 4, the reader number and the entry time, go out unrecoded; the tests expect
        // them in code page 1250.
        const bool przekoduj = k != 2 && k != 4;
        d_->pisz(tekst, przekoduj);
        kolumna += static_cast<int>(tekst.size());
        if (pole.po != 0 && kolumna <= pole.po) {
            d_->tab(pole.po);
            kolumna = pole.po;
        }
    }
    d_->koniecLinii();
    ++ramka_.licznik;
}

void DrukowanieRaportu::PustaLinia()
{
    d_->linia();
    ++ramka_.licznik;
}

void DrukowanieRaportu::NowaStrona()
{
    // Each new page repeats the head and the titles, and the head sets the counter back to 6.
    wydruk::NowaStronaRamki(*dp_, ramka_);
    DrukujNaglowek();
    DrukujTytulyKolumn();
}

void DrukowanieRaportu::DrukujStopke()
{
    // Footers go only to a page device, on its last line but one.
    if (dp_)
        wydruk::DrukujStopke(*dp_, ramka_, wydruk::LiniiNaStronie(*dp_) - 1);
}

void DrukowanieRaportu::DrukujZakonczenie()
{
    // The ending is only for text channels. "Wydrukowano : 12-12-2026" is 24 characters, so after
    // 14 blanks the note starts at column 39.
    if (dp_)
        return;
    for (int i = 0; i < kPustychZakonczenia; ++i)
        d_->linia();
    d_->pisz("Wydrukowano : " + ramka_.data);
    d_->spacje(14);
    d_->linia(ramka_.notka, true);
    for (int i = 0; i < kPustychZakonczenia; ++i)
        d_->linia();
}

} // namespace jz
