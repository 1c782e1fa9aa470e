#pragma once
// The employee list of the work plan program: its loader, reading every
// employee file of DANE/PERSONEL at start-up, and the helpers that write,
// read and select its rows.
#include <QString>
#include <string>

namespace grafikon {

// lstListaPracownikow as the modules see it: rows and columns count from 1,
// column 1 being the row's own text ("Numer"), then "Nazwisko", "Imię",
// "Plan pracy", "Grupa". Texts are stored as given.
class ListaPracownikow {
public:
    virtual ~ListaPracownikow() = default;
    virtual void wyczysc() = 0;
    virtual int liczbaWierszy() const = 0;
    // Inserts a row at `wiersz` (later rows move down) with its own text.
    virtual void dodajWiersz(int wiersz, const QString& tekst) = 0;
    virtual QString tekst(int wiersz, int kolumna) const = 0;
    virtual void ustawTekst(int wiersz, int kolumna, const QString& tekst) = 0;
    virtual bool zaznaczony(int wiersz) const = 0;
    virtual void ustawWlaczona(bool wlaczona) = 0;
};

// A progress bar 0..100 (the splash window's, the progress window's).
class PasekPostepu {
public:
    virtual ~PasekPostepu() = default;
    virtual void ustaw(int wartosc) = 0;
};

// Loads every employee file into globalne().listaPracownikow, stepping
// `pasek`. True when every file was read; false when a file stayed busy or
// could not be opened (the list keeps the employees read so far). A missing
// folder, a duplicated card, a file that is not its employee's or a card
// outside 1..999 show their box and end the program.
bool WczytajPracownikow(PasekPostepu& pasek);
// Flags the cards that two or more files of DANE/PERSONEL carry.
void ZnajdzPowtorzoneNumery();

// Column 2 and on of row 1 and on: sets that cell; otherwise inserts a row
// at `wiersz` with `tekst` as its own text.
void WpiszDoListy(int kolumna, int wiersz, const QString& tekst);
QString CzytajZListy(int kolumna, int wiersz);
// Copies the list's selection into globalne().WybraniPracownicy.
void ZaznaczonePozycje();
// The base library's file-name stem of a text, same length.
QString NazwaPlikuZTekstu(const QString& tekst);

} // namespace grafikon
