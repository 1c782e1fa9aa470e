#pragma once
// What the employee windows share: the card-number checks of the editor and
// the repair window, the clock minute of a history record, the whole-file
// write of an employee file and the deletion of an employee file under its
// lock, and the text of a failed reader command.
#include "admindata/kontekst.h"
#include "admindata/plik_pracownika.h"
#include "globalne.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string>

class QGridLayout;
class QLineEdit;
class QObject;
class QTreeWidgetItem;
class QWidget;

namespace admin {

// The editor's and the repair window's fields of an employee file: the card
// number ("txtNumer"), the surname ("txtNazwisko") and the first name
// ("txtImię"), each as long as the file keeps it.
struct PolaPracownika {
    QLineEdit* numer;
    QLineEdit* nazwisko;
    QLineEdit* imie;
};
PolaPracownika utworzPolaPracownika(QWidget* rodzic);
// The three fields with their captions ("Numer", "Nazwisko", "Imię") in
// rows wiersz .. wiersz + 2 of a two-column grid.
void ulozPolaPracownika(QGridLayout* siatka, int wiersz, const PolaPracownika& pola);
// Enter in one of the three fields moves on to the next, from the first
// name to `ok`; true when `watched` was one of them.
bool enterWPolachPracownika(QObject* watched, const PolaPracownika& pola, QWidget* ok);

// DANE/PERSONEL, absolute, found without regard to letter case.
std::string katalogPracownikow();

// The card-number field's verdict, in the order the checks are made.
enum class BladNumeru {
    Brak,        // a number 1..999
    Niepoprawny, // a character other than a digit, or the number 0
    Pusty,       // empty or spaces only
};
// NiepoprawnyNumer: the trimmed text holds a character other than 0..9.
bool NiepoprawnyNumer(const QString& tekst);
BladNumeru sprawdzNumer(const QString& tekst, int16_t& numer);
// The same check as the editor and the repair window report it: the text of
// the box for a wrong or missing number, empty for a number 1..999.
QString bladNumeruKarty(const QString& tekst, int16_t& numer);

// The card numbers used in column 1 of a list (index = card, 1..999).
std::array<bool, 1000> numeryZListy(uint8_t selector);
// The nearest number not used, above or below; the upper one on a tie;
// -1 when every other number is used.
int16_t NajblizszyWolnyNumer(const std::array<bool, 1000>& zajete, int16_t numer);
// Some row of the employee list carries the number.
bool SprawdzKarte(int16_t numer);
// Some employee file DANE/PERSONEL/*.nnn exists (a damaged one too).
bool Rozszerzenie(int16_t numer);

// The current local minute (seconds dropped) as the base library counts it.
int32_t TimeToLong();

// STEM.nnn: the stem of the first 8 characters of the surname, in capitals.
QString nazwaPlikuPracownika(const QString& nazwisko, int16_t numer);

// Writes the whole employee file `nazwa` in DANE/PERSONEL, held exclusively
// while it is written: an existing file of that name (any letter case) is
// replaced whole through a temporary file, a new one is created and then
// filled the same way. On failure nothing of the new content is left and an
// existing file keeps its old bytes. Returns 0 or the file-error number.
int zapiszCalyPlikPracownika(const QString& nazwa, const admindata::EmployeeFile& plik);

// Deletes the entry `nazwa` of the folder `katalog` (a listed name, taken
// byte for byte as one component) only when nobody else holds it (the
// exclusive lock is taken first). Returns 0 or the file-error number (70
// when another holds it, 52 for a name no entry can have).
int usunPlikPodBlokada(const std::string& katalog, const std::string& nazwa);

// The box text for a reader command's result: empty only for success;
// "Błąd numer n" for a failure the table has no text for.
QString tekstBleduCzytnika(uint8_t wynik, uint8_t czytnik);

} // namespace admin
