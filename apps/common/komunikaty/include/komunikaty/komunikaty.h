#pragma once
// The programs' message tables for file errors and library results. Every
// box: critical icon, OK button, the calling program's title. The tables
// keep no state: a program that tracks a pending file error clears it itself
// after the call.

#include <QString>
#include <cstdint>

namespace komunikaty {

// The two wordings of error 70 (a file held by another program).
inline constexpr const char* kZablokowany =
    "Odmowa dostępu. Plik jest zablokowany przez inny program.";
inline constexpr const char* kZablokowanyWTymMomencie =
    "Odmowa dostępu. Plik jest zablokowany w tym momencie przez inny program.";

// File errors. For the numbers 52 53 55 57 61 68 70 71 75 76 returns true
// and, with `show`, shows one box (CR before the second text):
//   52 "Nieprawidłowa nazwa pliku " + name + CR + second
//   53 "Plik " + name + " nieistnieje " + CR + second
//   55 "Plik " + name + " jest już otwarty. "
//   57 "Błąd urządzenia I/O."
//   61 "Dysk jest pełny " + CR + second
//   68 "Urządzenie niedostępne."
//   70 text70 + CR + second        (kZablokowany or kZablokowanyWTymMomencie)
//   71 "Dysk niegotowy."
//   75 "Brak dostępu do pliku " + name + CR + second
//   76 "Nie odnaleziono pliku " + name + CR + second
// Any other number: false, no box.
bool PokazBladPliku(const QString& title, const QString& text70, int16_t number,
                    const QString& fileName, const QString& secondText, bool show);

// What code 13 shows: the import text of the administrator program, or,
// in the programs that import nothing, the text of any unknown code.
enum class Kod13 { Import, Ogolny };

// Library result codes. 0 gives 0 and no box; every other code gives -1.
// With `show` one box for
//   1 "Błąd operacji dyskowej."   2 "Błąd struktury bazy danych."
//   3 "Błąd allokacji pamięci."   4 "Błąd chronologi danych."
//   5 "Niepoprawny zakres raportu." + CR +
//     "Plan pracy nie obejmuje ustalonego przedziału raportowania."
//   6 "Przekroczona liczba planów pracy."
//   13 (Kod13::Import) "Błędne dane importu. Import do bazy danych wstrzymany."
// 63 (the user's abort) never shows a box. Any other code shows
// "Wystąpił błąd biblioteki numer: " + the code, whatever `show` says.
int16_t PokazBladBiblioteki(const QString& title, uint8_t code, bool show,
                            Kod13 kod13 = Kod13::Import);

} // namespace komunikaty
