/*
 * Checks and clears the editor's day schedule fields before a schedule plan is written.
 * SprawdzHarmonogramy first calls UporzadkujHarmonogramy, which passes each stored schedule
 * through planfile::normaliseSchedule and writes back only the values that moved. It then checks
 * the text lengths and the break faults, and PokazBladHarmonogramu reports only the first fault
 * found. Schedule kWolny is skipped by both checks, while WyczyscHarmonogramy resets all seven
 * schedules and sets their stored values to "-1".
 */
#include "harmonogramy.h"

#include "czas.h"
#include "edytor.h"
#include "globalne.h"
#include "seams/seams_core.h"

#include <planfile/plan_build.h>

namespace grafikon {

namespace {

constexpr int kWolny = planfile::kFreeSchedule;

// Gathers the four stored values of schedule i, not their shown texts, into one DaySchedule for
// the plan module.
planfile::DaySchedule zapisaneWartosci(const EdytorPlanu& e, int i)
{
    planfile::DaySchedule s;
    s.workFrom = Wartosc(e.wartosc(Pole::Od, i));
    s.workTo = Wartosc(e.wartosc(Pole::Do, i));
    s.breakFrom = Wartosc(e.wartosc(Pole::PrzeOd, i));
    s.breakTo = Wartosc(e.wartosc(Pole::PrzeDo, i));
    return s;
}

} // namespace

void UporzadkujHarmonogramy()
{
    EdytorPlanu* e = globalne().edytor;
    for (int i = 0; i <= 6; ++i) {
        if (i == kWolny)
            continue;
        const planfile::DaySchedule przed = zapisaneWartosci(*e, i);
        const planfile::DaySchedule po = planfile::normaliseSchedule(przed);
        // Only the values that moved are written back.
        if (po.workTo != przed.workTo)
            e->ustawWartosc(Pole::Do, i, QString::number(po.workTo));
        if (po.breakFrom != przed.breakFrom)
            e->ustawWartosc(Pole::PrzeOd, i, QString::number(po.breakFrom));
        if (po.breakTo != przed.breakTo)
            e->ustawWartosc(Pole::PrzeDo, i, QString::number(po.breakTo));
    }
}

void PokazBladHarmonogramu(BladHarmonogramu blad, uint8_t harmonogram)
{
    QString tekst;
    // PrzeOd is the default focus for both break faults; only a bad entry moves the focus to Od.
    Pole pole = Pole::PrzeOd;
    switch (blad) {
    case BladHarmonogramu::Wpis:
        tekst = "Sprawdź poprawność wpisu w polu.";
        pole = Pole::Od;
        break;
    case BladHarmonogramu::PrzerwaNiepelna:
        tekst = "Błędny wpis godzin przerw. Proszę uzupełnić wpis w polu tekstowym.";
        break;
    case BladHarmonogramu::PrzerwaPozaPraca:
        tekst = "Błędny wpis godzin przerw. Godziny przerw nie występują w obszarze pracy.";
        break;
    }
    globalne().Komunikat(tekst, seams::Icon::Exclamation);
    globalne().edytor->ustawFokus(pole, harmonogram);
}

bool SprawdzHarmonogramy()
{
    UporzadkujHarmonogramy();
    EdytorPlanu* e = globalne().edytor;
    for (int i = 0; i <= 6; ++i) {
        if (i == kWolny)
            continue;
        for (Pole p : {Pole::Od, Pole::Do, Pole::PrzeOd, Pole::PrzeDo, Pole::Pozostale}) {
            // Only schedules 0..3 have a Pozostale field, which matches what WyczyscHarmonogramy
            // clears.
            if (p == Pole::Pozostale && i > 3)
                continue;
            const auto dlugosc = e->tekst(p, i).trimmed().size();
            // A trimmed text of four characters, for example, fails at once and puts the focus
            // into Od of schedule i.
            if (dlugosc != 0 && dlugosc != 5) {
                PokazBladHarmonogramu(BladHarmonogramu::Wpis, static_cast<uint8_t>(i));
                return false;
            }
        }
    }
    for (int i = 0; i <= 6; ++i) {
        if (i == kWolny)
            continue;
        // The plan module's fault numbers: 2 a break with one end, 3 a break
        // outside the working time.
        switch (planfile::scheduleFault(zapisaneWartosci(*e, i))) {
        case 0: break;
        case 2: PokazBladHarmonogramu(BladHarmonogramu::PrzerwaNiepelna, static_cast<uint8_t>(i)); return false;
        // Any fault number other than 0 and 2 is shown as a break outside the working time.
        default: PokazBladHarmonogramu(BladHarmonogramu::PrzerwaPozaPraca, static_cast<uint8_t>(i)); return false;
        }
    }
    return true;
}

void WyczyscHarmonogramy()
{
    EdytorPlanu* e = globalne().edytor;
    // With no editor set there is nothing to clear.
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
