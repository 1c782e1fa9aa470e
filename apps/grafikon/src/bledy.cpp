/*
 * Shows the work plan program's message boxes through the shared message helpers, each titled with
 * the program's title, and empties the open editor's schedule fields. reporterBleduPliku only
 * converts its arguments to PokazBladPliku's types for the shared file helpers.
 */
#include "bledy.h"

#include "edytor.h"
#include "globalne.h"
#include "komunikaty/komunikaty.h"
#include "seams/seams.h"

namespace grafikon {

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

bool PokazBladPliku(int16_t number, const QString& fileName, const QString& secondText, bool show)
{
    return komunikaty::PokazBladPliku(globalne().TytulProgramu, komunikaty::kZablokowany, number, fileName,
                                      secondText, show);
}

bool PokazBladBiblioteki(uint8_t code, bool show)
{
    // Code 0 is success: nothing is shown and the caller gets false.
    if (code == 0)
        return false;
    // Without `show` nothing at all is shown, whatever the code: the presence
    // readers test a plan's range so.
    if (show)
        komunikaty::PokazBladBiblioteki(globalne().TytulProgramu, code, true, komunikaty::Kod13::Ogolny);
    return true;
}

void WyczyscHarmonogramy()
{
    // With no editor open there are no fields to clear.
    EdytorPlanu* e = globalne().edytor;
    if (!e)
        return;
    // Days 0..6 of four fields are cleared, and the remaining field only for 0..3. The stored "-1"
    // matches what CzasNaMinuty gives an empty time, so each field's text and value agree.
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
