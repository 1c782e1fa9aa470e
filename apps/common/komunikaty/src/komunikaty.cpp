/*
 * Builds the text of a file-error or library-result message and shows it through the seams message
 * box, with a critical icon, an OK button and the caller's title. Each function picks its text in
 * a switch on the number. The file-error table returns whether the number was known; the library
 * table maps its code to 0 or -1.
 */
#include "komunikaty/komunikaty.h"

#include "seams/seams_core.h"

namespace komunikaty {
namespace {

// A lone carriage return joins the two parts of a message.
const QString CR = "\r";

void box(const QString& title, const QString& text)
{
    seams::messageBox(text, seams::Buttons::Ok, seams::Icon::Critical, title);
}

} // namespace

bool PokazBladPliku(const QString& title, const QString& text70, int16_t number,
                    const QString& fileName, const QString& secondText, bool show)
{
    const QString& F = fileName;
    const QString& T = secondText;
    QString text;
    switch (number) {
    case 52: text = "Nieprawidłowa nazwa pliku " + F + CR + T; break;
    case 53: text = "Plik " + F + " nieistnieje " + CR + T; break;
    case 55: text = "Plik " + F + " jest już otwarty. "; break;
    case 57: text = "Błąd urządzenia I/O."; break;
    case 61: text = "Dysk jest pełny " + CR + T; break;
    case 68: text = "Urządzenie niedostępne."; break;
    case 70: text = text70 + CR + T; break;
    case 71: text = "Dysk niegotowy."; break;
    case 75: text = "Brak dostępu do pliku " + F + CR + T; break;
    case 76: text = "Nie odnaleziono pliku " + F + CR + T; break;
    // Unknown numbers return before any box is built, whatever show says.
    default: return false;
    }
    if (show)
        box(title, text);
    return true;
}

int16_t PokazBladBiblioteki(const QString& title, uint8_t code, bool show, Kod13 kod13)
{
    QString text;
    switch (code) {
    case 0: return 0;
    // Code 63 returns before any text is chosen, so it never shows a box, even when asked.
    case 63: return -1;
    case 1: text = "Błąd operacji dyskowej."; break;
    case 2: text = "Błąd struktury bazy danych."; break;
    case 3: text = "Błąd allokacji pamięci."; break;
    case 4: text = "Błąd chronologi danych."; break;
    case 5:
        text = "Niepoprawny zakres raportu." + CR +
               "Plan pracy nie obejmuje ustalonego przedziału raportowania.";
        break;
    case 6: text = "Przekroczona liczba planów pracy."; break;
    default:
        // With Kod13::Import, code 13 breaks out to the path that shows only when asked; under
        // Kod13::Ogolny it falls through to the generic text.
        if (code == 13 && kod13 == Kod13::Import) {
            text = "Błędne dane importu. Import do bazy danych wstrzymany.";
            break;
        }
        // The generic text is shown without looking at show, and the return skips the show check
        // below.
        box(title, "Wystąpił błąd biblioteki numer: " + QString::number(code));
        return -1;
    }
    if (show)
        box(title, text);
    return -1;
}

} // namespace komunikaty
