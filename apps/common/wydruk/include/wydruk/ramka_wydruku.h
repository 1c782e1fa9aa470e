#pragma once
// The frame a list printout runs in: the printer its routines write to while
// it runs (a system printer or a text channel), the write error of a text
// channel, and the run on the channel the printer box's entry stands for. A
// printout derives from it and keeps only its own head, rows and texts.
#include "files/files.h"
#include "seams/drukowanie.h"
#include "wydruk/drukarz.h"
#include "wydruk/ramka.h"

#include <QString>
#include <cstdint>
#include <functional>

class QComboBox;

namespace wydruk {

class frmWyborDrukarki;

// A fresh page frame of one printout: today's date and the notice line of
// `program`.
RamkaStron NowaRamka(const QString& program);

class RamkaWydruku {
public:
    virtual ~RamkaWydruku() = default;

protected:
    // Where a printout goes, as its program gives it. Every function is
    // asked at the moment the run needs its value (the port window may
    // change the port and its letter table).
    struct Kanaly {
        QComboBox* cbo = nullptr;                    // the printer box; none: no printout
        std::function<void(uint8_t)> ustawKanal;     // the program's channel value, set first
        QString czcionka;                            // the printer font's family
        QString tytul;                               // the title of the printer-error box
        std::function<frmWyborDrukarki&()> oknoPortu;
        std::function<QString()> nazwaPortu;
        seams::ZapisPliku zapis;                     // the save dialog of the report file
        std::function<uint8_t()> tabela;             // the port's letter table
        files::ReporterBledu raport;
    };

    // The channel of the box's current entry: a system printer gets
    // `tresc` twice (pages counted first), a text channel (the port window,
    // or the save dialog and the chosen file replaced) once, then closed.
    void DrukujNaWybranym(RamkaStron& ramka, const Kanaly& k, const std::function<bool()>& tresc);

    // `tresc` with the printer pointers set to `d`, cleared afterwards.
    bool NaDrukarce(DrukarzDrukarki& d, const std::function<bool()>& tresc);
    bool NaKanale(DrukarzTekstowy& d, const std::function<bool()>& tresc);

    // A write of the text channel failed.
    bool blad() const { return dt_ && dt_->blad() != 0; }

    Drukarz* d_ = nullptr;
    DrukarzDrukarki* dp_ = nullptr;  // the system printer, else null
    DrukarzTekstowy* dt_ = nullptr;  // the text channel, else null
};

} // namespace wydruk
