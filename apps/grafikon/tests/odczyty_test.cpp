/*
 * Tests reading plan files back into the editor. They cover the time texts, and schedule and
 * presence plans written by the save routines and reopened into a second fake editor. They also
 * cover plans in the older layout built with StaryPlan, damaged or cut headers, the plan lock
 * taken before any read, and the list of plan names. A test writes bytes into the fixture's plan
 * folder, probes the kind with SprawdzTypPlanu (which also sets NowyFormat), then calls the reader
 * for that kind and format. Readers work on the shared grafikon::globalne() state and the editor
 * it points at, so tests that release a lock set BlokadaPlanu back to -1 before opening again.
 */
#include "edytor_fake.h"
#include "odczyty.h"
#include "stary_plan.h"
#include "zapis.h"

#include <planfile/plan_build.h>
#include <platform/le.h>

#include <sys/wait.h>
#include <unistd.h>

namespace grafikon_test {
namespace {

using testing_support::readFile;
using testing_support::writeFile;

class Odczyt : public GrafikonFixture {
protected:
    // True when the lock file for the plan exists under the data tree's LOCK/PlnEdit folder, the
    // state another editor process would meet.
    bool lockHeldElsewhere(const std::string& nazwa)
    {
        // A second take in this process would be refused as well; the lock
        // file being in place is what another editor meets.
        return fs::exists(tree.dane() / "LOCK" / "PlnEdit" / nazwa);
    }
    // Opens a plan the way the editor chooses a reader: the probe gives the kind and sets
    // NowyFormat, and these two pick one of four readers. A file the probe cannot place gives
    // false without any reader running.
    bool otworz(const QString& nazwa)
    {
        const std::optional<grafikon::TypPlanu> typ = grafikon::SprawdzTypPlanu(nazwa);
        const bool nowy = grafikon::globalne().NowyFormat;
        if (typ == grafikon::TypPlanu::Harmonogramowy)
            return nowy ? grafikon::OtworzPlanHarmonogramowy(nazwa) : grafikon::OtworzPlanHarmonogramowyStary(nazwa);
        if (typ == grafikon::TypPlanu::BezPlanuPracy)
            return nowy ? grafikon::OtworzPlanBezPlanuPracy(nazwa) : grafikon::OtworzPlanBezPlanuPracyStary(nazwa);
        return false;
    }
};

// CzasBezZer wraps minutes into one day without leading zeros: 1530 is 1440 plus 90, so "1:30",
// and -1 is 1439, so "23:59". MinutyNaGodzine pads to two digits and shows a whole day as "00:00".
// CzasNaMinuty gives -1 for blank text and 8*60+30 = 510 for "08:30".
TEST_F(Odczyt, TimeTexts)
{
    EXPECT_EQ(grafikon::CzasBezZer(480), "8:0");
    EXPECT_EQ(grafikon::CzasBezZer(1530), "1:30");
    EXPECT_EQ(grafikon::CzasBezZer(-1), "23:59");
    EXPECT_EQ(grafikon::MinutyNaGodzine(1440), "00:00");
    EXPECT_EQ(grafikon::MinutyNaGodzine(545), "09:05");
    EXPECT_EQ(grafikon::CzasNaMinuty("  "), -1);
    EXPECT_EQ(grafikon::CzasNaMinuty("08:30"), 510);
    EXPECT_EQ(grafikon::CzasNaMinuty("8:00"), 480);
    EXPECT_EQ(grafikon::nazwaMiesiaca(QDate(2001, 3, 5)), "MARZEC 2001");
    EXPECT_EQ(grafikon::nazwaMiesiaca(QDate(2004, 10, 1)), "PAŹDZIERNIK 2004");
}

TEST_F(Odczyt, SchedulePlanComesBackAsWritten)
{
    // Schedule 0 gets hours and a break, schedule 3 an overnight shift, and schedule 1 only an
    // allowance, so the reader has to restore each field independently.
    edytor.wpisz(Pole::Od, 0, "08:00");
    edytor.wpisz(Pole::Do, 0, "16:00");
    edytor.wpisz(Pole::PrzeOd, 0, "12:00");
    edytor.wpisz(Pole::PrzeDo, 0, "12:30");
    edytor.wpisz(Pole::Od, 3, "22:00");
    edytor.wpisz(Pole::Do, 3, "06:00");
    edytor.wpisz(Pole::Pozostale, 1, "02:00");
    auto& g = grafikon::globalne();
    // Day numbers count from 1 January 2000 as day 0: 366 days of 2000 plus 59 days of January and
    // February 2001 give 425.
    g.PierwszyDzienTablicy = 425;  // 1 March 2001
    // Four days from 1 to 4 March, one schedule index per day; 4 is the day off.
    g.TablicaDni = {0, 3, 4, 0};
    ASSERT_TRUE(grafikon::ZapiszPlanHarmonogramowy("ZMIANY", false));

    // Clearing the globals and reading into a second editor ensures that everything checked below
    // came from the file rather than from the writer's state.
    grafikon::resetGlobalne();
    EdytorFake drugi;
    auto& h = grafikon::globalne();
    h.SciezkaDanych = root();
    h.edytor = &drugi;
    EXPECT_EQ(grafikon::SprawdzTypPlanu("ZMIANY"), grafikon::TypPlanu::Harmonogramowy);
    EXPECT_TRUE(h.NowyFormat);
    // Set beforehand so the check further down proves that opening clears the unsaved-changes
    // flag.
    h.ZmianyNiezapisane = true;
    ASSERT_TRUE(grafikon::OtworzPlanHarmonogramowy("ZMIANY"));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(h.PierwszyDzienTablicy, 425);
    EXPECT_EQ(h.TablicaDni, (std::vector<int32_t>{0, 3, 4, 0}));
    // The four-entry day array starting at day 425 gives the plan's range 1 to 4 March 2001, and
    // the month label follows the first day.
    EXPECT_EQ(drugi.zakresOd(Zakres::NowyPlan), QDate(2001, 3, 1));
    EXPECT_EQ(drugi.zakresDo(Zakres::NowyPlan), QDate(2001, 3, 4));
    EXPECT_EQ(drugi.lblOd1, "01-03-2001");
    EXPECT_EQ(drugi.lbldo1, "04-03-2001");
    EXPECT_EQ(drugi.lblMiesiac, "MARZEC 2001");
    EXPECT_EQ(drugi.miesiac, QDate(2001, 3, 1));
    // Texts as the file gives them, without leading zeros; each field's
    // procedure then stored its minutes.
    EXPECT_EQ(drugi.wpisany(Pole::Od, 0), "8:0");
    EXPECT_EQ(drugi.wpisany(Pole::Do, 0), "16:0");
    EXPECT_EQ(drugi.wpisany(Pole::PrzeOd, 0), "12:0");
    EXPECT_EQ(drugi.wpisany(Pole::PrzeDo, 0), "12:30");
    EXPECT_EQ(drugi.wpisany(Pole::Od, 3), "22:0");
    EXPECT_EQ(drugi.wpisany(Pole::Do, 3), "6:0");
    EXPECT_EQ(drugi.wpisany(Pole::Od, 1), "");
    EXPECT_EQ(drugi.wpisany(Pole::PrzeOd, 1), "");  // an empty break pair stays empty
    EXPECT_EQ(drugi.wpisany(Pole::Pozostale, 0), "");
    EXPECT_EQ(drugi.wpisany(Pole::Pozostale, 1), "2:0");
    // The field procedure ran on the text it was given and stored 8*60 = 480 minutes.
    EXPECT_EQ(drugi.wartosc(Pole::Od, 0), "480");
    EXPECT_TRUE(h.HarmonogramyWczytane);
    EXPECT_TRUE(h.TablicaDniGotowa);
    EXPECT_FALSE(h.ZmianyNiezapisane);
    // The lock is taken before reading, and its handle is recorded in both BlokadaPlanu and
    // WynikBlokady.
    EXPECT_GT(h.BlokadaPlanu, 0);
    EXPECT_EQ(h.WynikBlokady, h.BlokadaPlanu);
    EXPECT_TRUE(lockHeldElsewhere("ZMIANY.PLN"));
    // The lock's info file names the fixture's user and computer.
    EXPECT_EQ(readFile(tree.dane() / "LOCK" / "PlnEdit" / "INFO" / "ZMIANY.PLN"), "operator z PC01");
    // The buttons are blocked for the whole read, and the month is redrawn in place with the same
    // call the calendar tests make after setting a month.
    EXPECT_EQ(drugi.log.first(), "Blokuj_Przyciski 1");
    EXPECT_EQ(drugi.log.last(), "Blokuj_Przyciski 0");
    EXPECT_TRUE(drugi.log.contains("cmdMiesiac_Click 255"));
}

TEST_F(Odczyt, PresencePlanComesBackAsWritten)
{
    // Tuesday 1 to Friday 7 January 2000, with week flags marking the two ends of the week as 1
    // and the rest as 2.
    edytor.ustawZakres(Zakres::Edytor, QDate(2000, 1, 1), QDate(2000, 1, 7));
    edytor.wpisz(Pole::StartDnia, 0, "06:00");
    edytor.wpisz(Pole::Norma, 0, "07:30");
    const int flagi[7] = {1, 2, 2, 2, 2, 2, 1};
    for (int w = 0; w < 7; ++w)
        edytor.ustawDzien(w, QString::number(flagi[w]), 0);
    // Ticking the days-off box before the save should come back as DniWolneWlaczone.
    edytor.chkDniWolne = true;
    ASSERT_TRUE(grafikon::ZapiszPlanBezPlanuPracy("OBECNOSC", false, false));

    EdytorFake drugi;
    auto& g = grafikon::globalne();
    g.edytor = &drugi;
    EXPECT_EQ(grafikon::SprawdzTypPlanu("OBECNOSC"), grafikon::TypPlanu::BezPlanuPracy);
    EXPECT_TRUE(g.NowyFormat);
    ASSERT_TRUE(grafikon::OtworzPlanBezPlanuPracy("OBECNOSC"));
    EXPECT_EQ(drugi.zakresOd(Zakres::Edytor), QDate(2000, 1, 1));
    EXPECT_EQ(drugi.zakresDo(Zakres::Edytor), QDate(2000, 1, 7));
    // The calendar has 42 cells in weeks starting on Sunday, so columns 0 and 6 carry the tag "1"
    // with colour 0 and the others the tag "2" with colour 1.
    for (int k = 0; k < 42; ++k) {
        const bool wolny = k % 7 == 0 || k % 7 == 6;
        EXPECT_EQ(drugi.tagi[static_cast<size_t>(k)], wolny ? "1" : "2") << k;
        EXPECT_EQ(drugi.kolory[static_cast<size_t>(k)], wolny ? 0 : 1) << k;
    }
    EXPECT_EQ(drugi.tekst(Pole::Norma, 0), "07:30");
    // Norm 07:30 is stored as 450 minutes and day start 06:00 as 360.
    EXPECT_EQ(drugi.wartosc(Pole::Norma, 0), "450");
    EXPECT_EQ(drugi.tekst(Pole::StartDnia, 0), "06:00");
    EXPECT_EQ(drugi.wartosc(Pole::StartDnia, 0), "360");
    EXPECT_TRUE(g.DniWolneWlaczone);
    EXPECT_EQ(g.WynikBiblioteki, 0);
    EXPECT_GT(g.BlokadaPlanu, 0);
    EXPECT_TRUE(seams.boxes.empty());
}

// A norm of a whole day (1440) shows as "00:00"; saved untouched it stays 1440.
TEST_F(Odczyt, WholeDayNormSurvivesOpenAndSave)
{
    // The file stores the norm as a correction added to 1440, so a norm of 1440 is written with
    // correction 0.
    planfile::PresencePlan p = planfile::weekdayPresencePlan({2000, 1, 3}, {2000, 1, 9}, 0, 1440);
    ASSERT_TRUE(planfile::writePresencePlan(plan("DOBA"), p));
    ASSERT_TRUE(otworz("DOBA"));
    // The field text wraps to "00:00", but its stored minutes stay 1440, so saving untouched
    // writes correction 0 again.
    EXPECT_EQ(edytor.tekst(Pole::Norma, 0), "00:00");
    EXPECT_EQ(edytor.wartosc(Pole::Norma, 0), "1440");
    ASSERT_TRUE(grafikon::ZapiszPlanBezPlanuPracy("DOBA", false, false));
    const auto r = planfile::readPlanFile(plan("DOBA"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.plan.params.normCorrection, 0);
}

TEST_F(Odczyt, FileWithoutDayStartField)
{
    // Monday 3 to Sunday 9 January 2000, with weekdays on 07:00-15:00.
    planfile::SchedulePlan s = planfile::weekdaySchedulePlan({2000, 1, 3}, {2000, 1, 9},
                                                             planfile::DaySchedule::work(7, 0, 15, 0));
    planfile::BuildResult b = planfile::buildSchedulePlan(s);
    ASSERT_TRUE(b.ok());
    // Marking the file as lacking the day-start field makes the reader skip that field without
    // losing the schedules after it.
    b.file.formatMark = planfile::kFormatMarkNoDayStart;
    writeFile(plan("KROTKI"), planfile::encodePlanFile(b.file));
    ASSERT_TRUE(otworz("KROTKI"));
    // Monday to Friday get schedule 0 and the weekend gets the day off 4.
    EXPECT_EQ(grafikon::globalne().TablicaDni, (std::vector<int32_t>{0, 0, 0, 0, 0, 4, 4}));
    EXPECT_EQ(edytor.wpisany(Pole::Od, 0), "7:0");
    // Drops the first plan's lock and clears the handle before the second file is opened in the
    // same test.
    grafikon::globalne().BlokadaPlanu > 0 ? (void)libbind::velbase().ZGRB_DeleteLock(grafikon::globalne().BlokadaPlanu)
                                          : (void)0;
    grafikon::globalne().BlokadaPlanu = -1;

    planfile::BuildResult o = planfile::buildPresencePlan(planfile::weekdayPresencePlan({2000, 1, 3}, {2000, 1, 9}, 360));
    o.file.formatMark = planfile::kFormatMarkNoDayStart;
    writeFile(plan("KROTKIB"), planfile::encodePlanFile(o.file));
    ASSERT_TRUE(otworz("KROTKIB"));
    // A presence plan without the field shows day start 00:00, even though 360 was given to the
    // builder.
    EXPECT_EQ(edytor.tekst(Pole::StartDnia, 0), "00:00");
    EXPECT_EQ(edytor.tagi[1], "2");
}

TEST_F(Odczyt, OldPresencePlan)
{
    StaryPlan s;
    // Bit 0 of the flags is clear, which makes this a presence plan for the probe.
    s.flagi = 2;  // presence plan, days off included
    // The norm is the correction plus one day: -960 + 1440 = 480 minutes.
    s.normCorrection = -960;
    s.dni = std::string("\x04\x00\x00\x00\x00\x00\x04", 7);
    // Fourteen table days from 1 January 2000 end the editor's range on 14 January.
    s.dniTabeli = 14;
    writeFile(plan("STARY"), s.bajty());
    // The old layout has no day start, so the 05:00 entered here has to be replaced by 00:00 and
    // 0.
    edytor.wpisz(Pole::StartDnia, 0, "05:00");
    EXPECT_EQ(grafikon::SprawdzTypPlanu("STARY"), grafikon::TypPlanu::BezPlanuPracy);
    EXPECT_FALSE(grafikon::globalne().NowyFormat);
    ASSERT_TRUE(grafikon::OtworzPlanBezPlanuPracyStary("STARY"));
    const char* oczekiwane[7] = {"1", "2", "2", "2", "2", "2", "1"};
    for (int k = 0; k < 42; ++k)
        EXPECT_EQ(edytor.tagi[static_cast<size_t>(k)], oczekiwane[k % 7]) << k;
    EXPECT_EQ(edytor.kolory[0], 0);
    EXPECT_EQ(edytor.kolory[1], 1);
    EXPECT_EQ(edytor.tekst(Pole::StartDnia, 0), "00:00");
    EXPECT_EQ(edytor.wartosc(Pole::StartDnia, 0), "0");
    EXPECT_EQ(edytor.wartosc(Pole::Norma, 0), "480");
    EXPECT_EQ(edytor.zakresDo(Zakres::Edytor), QDate(2000, 1, 14));
    EXPECT_TRUE(grafikon::globalne().DniWolneWlaczone);

    // Saved, it is a current file.
    ASSERT_TRUE(grafikon::ZapiszPlanBezPlanuPracy("STARY", false, false));
    EXPECT_EQ(grafikon::SprawdzTypPlanu("STARY"), grafikon::TypPlanu::BezPlanuPracy);
    EXPECT_TRUE(grafikon::globalne().NowyFormat);
}

// Fixture for older schedule plans, adding a four-schedule file to the Odczyt helpers.
class StaryHarmonogramowy : public Odczyt {
protected:
    // An older schedule plan for 1 to 4 February 2000. Each row of wiersze is one field across
    // schedules 0 to 3, in the order from, to, break from, break to, allowances, with -1 for an
    // empty entry. The day bytes give schedules 0, 1, 4 and 1.
    StaryPlan plan4()
    {
        StaryPlan s;
        s.flagi = 1;
        s.pierwszy = 31;  // 1 February 2000
        s.ostatni = 34;
        s.wiersze = {{{480, 360, -1, -1}, {960, 840, -1, -1}, {720, -1, -1, -1}, {750, -1, -1, -1},
                      {30, 60, 15, -1}}};
        s.dni = std::string("\x00\x01\x04\x01", 4);
        return s;
    }
};

TEST_F(StaryHarmonogramowy, OpensWithFourSchedulesAndLeavesTheOthers)
{
    // The older layout holds schedules 0 to 3 only, so texts typed into schedules 5 and 6
    // beforehand must survive the read.
    writeFile(plan("STARY"), plan4().bajty());
    edytor.wpisz(Pole::Od, 5, "09:15");  // schedules 4..6 keep what they held
    edytor.wpisz(Pole::Do, 6, "17:45");
    EXPECT_EQ(grafikon::SprawdzTypPlanu("STARY"), grafikon::TypPlanu::Harmonogramowy);
    EXPECT_FALSE(grafikon::globalne().NowyFormat);
    ASSERT_TRUE(grafikon::OtworzPlanHarmonogramowyStary("STARY"));
    auto& g = grafikon::globalne();
    EXPECT_EQ(g.PierwszyDzienTablicy, 31);
    EXPECT_EQ(g.TablicaDni, (std::vector<int32_t>{0, 1, 4, 1}));
    // Row 0 gives 480 and 360 minutes, shown as "8:0" and "6:0"; a -1 entry is left empty.
    EXPECT_EQ(edytor.wpisany(Pole::Od, 0), "8:0");
    EXPECT_EQ(edytor.wpisany(Pole::Od, 1), "6:0");
    EXPECT_EQ(edytor.wpisany(Pole::PrzeOd, 0), "12:0");
    EXPECT_EQ(edytor.wpisany(Pole::PrzeOd, 1), "");
    EXPECT_EQ(edytor.wpisany(Pole::Pozostale, 2), "0:15");
    EXPECT_EQ(edytor.wpisany(Pole::Pozostale, 3), "");
    EXPECT_EQ(edytor.tekst(Pole::Od, 5), "09:15");
    EXPECT_EQ(edytor.tekst(Pole::Do, 6), "17:45");
    // The reader never fed schedules 4 and 5, so the fake still reports its untouched marker while
    // the typed texts remain.
    EXPECT_EQ(edytor.wpisany(Pole::Od, 4), "(nic)");
    EXPECT_EQ(edytor.wpisany(Pole::Od, 5), "(nic)");
    EXPECT_EQ(edytor.lblMiesiac, "LUTY 2000");

    // Saved, it is a current file that probes as such.
    ASSERT_TRUE(grafikon::ZapiszPlanHarmonogramowy("STARY", false));
    EXPECT_EQ(grafikon::SprawdzTypPlanu("STARY"), grafikon::TypPlanu::Harmonogramowy);
    EXPECT_TRUE(g.NowyFormat);
}

TEST_F(StaryHarmonogramowy, DayByteAboveFourIsDamaged)
{
    // A day byte of 5 lies outside the schedules 0 to 4, so the read fails after the lock is taken
    // and without a box of its own.
    StaryPlan s = plan4();
    s.dni[2] = '\x05';
    writeFile(plan("STARY"), s.bajty());
    EXPECT_FALSE(grafikon::OtworzPlanHarmonogramowyStary("STARY"));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_GT(grafikon::globalne().WynikBlokady, 0);
}

// The older layout holds two work-from times where the current one keeps
// its mark: 84 minutes, then 00:00, read together as the mark 84.
TEST_F(StaryHarmonogramowy, OldFileWhoseTimesLookLikeTheMarkProbesAsCurrent)
{
    // Making the first two from times 84 and 0 puts into the mark's place what the probe reads as
    // the current format's mark, so it switches NowyFormat on.
    StaryPlan s = plan4();
    s.wiersze[0][0] = 84;
    s.wiersze[0][1] = 0;
    writeFile(plan("STARY"), s.bajty());
    grafikon::globalne().NowyFormat = false;
    EXPECT_TRUE(grafikon::SprawdzTypPlanu("STARY").has_value());
    EXPECT_TRUE(grafikon::globalne().NowyFormat);
}

TEST_F(Odczyt, ProbeTakesTheKindFromBitZeroOnly)
{
    planfile::BuildResult b = planfile::buildSchedulePlan(
        planfile::weekdaySchedulePlan({2000, 1, 3}, {2000, 1, 4}, planfile::DaySchedule::work(8, 0, 16, 0)));
    ASSERT_TRUE(b.ok());
    // Flags 3 have bit 0 set, so the probe returns a schedule plan; bit 1 does not change the
    // kind.
    b.file.planFlags = 3;
    writeFile(plan("TRZY"), planfile::encodePlanFile(b.file));
    EXPECT_EQ(grafikon::SprawdzTypPlanu("TRZY"), grafikon::TypPlanu::Harmonogramowy);
}

TEST_F(Odczyt, ProbeOfAMissingFile)
{
    // The list holds the name, but no file exists. The probe reports it in a box and moves the
    // combo's text to the list's last entry, "<BRAK>".
    edytor.plany = {"A", "<BRAK>"};
    edytor.tekstPlanow = "A";
    EXPECT_FALSE(grafikon::SprawdzTypPlanu("BRAK").has_value());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Plik BRAK nieistnieje \r");
    EXPECT_EQ(edytor.tekstPlanow, "<BRAK>");
}

// The daily norm is its correction plus a whole day; a norm outside one day
// is a damaged header, whatever the correction (no 32-bit wrap-around).
TEST_F(Odczyt, NormOutsideOneDayIsADamagedHeader)
{
    // One correction value and the norm minutes expected from it, or nullptr when the header must
    // be rejected.
    struct Przypadek {
        int32_t normCorrection;
        const char* norma;  // nullptr: damaged
    };
    // 0 gives 1440, -960 gives 480 and -1440 gives 0, the bounds of one day. 1 and -1441 fall one
    // minute outside. 2147482688 + 1440 exceeds the int32 maximum and would wrap to a negative
    // value if added in 32 bits, and INT32_MIN is far below zero.
    const Przypadek przypadki[] = {
        {0, "1440"},
        {-960, "480"},
        {-1440, "0"},
        {1, nullptr},
        {-1441, nullptr},
        {2147482688, nullptr},
        {std::numeric_limits<int32_t>::min(), nullptr},
    };
    planfile::BuildResult o = planfile::buildPresencePlan(planfile::weekdayPresencePlan({2000, 1, 3}, {2000, 1, 9}));
    ASSERT_TRUE(o.ok());
    const std::string nowy = planfile::encodePlanFile(o.file);
    auto& g = grafikon::globalne();
    // Each correction is tried in both layouts, which store it at different places.
    for (const bool stary : {false, true}) {
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(std::string(stary ? "older format, " : "current format, ") +
                         std::to_string(p.normCorrection));
            std::string b;
            if (stary) {
                StaryPlan s;
                s.flagi = 0;
                s.normCorrection = p.normCorrection;
                s.dni = std::string(7, '\x04');
                s.dniTabeli = 7;
                b = s.bajty();
            } else {
                b = nowy;
                // Offset 16 of the current layout holds the correction, as the older branch sets
                // it through normCorrection.
                patchI32(b, 16, p.normCorrection);
            }
            writeFile(plan("NORMA"), b);
            // A fresh editor for each case lets the empty-tag check see a read that never reached
            // the calendar.
            EdytorFake okno;
            g.edytor = &okno;
            ASSERT_EQ(grafikon::SprawdzTypPlanu("NORMA"), grafikon::TypPlanu::BezPlanuPracy);
            ASSERT_EQ(g.NowyFormat, !stary);
            const bool otwarty = otworz("NORMA");
            EXPECT_EQ(otwarty, p.norma != nullptr);
            EXPECT_TRUE(seams.boxes.empty());
            if (p.norma) {
                EXPECT_EQ(okno.wartosc(Pole::Norma, 0), p.norma);
            } else {
                // The lock was taken: the caller's damaged-plan message follows.
                EXPECT_GT(g.WynikBlokady, 0);
                EXPECT_TRUE(okno.tagi[0].isEmpty());
                EXPECT_FALSE(okno.log.contains("Blokuj_Przyciski 0"));
            }
            // Releases any lock taken for this case and restores the fixture's editor before the
            // next case opens the same file.
            if (g.BlokadaPlanu > 0)
                libbind::velbase().ZGRB_DeleteLock(g.BlokadaPlanu);
            g.BlokadaPlanu = -1;
            g.edytor = &edytor;
        }
    }
}

// Fixture for damaged schedule plans. Each case is derived from one good three-day file.
class Uszkodzony : public Odczyt {
protected:
    // A good encoded schedule plan for Monday 3 to Wednesday 5 January 2000, from which the
    // damaged cases are patched.
    std::string dobry()
    {
        planfile::BuildResult b = planfile::buildSchedulePlan(
            planfile::weekdaySchedulePlan({2000, 1, 3}, {2000, 1, 5}, planfile::DaySchedule::work(8, 0, 16, 0)));
        EXPECT_TRUE(b.ok());
        return planfile::encodePlanFile(b.file);
    }
    // False, no message of the reader's own, and the lock kept.
    void sprawdzUszkodzony(const std::string& bajty, const char* co)
    {
        SCOPED_TRACE(co);
        writeFile(plan("ZLY"), bajty);
        auto& g = grafikon::globalne();
        // A value no reader would produce, so any write to the day array shows.
        g.TablicaDni = {9};
        EXPECT_FALSE(grafikon::OtworzPlanHarmonogramowy("ZLY"));
        EXPECT_TRUE(seams.boxes.empty());
        EXPECT_GT(g.WynikBlokady, 0);
        EXPECT_EQ(g.WynikBlokady, g.BlokadaPlanu);
        EXPECT_TRUE(lockHeldElsewhere("ZLY.PLN"));
        EXPECT_EQ(g.TablicaDni, std::vector<int32_t>{9});  // the editor untouched
        libbind::velbase().ZGRB_DeleteLock(g.BlokadaPlanu);
        g.BlokadaPlanu = -1;
    }
};

TEST_F(Uszkodzony, DamagedHeaders)
{
    const std::string b = dobry();
    struct Przypadek {
        const char* co;
        size_t at;
        int32_t v;
    };
    // An entry offset one past the file's size, a first day before day 0, a last day past 18500,
    // and a last day before the first are each rejected after the lock.
    for (const Przypadek& p : {Przypadek{"entry offset past the end", 0, static_cast<int32_t>(b.size()) + 1},
                               Przypadek{"first day before 2000", 100, -1},
                               Przypadek{"last day after 18500", 104, 18501},
                               Przypadek{"last day before the first", 104, 1}}) {
        std::string zly = b;
        patchI32(zly, p.at, p.v);
        sprawdzUszkodzony(zly, p.co);
    }
    std::string bajt7 = b;
    // A schedule byte of 7 in the day table is outside the schedules the reader accepts.
    bajt7[113] = '\x07';
    sprawdzUszkodzony(bajt7, "schedule byte 7");
}

// A file cut short is damaged wherever it ends, even with an entry offset
// that lets it pass the header test.
TEST_F(Uszkodzony, FilesCutInsideEachField)
{
    std::string b = dobry();
    // An entry offset of 0 passes the header test, so the cuts below are caught by the field reads
    // rather than by that check.
    patchI32(b, 0, 0);
    // Cut lengths fall inside each field of the header, including zero bytes.
    for (size_t dlugosc : {0u, 50u, 103u, 106u, 110u, 113u}) {
        const std::string co = "cut at " + std::to_string(dlugosc);
        sprawdzUszkodzony(b.substr(0, dlugosc), co.c_str());
    }
    // The same file whole opens.
    writeFile(plan("CALY"), b);
    EXPECT_TRUE(grafikon::OtworzPlanHarmonogramowy("CALY"));
}

TEST_F(Uszkodzony, MissingFileAfterTheLock)
{
    auto& g = grafikon::globalne();
    // A missing file is found only after the lock is taken, so no box is shown and the lock stays
    // held.
    EXPECT_FALSE(grafikon::OtworzPlanHarmonogramowy("NIEMA"));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_GT(g.WynikBlokady, 0);
    EXPECT_TRUE(lockHeldElsewhere("NIEMA.PLN"));
    EXPECT_FALSE(grafikon::OtworzPlanBezPlanuPracy("NIEMA2"));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_GT(g.WynikBlokady, 0);
}

TEST_F(Odczyt, PlanLockedByAnotherProcess)
{
    writeFile(plan("BIURO"), planfile::encodePlanFile(planfile::buildPresencePlan(
                                 planfile::weekdayPresencePlan({2000, 1, 3}, {2000, 1, 9})).file));
    // gora carries the child's report that it holds the lock; dol carries the parent's signal to
    // let it go.
    int gora[2], dol[2];
    ASSERT_EQ(::pipe(gora), 0);
    ASSERT_EQ(::pipe(dol), 0);
    const std::string dane = tree.dane().string();
    const pid_t pid = ::fork();
    // The child takes the plan's lock in its own process under the fixture's user name, reports
    // the result and waits. It leaves through _exit so it runs none of the parent's test teardown.
    if (pid == 0) {
        libbind::SetDir(dane);
        const int32_t h = libbind::CreateLock("PlnEdit", "BIURO.PLN", "operator z PC01");
        const char ok = h > 0 ? '1' : '0';
        (void)!::write(gora[1], &ok, 1);
        char koniec;
        (void)!::read(dol[0], &koniec, 1);
        ::_exit(0);
    }
    ::close(gora[1]);
    ::close(dol[0]);
    char ok = 0;
    // Waiting for the child's byte ensures the lock exists before the editor tries to take it.
    ASSERT_EQ(::read(gora[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    auto& g = grafikon::globalne();
    EXPECT_FALSE(grafikon::OtworzPlanBezPlanuPracy("BIURO"));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Plan pracy: BIURO jest zablokowana przez: operator z PC01.\rEdycja planu pracy niemożliwa.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(lastBox().title, "Edytor planu pracy");
    // A refused lock leaves handle 0 and result -1, and nothing of the file reaches the editor.
    EXPECT_EQ(g.BlokadaPlanu, 0);
    EXPECT_EQ(g.WynikBlokady, -1);
    EXPECT_EQ(edytor.zakresOd(Zakres::Edytor), QDate());  // nothing read

    EXPECT_FALSE(grafikon::OtworzPlanHarmonogramowy("BIURO"));
    EXPECT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(g.WynikBlokady, -1);

    (void)!::write(dol[1], "q", 1);
    ::close(dol[1]);
    ::close(gora[0]);
    // After the child has exited its lock is gone, so the same open succeeds.
    int status = 0;
    ::waitpid(pid, &status, 0);

    // Once the holder is gone the plan opens.
    EXPECT_TRUE(grafikon::OtworzPlanBezPlanuPracy("BIURO"));
    EXPECT_GT(g.BlokadaPlanu, 0);
}

TEST_F(Odczyt, LockThatCannotBeMadeAndNoUserName)
{
    writeFile(plan("BIURO"), planfile::encodePlanFile(planfile::buildPresencePlan(
                                 planfile::weekdayPresencePlan({2000, 1, 3}, {2000, 1, 9})).file));
    // A file where the lock folder should be: no lock can be made.
    fs::remove_all(tree.dane() / "LOCK");
    writeFile(tree.dane() / "LOCK", "");
    auto& g = grafikon::globalne();
    EXPECT_FALSE(grafikon::OtworzPlanBezPlanuPracy("BIURO"));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Edycja planu pracy niemożliwa. Nie można utworzyć pliku blokady planu pracy.");
    EXPECT_EQ(g.BlokadaPlanu, 0);
    EXPECT_EQ(g.WynikBlokady, -1);

    // Without a user name the plan opens without any lock.
    seams.setUser("", "PC01");
    g.BlokadaPlanu = -1;
    g.WynikBlokady = 7;
    EXPECT_TRUE(grafikon::OtworzPlanBezPlanuPracy("BIURO"));
    EXPECT_EQ(g.BlokadaPlanu, -1);
    EXPECT_EQ(g.WynikBlokady, 7);
    EXPECT_EQ(seams.boxes.size(), 1u);
}

class Lista : public GrafikonFixture {};

TEST_F(Lista, PlansInListingOrderThenBrak)
{
    // B is written before A, yet the list comes back as A then B, and the text file is left out.
    // The previous entry "stare" is replaced. "<BRAK>" is added only to the open-plan list, which
    // also gets it as its text.
    writeFile(plan("B"), "x");
    writeFile(plan("A"), "x");
    writeFile(plany() / "NOTATKA.TXT", "x");
    edytor.plany = {"stare"};
    grafikon::WczytajListePlanow();
    EXPECT_EQ(edytor.plany, QStringList({"A", "B", "<BRAK>"}));
    EXPECT_EQ(edytor.planyNowego, QStringList({"A", "B"}));
    EXPECT_EQ(edytor.tekstPlanow, "<BRAK>");
}

TEST_F(Lista, EmptyFolderAddsOnlyBrak)
{
    // With no plans the list is just "<BRAK>", and it is filled without the combo's Clear call
    // appearing in the log.
    grafikon::WczytajListePlanow();
    EXPECT_EQ(edytor.plany, QStringList({"<BRAK>"}));
    EXPECT_TRUE(edytor.planyNowego.isEmpty());
    EXPECT_EQ(edytor.tekstPlanow, "<BRAK>");
    EXPECT_FALSE(edytor.log.contains("cboPlany.Clear"));
}

TEST_F(Lista, UnreachablePlanFolderEndsTheProgram)
{
    // Without the plan folder the listing shows a critical box and ends the program with code 1,
    // leaving the list empty.
    fs::remove_all(plany());
    grafikon::WczytajListePlanow();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Brak dostepu do plików planu pracy.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(seams.ends, std::vector<int>{1});
    EXPECT_TRUE(edytor.plany.isEmpty());
}

} // namespace
} // namespace grafikon_test
