/*
 * Turns result codes of reader commands into Polish messages. PokazBladKomunikacji shows one
 * critical box with OK and the program title, with a line naming the reader above the text when a
 * reader number is given. PokazBladKomunikacjiCzytnika only returns the text. Both fall back on
 * wspolnyTekst for the codes they share, and each has its own wording for codes 1, 10 and 11.
 */
#include "bledy.h"

#include "globalne.h"
#include "textcode/textcode.h"
#include "textcode/qtext.h"

namespace admin {
namespace {

const QString CRLF = "\r\n";

// The texts both reader procedures share; null for codes with their own rule.
QString wspolnyTekst(uint8_t code)
{
    switch (code) {
    case 7: return "Błąd parametrów.";
    case 8: return "Błąd otwarcia portu COM.";
    case 9: return "Błąd podczas transmisji.";
    case 12: return "Nie ma danych w czytniku.";
    case 62: return "Błąd licznika danych na karcie, odczytano całą karte.";
    case 100: return "Poważny błąd czytnika.";
    case 101: return "Czytnik zajęty, np.: karta w czytniku.";
    case 105: return "Błędny czas.";
    case 106: return "Błędna data.";
    case 107: return "Próba ustawienia daty wcześniejszej niż data ostatniego zapisu.";
    case 112: return "Nieudana próba zapisu czasu lub daty. Może być uszkodzony zegar.";
    case 113: return "Błąd zapisu do pamięci FLASH.";
    case 117: return "Karta nierozpoznana, np.: uszkodzona.";
    case 118: return "Błędny PIN, np.: karta zablokowana lub uszkodzona.";
    case 119: return "Błąd zapisu do karty.";
    case 120: return "Błędny typ karty.";
    case 121: return "Brak karty w czytniku.";
    case 122: return "Błąd na karcie - błędny wskaźnik zapisu lub brak wolnej pamięci.";
    case 124: return "Karta systemowa w czytniku.";
    case 125: return "Uszkodzony wskaźnik przy pobieraniu nowych zdarzeń.";
    // A null string lets each caller pick its own fallback: a numbered text in
    // PokazBladKomunikacji, and an empty text in PokazBladKomunikacjiCzytnika.
    default: return {};
    }
}

} // namespace

bool PokazBladKomunikacji(uint8_t code, uint8_t reader)
{
    if (code == 0)
        return false;
    QString text;
    switch (code) {
    case 1: text = "Błędy operacji dyskowych"; break;
    case 2: text = "Błąd struktury bazy danych."; break;
    case 3: text = "Błąd allokowania pamięci."; break;
    case 4: text = "Błąd chronologi danych."; break;
    case 5: text = "Niepoprawny zakres raportu."; break;
    case 6: text = "Przekroczenie ilości planów na liście."; break;
    case 10: text = "Czytnik nie odpowiedział."; break;
    case 11: text = "Niepoprawna odpowiedź z czytnika."; break;
    // Codes 63 to 67 leave the text empty, so the box shows only the reader line. With reader 0
    // the box is empty.
    case 63:
    case 64:
    case 65:
    case 66:
    case 67: break;  // the reader line alone
    default:
        text = wspolnyTekst(code);
        // A code found in neither table still gets a box; code 200, for example, shows "Błąd numer
        // 200".
        if (text.isEmpty())
            text = "Błąd numer " + QString::number(code);
    }
    // Reader 254 is named as the time standard, reader 0 gets no line, and any other number, such
    // as 3, gives "Czytnik 3.".
    QString readerLine;
    if (reader == 254)
        readerLine = "Wzorzec czasu.";
    else if (reader != 0)
        readerLine = "Czytnik " + QString::number(reader) + ".";
    // With no reader line the text stands alone; otherwise the reader line comes first, then CRLF,
    // then the text.
    seams::messageBox(readerLine.isEmpty() ? text : readerLine + CRLF + text, seams::Buttons::Ok,
                      seams::Icon::Critical, globalne().TytulProgramu);
    return true;
}

QString PokazBladKomunikacjiCzytnika(uint8_t code, uint8_t reader)
{
    switch (code) {
    case 0: return {};
    case 1: return "Błędy operacji dyskowych.";
    // For codes 10 and 11, reader 0 gives the text without a number, and any other reader's number
    // is written in by textcode::trzyCyfry.
    case 10:
        return reader == 0 ? QString("Czytnik nie odpowiedział.")
                           : "Czytnik o numerze: " + textcode::trzyCyfry(reader) + " nie odpowiedział.";
    case 11:
        return reader == 0 ? QString("Niepoprawna odpowiedź z czytnika.")
                           : "Niepoprawna odpowiedź z czytnika o numerze: " + textcode::trzyCyfry(reader);
    case 63: return "Przerwanie przez użytkownika.";
    default: return wspolnyTekst(code);
    }
}

} // namespace admin
