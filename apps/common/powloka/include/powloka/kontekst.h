#pragma once
// The program context: what every program holds once for the run and every
// part of it reaches through its program's values (each program's values
// derive from it). The file-error and library-error boxes show under the
// program's title with the program's own wording.
#include "admindata/kontekst.h"
#include "files/files.h"
#include "komunikaty/komunikaty.h"
#include "seams/seams_core.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace powloka {

struct Kontekst {
    QString TytulProgramu;              // the title of the program's windows and boxes
    QString SciezkaDanych;              // the data root
    QString KatalogDanych = "DANE";     // the data folder's name under the root
    QString NazwaPakietu;               // the package name kept by the installer

    // The program's wording of file error 70 (komunikaty::kZablokowany or
    // komunikaty::kZablokowanyWTymMomencie) and of library code 13.
    QString tekst70 = komunikaty::kZablokowany;
    komunikaty::Kod13 kod13 = komunikaty::Kod13::Ogolny;
    // True where a library result asked not to be shown shows nothing at all,
    // not even the box of a code without a text of its own.
    bool bibliotekaTylkoNaZadanie = false;
    // Run after every file-error and library-error report (the administrator
    // program clears its pending file error there).
    std::function<void()> poZgloszeniu;

    // File-error numbers 52 53 55 57 61 68 70 71 75 76: true, with the box
    // when `show`; any other number: false, no box.
    bool PokazBladPliku(int16_t number, const QString& fileName, const QString& secondText = {},
                        bool show = true) const;
    // Library result: false for 0, true for any other, the box as
    // komunikaty::PokazBladBiblioteki shows it under this program's rules.
    bool PokazBladBiblioteki(uint8_t code, bool show) const;
    // A box of the program's own text under its title; the button pressed.
    seams::Answer Komunikat(const QString& tekst, seams::Icon ikona = seams::Icon::Critical,
                            seams::Buttons przyciski = seams::Buttons::Ok, QWidget* rodzic = nullptr) const;
    // The file-error table as the shared file helpers take it.
    files::ReporterBledu reporterBledu() const;
    // What the shared data modules need: the data root, the title, the table.
    admindata::Kontekst kontekstDanych() const;
};

// The program's folder as an absolute path (seams::programDir()).
QString KatalogProgramu();

} // namespace powloka
