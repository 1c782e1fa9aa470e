#include "zapis.h"

#include "czas.h"
#include "edytor.h"
#include "globalne.h"
#include "harmonogramy.h"
#include "seams/seams_core.h"

#include <files/files.h>
#include <planfile/plan_build.h>
#include <platform/file.h>
#include <platform/paths.h>

namespace grafikon {

namespace {

constexpr char kCR = '\r';

QString bladSciezki()
{
    return "Nie można zapisać pliku planu pracy. Ścieżka dostępu do plików planu pracy jest błędna.";
}

void zapisano() { globalne().Komunikat("Plan pracy został poprawnie zapisany do pliku.", seams::Icon::Information); }

// A failure always has a number: one the file layer could not name is an
// I/O error.
int16_t numerBledu(platform::FileError blad)
{
    const int n = files::numerBleduPliku(blad);
    return static_cast<int16_t>(n == 0 ? 57 : n);
}

std::string sciezka(const QString& s) { return platform::resolvePath(s.toStdString()); }

// Which leftovers a save of the plan may clear: all while it holds the
// plan's lock, else only stale ones.
platform::Leftovers pozostalosci(std::optional<ZgrLockHandle> blokada)
{
    return blokada.value_or(globalne().BlokadaPlanu) > 0 ? platform::Leftovers::Any
                                                          : platform::Leftovers::Stale;
}

// A stored value of -1 (empty) stays; any other is taken as a time of day.
int32_t poraDnia(int32_t v) { return v < 0 ? planfile::kEmpty : v % 1440; }

// The editor on the day where the rejected area starts: its month shown
// first, then the day's cell and colour remembered and the blink started.
void pokazDzienBledu(int32_t minuta)
{
    GrafikonGlobals& g = globalne();
    EdytorPlanu* e = g.edytor;
    const QDate dzien = dataDnia(minuta / 1440);
    e->ustawMiesiac(dzien);
    e->cmdMiesiac_Click(255);
    g.dzienBledu.dzien = dzien.day() - 1;
    e->zapamietajKolorBledu(g.PierwszyDzienMiesiaca - 1 + dzien.day() - 1);
    e->uruchomMiganie();
}

} // namespace

bool ZapiszPlanHarmonogramowy(const QString& nazwa, bool komunikaty, std::optional<ZgrLockHandle> blokada)
{
    GrafikonGlobals& g = globalne();
    EdytorPlanu* e = g.edytor;
    // Schedules.
    if (!SprawdzHarmonogramy())
        return false;
    // The temporary folder.
    if (libbind::SetDir(g.KatalogTymczasowy.toStdString()) != 0) {
        if (komunikaty)
            g.Komunikat(bladSciezki());
        return false;
    }
    if (g.TablicaDni.empty())
        return false;

    // The plan as the editor holds it: the entries from the stored
    // values, the file's schedule table from the texts.
    planfile::SchedulePlan plan;
    plan.firstDay = g.PierwszyDzienTablicy;
    plan.daySchedules.reserve(g.TablicaDni.size());
    for (int32_t s : g.TablicaDni)
        plan.daySchedules.push_back(static_cast<uint8_t>(s < 0 || s > 6 ? 255 : s));
    for (int i = 0; i <= 6; ++i) {
        if (i == planfile::kFreeSchedule)
            continue;
        planfile::DaySchedule& s = plan.schedules[static_cast<size_t>(i)];
        s.workFrom = poraDnia(Wartosc(e->wartosc(Pole::Od, i)));
        s.workTo = poraDnia(Wartosc(e->wartosc(Pole::Do, i)));
        s.breakFrom = poraDnia(Wartosc(e->wartosc(Pole::PrzeOd, i)));
        s.breakTo = poraDnia(Wartosc(e->wartosc(Pole::PrzeDo, i)));
    }
    plan.windows.earlierEntry = Wartosc(e->wartosc(Pole::Pozostale, 0));
    plan.windows.maxOvertime = Wartosc(e->wartosc(Pole::Pozostale, 1));
    plan.windows.maxBreak = Wartosc(e->wartosc(Pole::Pozostale, 2));
    plan.windows.laterExit = Wartosc(e->wartosc(Pole::Pozostale, 3));

    planfile::BuildResult built = planfile::buildSchedulePlan(plan);
    if (!built.ok() && built.error != planfile::BuildError::Overlap) {
        // The field checks let nothing else through; a value that still does
        // not fit is a field to correct.
        PokazBladHarmonogramu(BladHarmonogramu::Wpis, static_cast<uint8_t>(built.schedule < 0 ? 0 : built.schedule));
        return false;
    }
    planfile::PlanFile& f = built.file;
    for (int i = 0; i <= 6; ++i) {
        if (i == planfile::kFreeSchedule)
            continue;
        const auto c = static_cast<size_t>(i);
        f.scheduleTable[planfile::kRowWorkFrom][c] = static_cast<int16_t>(CzasNaMinuty(e->tekst(Pole::Od, i)));
        f.scheduleTable[planfile::kRowWorkTo][c] = static_cast<int16_t>(CzasNaMinuty(e->tekst(Pole::Do, i)));
        f.scheduleTable[planfile::kRowBreakFrom][c] = static_cast<int16_t>(CzasNaMinuty(e->tekst(Pole::PrzeOd, i)));
        f.scheduleTable[planfile::kRowBreakTo][c] = static_cast<int16_t>(CzasNaMinuty(e->tekst(Pole::PrzeDo, i)));
    }
    for (int i = 0; i <= 3; ++i)
        f.scheduleTable[planfile::kRowWindows][static_cast<size_t>(i)] =
            static_cast<int16_t>(CzasNaMinuty(e->tekst(Pole::Pozostale, i)));
    f.params.allowedBreak = CzasNaMinuty(e->tekst(Pole::Pozostale, 2));
    const std::string bajty = planfile::encodePlanFile(f);

    // The file is laid out in the temporary folder under the plan's name.
    const QString nazwaPliku = nazwa.trimmed() + ".PLN";
    const std::string tymczasowy = sciezka(g.KatalogTymczasowy + "/" + nazwaPliku);
    platform::FileError blad = platform::FileError::None;
    {
        platform::File plik = platform::File::open(tymczasowy, platform::Access::ReadWrite, platform::Share::None,
                                                   platform::Disposition::CreateAlways, &blad);
        if (!plik.isOpen() || !plik.write(bajty)) {
            if (plik.isOpen())
                blad = plik.lastError();
            g.PokazBladPliku(numerBledu(blad), QString(), QString(), komunikaty);
            return false;
        }
    }
    // Areas that do not follow one another: the stored plan stays, the
    // laid-out file stays for a look, and the editor goes to the day.
    if (built.error == planfile::BuildError::Overlap) {
        if (komunikaty)
            g.Komunikat(QString::fromStdString(planfile::overlapMessage(built.overlapEntry)));
        pokazDzienBledu(built.overlapEntry.minute);
        return false;
    }
    // Published in one step: a reader opening the plan meanwhile gets the
    // old file or the new one, never a half-copied one.
    const std::string docelowy = sciezka(katalogPlanow(g) + nazwaPliku);
    if (!platform::rewriteFile(docelowy, bajty, nullptr, pozostalosci(blokada))) {
        if (komunikaty)
            g.Komunikat(bladSciezki());
        return false;
    }
    // The laid-out copy has done its work; the plan is saved.
    files::UsunPlik(tymczasowy, false, g.reporterBledu(), files::BrakPliku::Usuniety);
    if (komunikaty)
        zapisano();
    g.ZmianyNiezapisane = false;
    return true;
}

bool ZapiszPlanBezPlanuPracy(const QString& nazwa, bool komunikat, bool nowyPlan,
                             std::optional<ZgrLockHandle> blokada)
{
    GrafikonGlobals& g = globalne();
    EdytorPlanu* e = g.edytor;
    planfile::PresencePlan plan;
    plan.firstDay = dzienDaty(e->zakresOd(Zakres::Edytor));
    plan.lastDay = dzienDaty(e->zakresDo(Zakres::Edytor));
    plan.dailyNorm = Wartosc(e->wartosc(Pole::Norma, 0));
    plan.dayStart = Wartosc(e->wartosc(Pole::StartDnia, 0));
    for (int w = 0; w < 7; ++w)
        plan.weekdayFlags[static_cast<size_t>(w)] = static_cast<uint8_t>(Wartosc(e->tagDnia(w)));
    plan.includeDaysOff = e->dniWolneZaznaczone();
    if (plan.includeDaysOff && g.DniWolneWczytane) {
        for (const DzienWolnyPlanu& d : g.DniWolne) {
            const QDate klucz = dataDnia(d.data / 1440);
            plan.daysOff.push_back({{d.rok + 2000, klucz.month(), klucz.day()}, d.cykl != 0});
        }
    }
    plan.newPlan = nowyPlan;
    const planfile::BuildResult built = planfile::buildPresencePlan(plan);
    if (!built.ok()) {
        // Only a range or start of day no picker or field lets through.
        g.PokazBladPliku(75, QString(), QString(), komunikat);
        return false;
    }
    // The old plan is replaced in one step: never deleted before the new one
    // is complete.
    const std::string docelowy = sciezka(katalogPlanow(g) + nazwa + ".PLN");
    platform::FileError blad = platform::FileError::None;
    if (!platform::rewriteFile(docelowy, planfile::encodePlanFile(built.file), &blad, pozostalosci(blokada))) {
        g.PokazBladPliku(numerBledu(blad), QString(), QString(), komunikat);
        return false;
    }
    e->zatrzymajMiganie();
    if (komunikat)
        zapisano();
    g.ZmianyNiezapisane = false;
    return true;
}

} // namespace grafikon
