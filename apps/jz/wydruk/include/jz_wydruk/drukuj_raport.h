#pragma once
// The passage-list printout: one run of DrukujRaport prints the main
// window's passage list on a printer, a port in text mode or an ASCII file,
// through the printouts' shared channels and page frame.
#include "files/files.h"
#include "wydruk/drukarz.h"
#include "wydruk/ramka.h"
#include "wydruk/ramka_wydruku.h"

#include <QString>
#include <cstdint>
#include <functional>

class QComboBox;
namespace wydruk {
class frmWyborDrukarki;
}

namespace jz {

// What the printout reads of the main window: its printer box, the two
// title labels and the eight cells of each row of the passage list
// (columns and rows from 1).
struct ZrodloRaportu {
    QComboBox* cboDrukarka = nullptr;
    std::function<QString()> lblRaport;
    std::function<QString()> lblOkres;
    std::function<int()> wierszy;
    std::function<QString(int kolumna, int wiersz)> CzytajZListy;
};

// The program's values the printout reads and sets.
struct UstawieniaRaportu {
    uint8_t* KanalWydruku = nullptr;         // set from the printer box and by the port window
    const QString* NazwaPortu = nullptr;     // the port the port window chose
    const uint8_t* StandardOgonkow = nullptr;
    const QString* SciezkaDanych = nullptr;  // the data root
    const QString* Czcionka = nullptr;       // the printer's font
    QString TytulProgramu;                   // the printer error box's title
};

// The proposed name of the report file.
inline constexpr const char* kPlikRaportu = "Raport_obecności.txt";

// Pads a text with alternating blanks and dots, so that the dots fall on
// every second column of the field whatever the text's length.
QString UzupelnijKropkami(const QString& tekst, int szerokosc);

class DrukowanieRaportu : public wydruk::RamkaWydruku {
public:
    ZrodloRaportu zrodlo;
    UstawieniaRaportu ustawienia;
    // The port window, loaded hidden and bound to the program's port values.
    std::function<wydruk::frmWyborDrukarki&()> oknoPortu;
    // The file-error box of the program (tests record it).
    files::ReporterBledu raportBledu;

    void DrukujRaport();

private:
    bool Tresc();
    void DrukujNaglowek();
    void DrukujTytulyKolumn();
    void DrukujWiersz(int wiersz);
    void PustaLinia();
    void NowaStrona();
    void DrukujStopke();
    void DrukujZakonczenie();

    wydruk::RamkaStron ramka_;
    int wierszy_ = 0;
};

} // namespace jz
