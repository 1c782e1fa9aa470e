#include "bledy.h"

#include "edytor.h"
#include "globalne.h"
#include "seams/seams.h"

namespace grafikon {

namespace {
constexpr char kCR = '\r';
}

void komunikatKrytyczny(const QString& tekst)
{
    seams::messageBox(tekst, seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu);
}

bool reporterBleduPliku(int number, const std::string& fileName, const std::string& secondText,
                        bool show)
{
    return PokazBladPliku(static_cast<int16_t>(number), QString::fromStdString(fileName),
                          QString::fromStdString(secondText), show);
}

bool PokazBladBiblioteki(uint8_t code, bool show)
{
    if (code == 0)
        return false;
    QString tekst;
    switch (code) {
    case 1: tekst = "Błąd operacji dyskowej."; break;
    case 2: tekst = "Błąd struktury bazy danych."; break;
    case 3: tekst = "Błąd allokacji pamięci."; break;
    case 4: tekst = "Błąd chronologi danych."; break;
    case 5:
        tekst = QString("Niepoprawny zakres raportu.") + kCR +
                "Plan pracy nie obejmuje ustalonego przedziału raportowania.";
        break;
    case 6: tekst = "Przekroczona liczba planów pracy."; break;
    case 63: return true;  // aborted by the user: nothing to say
    default: tekst = "Wystąpił błąd biblioteki numer: " + QString::number(code); break;
    }
    if (show)
        komunikatKrytyczny(tekst);
    return true;
}

void WyczyscHarmonogramy()
{
    EdytorPlanu* e = globalne().edytor;
    if (!e)
        return;
    for (int i = 0; i <= 6; ++i) {
        for (Pole p : {Pole::Od, Pole::Do, Pole::PrzeOd, Pole::PrzeDo}) {
            e->ustawTekst(p, i, QString());
            e->ustawWartosc(p, i, QStringLiteral("-1"));
        }
        if (i <= 3) {
            e->ustawTekst(Pole::Pozostale, i, QString());
            e->ustawWartosc(Pole::Pozostale, i, QStringLiteral("-1"));
        }
    }
}

} // namespace grafikon
