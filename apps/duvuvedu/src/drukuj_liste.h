#pragma once
// The printouts of the employee list and of the attendance list: one run of
// DrukujListe opens the channel the list window's printer box names (a
// printer, a port in text mode, an ASCII file), prints the page head, the
// rows and the closing block, pages and footers on the printer, and closes
// the channel.
#include "files/files.h"
#include "wydruk/ramka_wydruku.h"
#include "wydruk/drukarz.h"
#include "wydruk/kanal.h"
#include "wydruk/ramka.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
namespace wydruk {
class frmWyborDrukarki;
}

namespace duvuvedu {

class frmListaPracownikow;

// What a printout reads of the window whose list it prints: its printer
// box, its header labels and its cells (columns and rows from 1).
struct ZrodloListy {
    QComboBox* cboDrukarka = nullptr;
    std::function<int()> wierszy;
    std::function<int()> kolumn;
    std::function<QString(int kolumna, int wiersz)> ListRead;
    std::function<bool(int kolumna, int wiersz)> pogrubiony;
    std::function<bool(int wiersz)> zaznaczony;          // the employee list's selection
    std::function<void()> ZaznaczWybranychPracownikow;  // the employee list: WybraneKarty
    std::function<QString()> lblOkres;
    std::function<QString()> lblNrKarty;
    std::function<QString()> lblImie;
    std::function<QString()> lblGrupa;
};

// What both list windows give a printout alike: the printer box, the list's
// size and its cells.
template <class Okno>
ZrodloListy zrodloListy(Okno& okno)
{
    ZrodloListy z;
    z.cboDrukarka = okno.cboDrukarka;
    z.wierszy = [&okno] { return okno.liczbaWierszy(); };
    z.kolumn = [&okno] { return okno.liczbaKolumn(); };
    z.ListRead = [&okno](int k, int w) {
        return okno.ListRead(static_cast<int16_t>(k), static_cast<int16_t>(w));
    };
    z.pogrubiony = [&okno](int k, int w) {
        return okno.pogrubiony(static_cast<int16_t>(k), static_cast<int16_t>(w));
    };
    z.lblOkres = [&okno] { return okno.lblOkres->text(); };
    return z;
}

// The list kinds of the printouts.
inline constexpr int16_t kListaObecnosci = -1;
inline constexpr int16_t kListaPracownikow = 0;

// The number of non-zero entries 1..n of a table indexed from 1 (entry i at
// index i - 1); 0 when n < 1.
int16_t LiczZaznaczone(const int16_t* tablica, int n);

// Cuts the text to the width; returns the width less the text's length.
int WyrownajDoPrawej(int szerokosc, QString& tekst);

// The list printout module with its print state.
class DrukowanieList : public wydruk::RamkaWydruku {
public:
    // The employee list window's source and its check before printing.
    ZrodloListy listaPracownikow;
    std::function<bool()> SprawdzListe;
    // The group report run that SprawdzListe starts (false when it failed).
    std::function<bool()> raportGrupowy;
    // The attendance list window's source (set by that window).
    ZrodloListy listaObecnosci;
    // The file-error box of the program (tests record it).
    files::ReporterBledu raportBledu;
    // The port window, loaded hidden and bound to the program's port values.
    std::function<wydruk::frmWyborDrukarki&()> oknoPortu;

    void DrukujListe(int16_t rodzaj);

    // The print state of the current run.
    struct Stan {
        wydruk::RamkaStron ramka;
        uint8_t tabela = 0;
        int kolumna = 0;
        int wierszy = 0;
        int drukowanych = 0;
        int liniiGlowy = 0;
        int liniiNaWiersz = 1;
    };
    const Stan& stan() const { return s_; }

private:
    // The whole content of one list on one channel; false when a write failed.
    bool Tresc(int16_t rodzaj);
    void NowaStrona(int16_t rodzaj);
    void PustaLinia();
    void DrukujStopke(int16_t rodzaj);
    void DrukujNaglowek(int16_t rodzaj);
    void DrukujTytulyKolumn(int16_t rodzaj);
    void DrukujTytulyRaportu(int16_t rodzaj);
    void DrukujPoczatekWiersza(int16_t rodzaj, int wiersz);
    void DrukujWartosciWiersza(int16_t rodzaj, int wiersz);
    void DrukujPoleZKropkami(const QString& tekst, int szerokosc);
    bool WierszWyrozniony(int16_t rodzaj, int wiersz) const;
    void DrukujZakonczenie(int16_t rodzaj);
    // A report line broken after [PRZENIESKOLUMNE] columns.
    void ZlamLinie();

    const std::array<uint8_t, 28>& uklad(int16_t rodzaj) const;
    ZrodloListy& zrodlo_();

    Stan s_;
    ZrodloListy* zrodlo = nullptr;   // the window whose list is printed
    bool port_ = false;
};

// The program's list printout module.
DrukowanieList& drukowanieList();

// Asks, when a selected employee has no report for the current period,
// whether to compute the group report first; true to print. The group
// report runs through `raportGrupowy`, which answers false when the run
// failed; without it a Yes answers false.
bool SprawdzListe(frmListaPracownikow& okno, const std::function<bool()>& raportGrupowy);

// The main window's source for the list printouts.
ZrodloListy zrodloListyPracownikow(frmListaPracownikow& okno);

// Joins the main window to the list printouts: its printer box and list,
// its check before printing, its "&Drukuj", and the port window (loaded
// hidden, bound to the program's port values and set from the settings).
void PodlaczWydruki(frmListaPracownikow& okno);

} // namespace duvuvedu
