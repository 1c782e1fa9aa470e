#pragma once
// The event-list printout of the event editor: the events of one employee
// on a printer, a port in text mode or an ASCII file.
#include "files/files.h"
#include "wydruk/drukarz.h"
#include "wydruk/ramka.h"
#include "wydruk/ramka_wydruku.h"

#include <QString>
#include <functional>

class QComboBox;
namespace wydruk {
class frmWyborDrukarki;
}

namespace duvuvedu {

// What the printout reads of the event editor: its printer box, the caption
// pairs of its header and the six cells of each row (trimmed, from 1).
struct ZrodloZdarzen {
    QComboBox* cboDrukarka = nullptr;
    std::function<int()> wierszy;
    std::function<QString(int kolumna, int wiersz)> ListRead;
    QString lblOpis, lblDzien, lblDlaPrac, lblNrKarty, lblImieNazwisko, lblImie, lblOpisGrupa, lblGrupa;
};

class DrukujPodglad : public wydruk::RamkaWydruku {
public:
    // The port window and the file-error box (the main window's).
    std::function<wydruk::frmWyborDrukarki&()> oknoPortu;
    files::ReporterBledu raportBledu;

    void DrukujZdarzenia(const ZrodloZdarzen& zrodlo);

private:
    bool Tresc();
    void DrukujNaglowekZdarzen();
    void DrukujTytulyZdarzen();
    void DrukujZdarzenie(int wiersz);
    void DrukujZakonczenieZdarzen();
    void NowaStronaZdarzen();
    void PustaLiniaZdarzen();
    void DrukujStopkeZdarzen();

    const ZrodloZdarzen* z_ = nullptr;
    wydruk::RamkaStron ramka_;
    int wierszy_ = 0;
};

// The program's event-list printout.
DrukujPodglad& drukujPodglad();

} // namespace duvuvedu
