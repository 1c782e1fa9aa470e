/*
 * The Kontekst methods show file errors, library errors and plain boxes under the program's title,
 * and pass that title and the data paths on to file helpers and data modules. File and library
 * reports both run poZgloszeniu after them when it is set, whether or not a box showed. Plain
 * boxes from Komunikat do not run it. kontekstDanych turns the QString paths into std::string and
 * gives the data modules a reporter that shows file errors the same way.
 */
#include "powloka/kontekst.h"

#include "seams/seams_core.h"

#include <QDir>

namespace powloka {

bool Kontekst::PokazBladPliku(int16_t number, const QString& fileName, const QString& secondText,
                              bool show) const
{
    // The result comes from komunikaty: false for a number outside its table of file errors, which
    // shows no box.
    const bool known = komunikaty::PokazBladPliku(TytulProgramu, tekst70, number, fileName, secondText, show);
    if (poZgloszeniu)
        poZgloszeniu();
    return known;
}

bool Kontekst::PokazBladBiblioteki(uint8_t code, bool show) const
{
    // Code 0 never shows a box and returns false. With bibliotekaTylkoNaZadanie set, a nonzero
    // code shows only when show asks for it. komunikaty may still show nothing for codes it treats
    // as silent.
    if (code != 0 && (show || !bibliotekaTylkoNaZadanie))
        komunikaty::PokazBladBiblioteki(TytulProgramu, code, show, kod13);
    if (poZgloszeniu)
        poZgloszeniu();
    return code != 0;
}

seams::Answer Kontekst::Komunikat(const QString& tekst, seams::Icon ikona, seams::Buttons przyciski,
                                  QWidget* rodzic) const
{
    return seams::messageBox(tekst, przyciski, ikona, TytulProgramu, rodzic);
}

files::ReporterBledu Kontekst::reporterBledu() const
{
    // A copy of the context: a reporter may outlive the values it was taken from.
    return [k = *this](int number, const std::string& fileName, const std::string& secondText, bool show) {
        // The int number is narrowed to int16_t, and the UTF-8 names are turned into QString.
        return k.PokazBladPliku(static_cast<int16_t>(number), QString::fromStdString(fileName),
                                QString::fromStdString(secondText), show);
    };
}

admindata::Kontekst Kontekst::kontekstDanych() const
{
    admindata::Kontekst k;
    k.sciezkaDanych = SciezkaDanych.toStdString();
    k.katalogDanych = KatalogDanych.toStdString();
    k.tytul = TytulProgramu;
    k.raportujBlad = reporterBledu();
    return k;
}

QString KatalogProgramu() { return QDir(seams::programDir()).absolutePath(); }

} // namespace powloka
