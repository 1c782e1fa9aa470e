#include "komunikaty/komunikaty.h"

#include "seams/seams.h"

namespace komunikaty {
namespace {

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
    default: return false;
    }
    if (show)
        box(title, text);
    return true;
}

files::ReporterBledu reporterPliku(const QString& title, const QString& text70)
{
    return [title, text70](int number, const std::string& fileName, const std::string& secondText,
                           bool show) {
        return PokazBladPliku(title, text70, static_cast<int16_t>(number),
                              QString::fromStdString(fileName), QString::fromStdString(secondText),
                              show);
    };
}

} // namespace komunikaty
