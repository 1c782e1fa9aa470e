/*
 * Prints the employee list or one employee's attendance list to a port, a text file or a page
 * printer. DrukujListe reads the output from the window's printer box and opens the channel. It
 * then runs Tresc through NaDrukarce or through NaKanale with a text printer. Tresc writes the
 * heading and column titles, then hands the rows to wydruk::DrukujStronyListy, which calls back
 * for each row, footer, new page and ending. Per-print state lives in s_ and is reset by each
 * DrukujListe. Line counters advance only when dp_ is set, and window data come through
 * ZrodloListy callbacks wired by PodlaczWydruki.
 */
#include "drukuj_liste.h"

#include "drukuj_podglad.h"
#include "frm_lista_pracownikow.h"
#include "globalne.h"
#include "seams/drukowanie.h"
#include "seams/seams.h"
#include "wydruk/frm_wybor_drukarki.h"
#include "wydruk/powierzchnie.h"
#include "wydruk/sesja.h"

#include <QComboBox>
#include <QLabel>

namespace duvuvedu {

namespace {

// Character columns passed to tab(): the card, surname and first-name fields, the first value
// column of each list kind, and the second signature.
constexpr int kKolumnaKarty = 2;
constexpr int kKolumnaNazwiska = 8;
constexpr int kKolumnaImienia = 40;
constexpr int kPierwszaPracownikow = 56;
constexpr int kPierwszaObecnosci = 16;
constexpr int kDrugiPodpis = 60;

// Only whether PlikWydruku is empty is ever checked, not this text.
const QString kWybranoDrukarke = "wybrano drukarke";

} // namespace

// Counts the non-zero entries among the first n.
int16_t LiczZaznaczone(const int16_t* tablica, int n)
{
    int16_t wynik = 0;
    for (int i = 0; i < n; ++i)
        if (tablica[i] != 0)
            ++wynik;
    return wynik;
}

// Cuts the text to the width and returns the left padding that right-aligns it. Width 8 with "123"
// gives 5; a 10-character text is cut to 8 and gives 0.
int WyrownajDoPrawej(int szerokosc, QString& tekst)
{
    if (tekst.size() > szerokosc)
        tekst = tekst.left(szerokosc);
    return szerokosc - static_cast<int>(tekst.size());
}

// One shared instance, whose callbacks are filled by PodlaczWydruki.
DrukowanieList& drukowanieList()
{
    static DrukowanieList d;
    return d;
}

ZrodloListy& DrukowanieList::zrodlo_() { return *zrodlo; }

// Holds one column code per slot from 1 to kPozycjeUkladu, where 0 marks an empty slot.
const std::array<uint8_t, 28>& DrukowanieList::uklad(int16_t rodzaj) const
{
    return rodzaj == kListaPracownikow ? g().UkladListyPracownikow : g().UkladListyObecnosci;
}

// The order matters: the output choice, then the port, then the list check, then the file, and
// finally either the printer or the text channel. Every early return leaves ujscie to be released
// by its destructor.
void DrukowanieList::DrukujListe(int16_t rodzaj)
{
    Globalne& gl = g();
    s_ = Stan{};
    s_.ramka = wydruk::NowaRamka(gl.TytulProgramu);

    // The channel of the window whose list is printed; an automatic run
    // reads the employee list window's box.
    zrodlo = (gl.DrukAutomatyczny || rodzaj == kListaPracownikow) ? &listaPracownikow : &listaObecnosci;
    QComboBox* cbo = zrodlo->cboDrukarka;
    if (!cbo)
        return;
    const int pozycja = cbo->currentIndex();
    gl.RodzajWydruku = wydruk::KanalZPozycji(pozycja, cbo->count());
    const QString drukarka = cbo->itemText(pozycja);
    // An injected raportBledu takes precedence over the global reporter.
    const files::ReporterBledu raport = raportBledu ? raportBledu : g().reporterBledu();

    std::unique_ptr<wydruk::Ujscie> ujscie;
    QString nazwaKanalu;
    port_ = false;
    if (gl.RodzajWydruku == wydruk::KanalPort) {
        if (!gl.DrukAutomatyczny || gl.PlikWydruku.isEmpty()) {
            if (!oknoPortu)
                return;
            // Remembered only when the user chose to print: a cancelled
            // window asks again at the next list of an automatic run.
            if (oknoPortu().Pokaz() == wydruk::KanalPort)
                gl.PlikWydruku = kWybranoDrukarke;
        }
        // The character table is recorded for the port. The text printer below gets it only when
        // port_ is set, and 0 otherwise.
        s_.tabela = gl.StandardOgonkow;
        // Pokaz can change RodzajWydruku through the binding made in PodlaczWydruki, and
        // KanalAnulowany means the window was cancelled.
        if (gl.RodzajWydruku == wydruk::KanalAnulowany)
            return;
        nazwaKanalu = gl.NazwaPortu.trimmed();
        ujscie = wydruk::OtworzPortWydruku(nazwaKanalu, raport);
        if (!ujscie)
            return;
        port_ = true;
    }

    if (gl.DrukAutomatyczny)
        zrodlo = &listaObecnosci;

    if (rodzaj == kListaPracownikow && SprawdzListe && !SprawdzListe())
        return;  // the port, when open, is closed on the way out

    // The first list asks for the file and replaces its contents. Later lists of an automatic run
    // append to the same file.
    if (gl.RodzajWydruku == wydruk::KanalPlik) {
        wydruk::TrybPliku tryb = wydruk::TrybPliku::Dopisz;
        if (!gl.DrukAutomatyczny || gl.PlikWydruku.isEmpty()) {
            std::optional<QString> plik = seams::zapiszPlik(wydruk::ZapisRaportu(gl.SciezkaDanych));
            if (!plik)
                return;
            gl.PlikWydruku = *plik;
            tryb = wydruk::TrybPliku::Zastap;
        }
        nazwaKanalu = gl.PlikWydruku;
        ujscie = wydruk::OtworzPlikWydruku(nazwaKanalu, tryb, raport);
        if (!ujscie)
            return;
    }

    // The page-printer path owns no channel, so nothing is closed here.
    if (gl.RodzajWydruku == wydruk::KanalDrukarka) {
        auto naDrukarce = [&](wydruk::DrukarzDrukarki& dd) { return NaDrukarce(dd, [&] { return Tresc(rodzaj); }); };
        wydruk::DrukujNaDrukarce(drukarka, gl.ust.czcionka, gl.TytulProgramu, s_.ramka, naDrukarce);
        return;
    }

    {
        // The inner scope ends the text printer's life before the channel is closed and its errors
        // are reported.
        wydruk::DrukarzTekstowy d(*ujscie, port_ ? s_.tabela : 0);
        NaKanale(d, [&] { return Tresc(rodzaj); });
    }
    wydruk::ZamknijKanal(ujscie, port_, nazwaKanalu, raport);
}

// Returns the result of DrukujStronyListy. For the employee list, the printed count is the number
// of selected cards in WybraneKarty, not the number of rows.
bool DrukowanieList::Tresc(int16_t rodzaj)
{
    Globalne& gl = g();
    ZrodloListy& z = zrodlo_();
    s_.ramka.licznik = 1;
    s_.ramka.stopka = false;

    DrukujNaglowek(rodzaj);
    DrukujTytulyKolumn(rodzaj);
    DrukujTytulyRaportu(rodzaj);

    if (rodzaj == kListaPracownikow) {
        if (z.ZaznaczWybranychPracownikow)
            z.ZaznaczWybranychPracownikow();
        s_.wierszy = z.wierszy ? z.wierszy() : 0;
        s_.drukowanych = LiczZaznaczone(gl.WybraneKarty.data(), kKarty);
    } else {
        s_.wierszy = z.wierszy ? z.wierszy() : 0;
        s_.drukowanych = s_.wierszy;
    }

    s_.kolumna = 0;
    wydruk::StronyListy s;
    // Unselected employee rows return false and print nothing. The employee list starts one step
    // to the left because its values advance before each one is printed; with odstep 8 the first
    // value lands at column 56.
    s.wiersz = [&](int i) {
        if (rodzaj == kListaPracownikow) {
            if (!z.zaznaczony || !z.zaznaczony(i))
                return false;
            DrukujPoczatekWiersza(rodzaj, i);
            s_.kolumna = kPierwszaPracownikow - gl.ust.odstep;
        } else {
            DrukujPoczatekWiersza(rodzaj, i);
            s_.kolumna = kPierwszaObecnosci;
        }
        DrukujWartosciWiersza(rodzaj, i);
        return true;
    };
    s.poWierszu = [&](int i) {
        // A blank line follows every row except the last, and only when that setting is 1.
        if (i < s_.wierszy && gl.ust.pustaLinia == 1)
            PustaLinia();
    };
    s.stopka = [&] { DrukujStopke(rodzaj); };
    s.nowaStrona = [&] { NowaStrona(rodzaj); };
    s.zakonczenie = [&] { DrukujZakonczenie(rodzaj); };
    s.blad = [this] { return blad(); };
    return wydruk::DrukujStronyListy(dp_, s_.ramka, s_.wierszy, 6, s);
}

void DrukowanieList::NowaStrona(int16_t rodzaj)
{
    wydruk::NowaStronaRamki(*dp_, s_.ramka);
    DrukujNaglowek(rodzaj);
    DrukujTytulyKolumn(rodzaj);
    DrukujTytulyRaportu(rodzaj);
}

void DrukowanieList::PustaLinia()
{
    d_->linia();
    if (dp_)
        ++s_.ramka.licznik;
}

void DrukowanieList::DrukujStopke(int16_t)
{
    if (!dp_)
        return;
    // The footer is placed 8 lines above the end of the page.
    wydruk::DrukujStopke(*dp_, s_.ramka, wydruk::LiniiNaStronie(*dp_) - 8);
}

void DrukowanieList::DrukujNaglowek(int16_t rodzaj)
{
    ZrodloListy& z = zrodlo_();
    auto etykieta = [](const std::function<QString()>& f) { return f ? f() : QString(); };
    if (rodzaj == kListaPracownikow) {
        d_->linia("Lista pracowników za okres : " + etykieta(z.lblOkres), true);
        for (int i = 0; i < 4; ++i)
            d_->linia();
    } else {
        d_->pisz("Lista obecności za okres : " + etykieta(z.lblOkres), true);
        d_->spacje(5);
        d_->linia("dla pracownika o numerze karty : " + etykieta(z.lblNrKarty), true);
        d_->linia();
        d_->linia("Imię i nazwisko : " + etykieta(z.lblImie), true);
        d_->linia("Grupa : " + etykieta(z.lblGrupa).trimmed(), true);
        d_->linia();
        d_->linia();
    }
    s_.ramka.licznik = 6;
}

void DrukowanieList::DrukujTytulyKolumn(int16_t rodzaj)
{
    if (rodzaj == kListaPracownikow) {
        d_->pisz("Numer");
        d_->tab(kKolumnaNazwiska);
        d_->pisz("Nazwisko");
        d_->tab(kKolumnaImienia);
        d_->pisz("Imię", true);
        d_->tab(kPierwszaPracownikow);
    } else {
        d_->pisz("Data");
        d_->tab(kPierwszaObecnosci);
    }
}

// Wraps a row of values. On the page printer the new line is counted. On the port a raw carriage
// return is written before the line ends. A file channel never wraps.
void DrukowanieList::ZlamLinie()
{
    if (dp_) {
        d_->linia();
        ++s_.ramka.licznik;
    } else if (port_) {
        dt_->surowe("\r");
        dt_->koniecLinii();
    }
}

// Titles wrap after every przenies printed columns. k starts at -1, so the first title never
// wraps; with przenies 3, the fourth title starts over at poczatek. liniiNaWiersz is the height of
// one row: 1, or 2 with blank lines, plus 1 for each wrap on the page printer.
void DrukowanieList::DrukujTytulyRaportu(int16_t rodzaj)
{
    Globalne& gl = g();
    const int odstep = gl.ust.odstep;
    const int przenies = std::max(1, gl.ust.przeniesKolumne);
    const int poczatek = rodzaj == kListaPracownikow ? kPierwszaPracownikow : kPierwszaObecnosci;
    s_.liniiNaWiersz = gl.ust.pustaLinia == 1 ? 2 : 1;
    int c = poczatek;
    int k = -1;
    const auto& u = uklad(rodzaj);
    for (int slot = 1; slot <= kPozycjeUkladu; ++slot) {
        const uint8_t kod = u[static_cast<size_t>(slot)];
        if (kod == 0)
            continue;
        if ((dp_ || port_) && k > 0 && k % przenies == 0) {
            c = poczatek;
            ZlamLinie();
            if (dp_)
                ++s_.liniiNaWiersz;
        }
        // A code with no name gets an empty title, but it still takes its column.
        QString tytul = kod < gl.NazwyKolumn.size() ? gl.NazwyKolumn[kod] : QString();
        const int przesuniecie = WyrownajDoPrawej(odstep, tytul);
        d_->tab(c + przesuniecie);
        d_->pisz(tytul, true);
        if (k == -1)
            k = 0;
        ++k;
        c += odstep;
    }
    d_->koniecLinii();
    d_->linia();
    d_->linia();
    if (dp_)
        s_.ramka.licznik += 3;
    // liniiGlowy records how many lines the heading used.
    s_.liniiGlowy = s_.ramka.licznik;
}

// Reads the bold flag from column 3 of the attendance list or column 5 of the employee list. An
// attendance row among the last three is never marked: with 20 rows, rows 18 to 20 are excluded.
bool DrukowanieList::WierszWyrozniony(int16_t rodzaj, int wiersz) const
{
    const ZrodloListy& z = *zrodlo;
    const int kolumn = z.kolumn ? z.kolumn() : 0;
    if (!z.pogrubiony)
        return false;
    if (rodzaj == kListaObecnosci) {
        const int wierszy = z.wierszy ? z.wierszy() : 0;
        if (kolumn < 3 || wiersz > wierszy - 3)
            return false;
        return z.pogrubiony(3, wiersz);
    }
    if (kolumn < 5)
        return false;
    return z.pogrubiony(5, wiersz);
}

void DrukowanieList::DrukujPoczatekWiersza(int16_t rodzaj, int wiersz)
{
    ZrodloListy& z = zrodlo_();
    const QString znak = WierszWyrozniony(rodzaj, wiersz) ? " !" : "";
    if (rodzaj == kListaPracownikow) {
        d_->tab(kKolumnaKarty);
        d_->pisz(z.ListRead(1, wiersz) + znak, true);
        d_->tab(kKolumnaNazwiska);
        DrukujPoleZKropkami(z.ListRead(2, wiersz), 32);
        d_->tab(kKolumnaImienia);
        DrukujPoleZKropkami(z.ListRead(3, wiersz), 16);
        d_->tab(kPierwszaPracownikow);
    } else {
        d_->pisz(z.ListRead(1, wiersz) + znak, true);
        d_->tab(kPierwszaObecnosci);
    }
}

// Fills the field's remainder with one dot every 2 columns. An odd remainder moves the start one
// column to the right. For a 16-wide field holding 5 letters, the remainder is 11 and 5 dots go at
// columns 46 to 54. The page printer skips the first position and prints one dot fewer.
void DrukowanieList::DrukujPoleZKropkami(const QString& tekst, int szerokosc)
{
    const int dlugosc = static_cast<int>(tekst.size());
    const int reszta = szerokosc - dlugosc;
    if (reszta <= 0) {
        d_->pisz(tekst, true);
        return;
    }
    d_->pisz(tekst, true);
    const int poczatek = szerokosc > 16 ? kKolumnaNazwiska : kKolumnaImienia;
    int p = poczatek + dlugosc + (reszta % 2 != 0 ? 1 : 0);
    const int kropek = reszta / 2;
    if (d_->tekstowy()) {
        d_->tab(p);
        for (int i = 0; i < kropek; ++i) {
            d_->pisz(".");
            p += 2;
            d_->tab(p);
        }
    } else {
        p += 2;
        d_->tab(p);
        for (int i = 0; i < kropek - 1; ++i) {
            d_->pisz(".");
            p += 2;
            d_->tab(p);
        }
    }
}

// A value is read from column slot + 3 (employee list) or slot + 1 (attendance list), so it
// follows the slot's position and not its code. Wraps come at the same counts as the titles, so
// values stay under their titles.
void DrukowanieList::DrukujWartosciWiersza(int16_t rodzaj, int wiersz)
{
    Globalne& gl = g();
    ZrodloListy& z = zrodlo_();
    const int odstep = gl.ust.odstep;
    const int przenies = std::max(1, gl.ust.przeniesKolumne);
    const auto& u = uklad(rodzaj);
    int k = -1;
    for (int slot = 1; slot <= kPozycjeUkladu; ++slot) {
        if (u[static_cast<size_t>(slot)] == 0)
            continue;
        const bool zlam = (dp_ || port_) && k > 0 && k % przenies == 0;
        QString wartosc;
        if (rodzaj == kListaPracownikow) {
            s_.kolumna += odstep;
            if (zlam) {
                s_.kolumna = kPierwszaPracownikow;
                ZlamLinie();
            }
            wartosc = z.ListRead(slot + 3, wiersz);
        } else {
            if (zlam) {
                s_.kolumna = kPierwszaObecnosci;
                ZlamLinie();
            }
            wartosc = z.ListRead(slot + 1, wiersz);
        }
        const int przesuniecie = WyrownajDoPrawej(odstep, wartosc);
        d_->tab(s_.kolumna + przesuniecie);
        d_->pisz(wartosc, true);
        if (rodzaj == kListaObecnosci)
            s_.kolumna += odstep;
        if (k == -1)
            k = 0;
        ++k;
    }
    d_->koniecLinii();
    if (dp_)
        ++s_.ramka.licznik;
}

// The employee list ends with a note only on a text channel. The attendance list on a text channel
// gets the signature block only when podpis is 1, while the page printer always prints it. A block
// that would not fit before the last 18 lines of the page moves to a new page with its own heading
// and footer.
void DrukowanieList::DrukujZakonczenie(int16_t rodzaj)
{
    Globalne& gl = g();
    auto puste = [&](int n) {
        for (int i = 0; i < n; ++i)
            d_->linia();
    };
    if (rodzaj == kListaPracownikow) {
        if (dp_)
            return;
        puste(4);
        d_->linia(s_.ramka.notka, true);
        puste(4);
        return;
    }
    if (!dp_ && gl.ust.podpis != 1) {
        puste(5);
        return;
    }
    bool nowaStrona = false;
    if (dp_ && wydruk::LiniiNaStronie(*dp_) - 18 < s_.ramka.licznik) {
        if (!s_.ramka.stopka)
            DrukujStopke(rodzaj);
        wydruk::NowaStronaRamki(*dp_, s_.ramka);
        DrukujNaglowek(rodzaj);
        nowaStrona = true;
    }
    puste(3);
    d_->linia(QString(90, '-'));
    d_->linia("Uwagi dotyczące rozliczenia czasu pracy:", true);
    puste(dp_ ? 5 : 10);
    d_->pisz(gl.ust.podpisP, true);
    d_->tab(kDrugiPodpis);
    d_->linia(gl.ust.podpisO, true);
    puste(2);
    d_->pisz(QString(23, '_'));
    d_->tab(kDrugiPodpis);
    d_->linia(QString(23, '_'));
    if (dp_) {
        s_.ramka.licznik += 13;
        if (nowaStrona)
            DrukujStopke(rodzaj);
        return;
    }
    puste(5);
    d_->pisz("Wydrukowano : " + s_.ramka.data);
    d_->spacje(14);
    d_->linia(s_.ramka.notka, true);
    puste(2);
}

// Stops at the first selected row whose card has no visible report and whose period changed or
// whose cell is not black. On Yes, it returns the group report's result. It returns true when
// every selected row passes.
bool SprawdzListe(frmListaPracownikow& okno, const std::function<bool()>& raportGrupowy)
{
    Globalne& gl = g();
    for (int wiersz = 1; wiersz <= okno.liczbaWierszy(); ++wiersz) {
        const auto w = static_cast<int16_t>(wiersz);
        if (!okno.zaznaczony(w))
            continue;
        const int karta = okno.ListRead(1, w).trimmed().toInt();
        if (karta >= 1 && karta <= kKarty && gl.RaportowaniWidoczni[static_cast<size_t>(karta - 1)] != 0)
            continue;
        if (!gl.OkresZmieniony && okno.kolor(1, w) == kCzarny)
            continue;
        const seams::Answer a = seams::messageBox(
            "Próba wydruku raportu dla pracowników nie mających wygenerowanych raportów za obecnie "
            "ustawion przedzial czasu.\rCzy wygenerować raport dla tej grupy pracowników ?",
            seams::Buttons::YesNo, seams::Icon::Exclamation, gl.TytulProgramu, &okno);
        if (a != seams::Answer::Yes)
            return false;
        return raportGrupowy && raportGrupowy();
    }
    return true;
}

// Adds the selection callbacks. The window is held by reference.
ZrodloListy zrodloListyPracownikow(frmListaPracownikow& okno)
{
    ZrodloListy z = zrodloListy(okno);
    z.zaznaczony = [&okno](int w) { return okno.zaznaczony(static_cast<int16_t>(w)); };
    z.ZaznaczWybranychPracownikow = [&okno] { okno.ZaznaczWybranychPracownikow(); };
    return z;
}

// Must run before DrukujListe. Without oknoPortu a port print returns at once, and without
// SprawdzListe no check is made. The port window is bound to the globals, so its choices land in
// them directly, and the preview shares the same window.
void PodlaczWydruki(frmListaPracownikow& okno)
{
    Globalne& gl = g();
    DrukowanieList& d = drukowanieList();
    d.listaPracownikow = zrodloListyPracownikow(okno);
    d.SprawdzListe = [&okno, &d] { return SprawdzListe(okno, d.raportGrupowy); };
    d.oknoPortu = [&okno]() -> wydruk::frmWyborDrukarki& {
        return okno.okna.get<wydruk::frmWyborDrukarki>();
    };
    drukujPodglad().oknoPortu = d.oknoPortu;
    wydruk::frmWyborDrukarki& port = d.oknoPortu();
    port.Powiaz({&gl.NazwaPortu, &gl.NumerPortu, &gl.StandardOgonkow, &gl.ust.inny, &gl.RodzajWydruku});
    port.ZastosujUstawienia();
    okno.DrukujListe = [](bool obecnosci) {
        drukowanieList().DrukujListe(obecnosci ? kListaObecnosci : kListaPracownikow);
    };
}

} // namespace duvuvedu
