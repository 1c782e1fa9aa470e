/*
 * Checks that grafikon's two save routines, ZapiszPlanHarmonogramowy for schedule plans and
 * ZapiszPlanBezPlanuPracy for presence plans, write plan files byte for byte, clear
 * ZmianyNiezapisane, and show message boxes only when asked. The Zapis fixture fills the fake
 * editor and the global state. Each test then saves and checks the file on disk, either against
 * hand-built bytes or through planfile::readPlanFile. Nakladanie sets up two overlapping days so
 * that a save is rejected. PelnyDyskPlanow makes writes into one folder fail, which shows that the
 * old plan file survives each failed save.
 */
#include "edytor_fake.h"
#include "zapis.h"

#include <planfile/plan_file.h>
#include <platform/file.h>
#include <platform/le.h>

#include <cerrno>
#include <unistd.h>

namespace grafikon_test {
namespace {

using testing_support::readFile;
using testing_support::writeFile;

// Builds one entry word as the file stores it: the minute in the low bits, the area from bit 26
// up, and any extra bits OR'd in; wpis(720, 3) gives 720 + 3·2^26 = 201327312.
uint32_t wpis(int32_t minuta, uint32_t obszar, uint32_t bity = 0) { return static_cast<uint32_t>(minuta) | obszar << 26 | bity; }
constexpr uint32_t b29 = 1u << 29;
constexpr uint32_t b30 = 1u << 30;

class Zapis : public GrafikonFixture {
protected:
    // The one-day plan of 1 January 2000: schedule 0 = 08:00-16:00 with a
    // break 12:00-12:30, windows 00:30, 02:00, 00:30, 01:00.
    void jedenDzienHarmonogramowy()
    {
        edytor.wpisz(Pole::Od, 0, "08:00");
        edytor.wpisz(Pole::Do, 0, "16:00");
        edytor.wpisz(Pole::PrzeOd, 0, "12:00");
        edytor.wpisz(Pole::PrzeDo, 0, "12:30");
        const char* okna[] = {"00:30", "02:00", "00:30", "01:00"};
        for (int i = 0; i < 4; ++i)
            edytor.wpisz(Pole::Pozostale, i, okna[i]);
        // A day table holding only day 0, so the save covers just 1 January 2000;
        // ZmianyNiezapisane is set so a test can check that a successful save clears it.
        auto& g = grafikon::globalne();
        g.PierwszyDzienTablicy = 0;
        g.TablicaDni = {0};
        g.ZmianyNiezapisane = true;
    }
    // A presence plan in the editor: range, start of day, norm, weekday cells.
    void bezPlanu(QDate od, QDate doDnia, const char* start, const char* norma, std::array<int, 7> flagi)
    {
        edytor.ustawZakres(Zakres::Edytor, od, doDnia);
        edytor.wpisz(Pole::StartDnia, 0, start);
        edytor.wpisz(Pole::Norma, 0, norma);
        // Weekday w fills cells w, w+7, … up to 41, so all six rows of the 42-cell month grid
        // carry that weekday's flag; since 2 January 2000, a Sunday, sits in cell 7, flagi[0]
        // belongs to Sunday and flagi[6] to Saturday.
        for (int w = 0; w < 7; ++w)
            for (int k = w; k < 42; k += 7)
                edytor.ustawDzien(k, QString::number(flagi[static_cast<size_t>(w)]), 0);
        grafikon::globalne().ZmianyNiezapisane = true;
    }
    // Entries of a plan file on disk.
    std::vector<uint32_t> wpisy(const std::string& bajty)
    {
        std::vector<uint32_t> out;
        // The first 32-bit header value is the byte offset where entries begin, and each 4-byte
        // word from there to the end is one entry; a tail shorter than 4 bytes is dropped. In the
        // one-day schedule file the offset is 129, and 157 − 129 = 28 bytes give 7 entries.
        const auto od = static_cast<size_t>(platform::getI32(bajty.data()));
        for (size_t i = od; i + 4 <= bajty.size(); i += 4)
            out.push_back(platform::getU32(bajty.data() + i));
        return out;
    }
};

TEST_F(Zapis, SchedulePlanOfOneDayByteForByte)
{
    jedenDzienHarmonogramowy();
    ASSERT_TRUE(grafikon::ZapiszPlanHarmonogramowy("BIURO", true));

    std::string e;
    using platform::putI16;
    using platform::putI32;
    // Seven 32-bit header values; the first, 129, is the offset of the entry list, as the byte
    // counts below show: 28 + 70 + 2 + 12 + 1 + 16 = 129.
    for (int32_t v : {129, 12, 0, 30, 0, 89, -88})
        putI32(e, v);
    // Five rows of seven 16-bit values. The first four rows hold times as minutes from midnight in
    // column 0 (480 = 08:00, 960 = 16:00, 720 = 12:00, 750 = 12:30), and the last row holds the
    // four windows 30, 120, 30, 60.
    const int16_t wiersze[5][7] = {{480, -1, -1, -1, 0, -1, -1},
                                   {960, -1, -1, -1, 0, -1, -1},
                                   {720, -1, -1, -1, 0, -1, -1},
                                   {750, -1, -1, -1, 0, -1, -1},
                                   {30, 120, 30, 60, 0, 0, 0}};
    for (const auto& w : wiersze)
        for (int16_t v : w)
            putI16(e, v);
    e += '\x01';
    e += '\x01';
    for (int32_t v : {0, 0, 0})
        putI32(e, v);
    e += '\x00';
    // The 450 and 1140 here equal the minutes of the first and last entries below.
    for (int32_t v : {12, 0, 450, 1140})
        putI32(e, v);
    // Seven entries in minute order: 450 is 07:30, 30 minutes before the 08:00 start; 720 and 750
    // bound the break; 960 ends work and 1080 is two hours after it.
    for (uint32_t v : {wpis(450, 1, b29), wpis(480, 2, b30), wpis(720, 3), wpis(750, 2), wpis(960, 4), wpis(1080, 1),
                       wpis(1140, 0, b29)})
        platform::putU32(e, v);
    // The seven 4-byte entries after the 129 bytes before them give 157.
    ASSERT_EQ(e.size(), 157u);
    EXPECT_EQ(readFile(plan("BIURO")), e);

    // Messages were asked for, so the single success box must be the only box shown.
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Plan pracy został poprawnie zapisany do pliku.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Information);
    EXPECT_FALSE(grafikon::globalne().ZmianyNiezapisane);
    EXPECT_FALSE(fs::exists(tree.path() / "TEMP" / "BIURO.PLN"));  // the staging file goes
}

TEST_F(Zapis, PresencePlanOfOneDayByteForByte)
{
    bezPlanu(QDate(2000, 1, 1), QDate(2000, 1, 1), "06:00", "08:00", {1, 2, 2, 2, 2, 2, 2});
    // Messages off: no box at all, yet the save still succeeds, and the last editor log line shows
    // the timer was switched off.
    ASSERT_TRUE(grafikon::ZapiszPlanBezPlanuPracy("OBECNOSC", false, false));

    std::string e;
    // Here the entry list starts at 135: 28 header bytes, 70 zero bytes in place of the schedule
    // rows, 2 flag bytes, 12, 7 weekday flags and 16 more; 135 plus one 4-byte entry gives 139.
    // The -960 is what readPlanFile later reports as normCorrection.
    for (int32_t v : {135, 12, 0, 0, -960, 95, -88})
        platform::putI32(e, v);
    e += std::string(70, '\0');
    e += '\x00';
    e += '\x00';
    for (int32_t v : {0, 0, 360})
        platform::putI32(e, v);
    // The weekday flags in the order passed to bezPlanu.
    e += std::string("\x01\x02\x02\x02\x02\x02\x02", 7);
    for (int32_t v : {12, 0, 360, 0})
        platform::putI32(e, v);
    // One day starting at 06:00: a single entry at minute 360 in area 2.
    platform::putU32(e, wpis(360, 2, b29));
    ASSERT_EQ(e.size(), 139u);
    EXPECT_EQ(readFile(plan("OBECNOSC")), e);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_FALSE(grafikon::globalne().ZmianyNiezapisane);
    EXPECT_EQ(edytor.log.last(), "Timer off");
}

TEST_F(Zapis, PresencePlanOfAWeekWithWeekendsOff)
{
    bezPlanu(QDate(2000, 1, 1), QDate(2000, 1, 7), "06:00", "08:00", {1, 2, 2, 2, 2, 2, 1});
    ASSERT_TRUE(grafikon::ZapiszPlanBezPlanuPracy("TYDZIEN", true, false));
    EXPECT_EQ(lastBox().text, "Plan pracy został poprawnie zapisany do pliku.");
    const auto r = planfile::readPlanFile(plan("TYDZIEN"));
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.plan.params.normCorrection, -960);
    // 8640 is 6 · 1440, the start of day 6, which is 7 January.
    EXPECT_EQ(r.plan.planEnd, 8640);
    std::vector<uint32_t> oczekiwane;
    // 1 and 2 January 2000 are Saturday and Sunday, whose flag is 1, and their entries come in
    // area 4; days with flag 2 get area 2. Each day's entry falls at 06:00, d·1440 + 360.
    for (int d = 0; d < 7; ++d)
        oczekiwane.push_back(wpis(d * 1440 + 360, d < 2 ? 4 : 2, b29));
    EXPECT_EQ(wpisy(readFile(plan("TYDZIEN"))), oczekiwane);
}

TEST_F(Zapis, YearlyDayOffCountsInEveryYearOfTheRange)
{
    // 6 January 2000 (Thursday) and 2001 (Saturday), 2002 (Sunday) fall on
    // different weekdays; all days are working days by their weekday flags.
    bezPlanu(QDate(2000, 1, 1), QDate(2002, 1, 10), "00:00", "08:00", {2, 2, 2, 2, 2, 2, 2});
    edytor.chkDniWolne = true;
    auto& g = grafikon::globalne();
    g.DniWolneWczytane = true;
    // Minute 5·1440 = 7200 starts day 5 counted from 1 January 2000, which is 6 January; this
    // yearly entry must also match 6 January 2001 and 2002.
    const int32_t szostegoStycznia = 5 * 1440;
    g.DniWolne = {{szostegoStycznia, 0, 1, "Trzech Króli"},
                  {10 * 1440, 1, 0, "tylko 2001"}};  // 11 January 2001 only
    ASSERT_TRUE(grafikon::ZapiszPlanBezPlanuPracy("ROK", false, false));
    const auto r = planfile::readPlanFile(plan("ROK"));
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_TRUE(r.plan.daysOffIncluded());
    for (const planfile::PlanEntry& w : r.plan.entries) {
        const QDate d = grafikon::dataDnia(w.minute / 1440);
        // The off days are every 6 January plus 11 January 2001; their entries must be in the
        // Overtime area and all others in Work.
        const bool wolny = (d.month() == 1 && d.day() == 6) || d == QDate(2001, 1, 11);
        EXPECT_EQ(w.area, wolny ? planfile::AreaKind::Overtime : planfile::AreaKind::Work) << d.toString().toStdString();
    }

    // Not loaded: the tick is kept in the file but no day counts as off.
    g.DniWolneWczytane = false;
    // The same range is saved again over the same file, now with DniWolneWczytane false.
    ASSERT_TRUE(grafikon::ZapiszPlanBezPlanuPracy("ROK", false, false));
    const auto bez = planfile::readPlanFile(plan("ROK"));
    ASSERT_TRUE(bez.ok());
    EXPECT_TRUE(bez.plan.daysOffIncluded());
    for (const planfile::PlanEntry& w : bez.plan.entries)
        EXPECT_EQ(w.area, planfile::AreaKind::Work);
}

TEST_F(Zapis, NewPresencePlanHasEveryFlagOneAndWorkingDays)
{
    bezPlanu(QDate(2000, 1, 1), QDate(2000, 1, 7), "06:00", "08:00", {1, 2, 2, 2, 2, 2, 1});
    // With the third argument true, the file gets a per-day flag of 1 for all seven days and only
    // Work entries, even though the editor still gives the weekend flag 1 and the weekdays flag 2.
    ASSERT_TRUE(grafikon::ZapiszPlanBezPlanuPracy("NOWY", false, true));
    const auto r = planfile::readPlanFile(plan("NOWY"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.plan.perDay, std::vector<uint8_t>(7, 1));
    for (const planfile::PlanEntry& w : r.plan.entries)
        EXPECT_EQ(w.area, planfile::AreaKind::Work);
}

// Day 1: 20:00-10:00 with a break 06:00-07:00 of the next morning; day 2
// starts work at 07:00, exactly when that break ends.
class Nakladanie : public Zapis {
protected:
    void SetUp() override
    {
        Zapis::SetUp();
        // The base SetUp may skip the test; return then instead of filling the editor.
        if (IsSkipped())
            return;
        edytor.wpisz(Pole::Od, 0, "20:00");
        edytor.wpisz(Pole::Do, 0, "10:00");
        edytor.wpisz(Pole::PrzeOd, 0, "06:00");
        edytor.wpisz(Pole::PrzeDo, 0, "07:00");
        edytor.wpisz(Pole::Od, 1, "07:00");
        edytor.wpisz(Pole::Do, 1, "15:00");
        auto& g = grafikon::globalne();
        g.PierwszyDzienTablicy = 0;
        g.TablicaDni = {0, 1};
        g.ZmianyNiezapisane = true;
        // An existing plan file, so a rejected save can be seen to leave it untouched.
        writeFile(plan("NOC"), "stary plan");
    }
    void sprawdzEdytorNaDniu()
    {
        EXPECT_EQ(readFile(plan("NOC")), "stary plan");
        // After a rejection the staged copy in TEMP is left behind, unlike after a successful
        // save.
        EXPECT_TRUE(fs::exists(tree.path() / "TEMP" / "NOC.PLN"));
        EXPECT_TRUE(grafikon::globalne().ZmianyNiezapisane);
        const QStringList ogon = edytor.log.mid(edytor.log.size() - 3);
        // The editor is moved to 2 January, the day of the overlap, and the timer is switched back
        // on.
        EXPECT_EQ(ogon, QStringList({"dtpMiesiac 2000-01-02", "cmdMiesiac_Click 255", "Timer on"}));
        // dzienBledu counts days from 1 January 2000, so 1 is the 2nd.
        EXPECT_EQ(grafikon::globalne().dzienBledu.dzien, 1);
        // 2 January 2000 sits in cell 7 (the 1st is a Saturday).
        EXPECT_EQ(edytor.komorkaBledu, 7);
    }
};

TEST_F(Nakladanie, WithMessages)
{
    // Rejected: day 2's work starts at 07:00, exactly where day 1's break ends, and this counts as
    // an overlap.
    EXPECT_FALSE(grafikon::ZapiszPlanHarmonogramowy("NOC", true));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, QString("Zapis planu niemożliwy.\rObszar pracy zaczynający się w dniu 02-01-2000 o "
                                      "godzinie 07:00 nakłada się na poprzednie obszary."));
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    sprawdzEdytorNaDniu();
}

TEST_F(Nakladanie, WithoutMessages)
{
    EXPECT_FALSE(grafikon::ZapiszPlanHarmonogramowy("NOC", false));
    EXPECT_TRUE(seams.boxes.empty());
    sprawdzEdytorNaDniu();
}

// Fails every write into the plan folder as a full disk would.
struct PelnyDyskPlanow {
    explicit PelnyDyskPlanow(fs::path katalog)
    {
        platform::setWriteHook([katalog](int fd, const void* buf, size_t n) -> ssize_t {
            // The target read from /proc/self/fd is a resolved path, which is why callers pass
            // fs::canonical of the folder; writes to any other folder go straight to ::write.
            const fs::path gdzie = fs::read_symlink("/proc/self/fd/" + std::to_string(fd));
            if (gdzie.parent_path() == katalog) {
                errno = ENOSPC;
                return -1;
            }
            return ::write(fd, buf, n);
        });
    }
    // Clearing the hook in the destructor lets a scope limit the failure to the save inside it.
    ~PelnyDyskPlanow() { platform::setWriteHook(nullptr); }
};

TEST_F(Zapis, FailedPublishKeepsTheOldSchedulePlan)
{
    jedenDzienHarmonogramowy();
    writeFile(plan("BIURO"), "stary plan");
    {
        // Only the plan folder fails, so staging in TEMP succeeds and the failure comes when the
        // plan is written into place; that failure gives the path message, not the disk-full one.
        PelnyDyskPlanow pelny(fs::canonical(plany()));
        EXPECT_FALSE(grafikon::ZapiszPlanHarmonogramowy("BIURO", true));
    }
    EXPECT_EQ(readFile(plan("BIURO")), "stary plan");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text,
              "Nie można zapisać pliku planu pracy. Ścieżka dostępu do plików planu pracy jest błędna.");
    EXPECT_TRUE(grafikon::globalne().ZmianyNiezapisane);
    EXPECT_EQ(fs::directory_iterator(plany())->path().filename(), "BIURO.PLN");  // nothing else left there
}

TEST_F(Zapis, FailedWriteKeepsTheOldPresencePlan)
{
    bezPlanu(QDate(2000, 1, 1), QDate(2000, 1, 7), "06:00", "08:00", {1, 2, 2, 2, 2, 2, 1});
    writeFile(plan("OBECNOSC"), "stary plan");
    {
        PelnyDyskPlanow pelny(fs::canonical(plany()));
        // The presence save gives the disk-full message here, unlike the schedule save above,
        // whose failure in the plan folder gives the path message.
        EXPECT_FALSE(grafikon::ZapiszPlanBezPlanuPracy("OBECNOSC", true, false));
    }
    EXPECT_EQ(readFile(plan("OBECNOSC")), "stary plan");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Dysk jest pełny \r");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_TRUE(grafikon::globalne().ZmianyNiezapisane);

    // Without messages: the same failure, silently.
    {
        PelnyDyskPlanow pelny(fs::canonical(plany()));
        EXPECT_FALSE(grafikon::ZapiszPlanBezPlanuPracy("OBECNOSC", false, false));
    }
    // The box count is still 1, so the silent failure added no box.
    EXPECT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(readFile(plan("OBECNOSC")), "stary plan");
}

TEST_F(Zapis, FailedStagingKeepsTheOldSchedulePlan)
{
    jedenDzienHarmonogramowy();
    writeFile(plan("BIURO"), "stary plan");
    {
        // Here TEMP fails instead: the schedule save stops at staging with the disk-full message,
        // and the plan in the plan folder keeps its old content.
        PelnyDyskPlanow pelny(fs::canonical(tree.path() / "TEMP"));
        EXPECT_FALSE(grafikon::ZapiszPlanHarmonogramowy("BIURO", true));
    }
    EXPECT_EQ(readFile(plan("BIURO")), "stary plan");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Dysk jest pełny \r");
}

TEST_F(Zapis, UnreachableTemporaryFolderGivesThePathMessage)
{
    jedenDzienHarmonogramowy();
    // Without TEMP the staging file cannot be written, so the path message comes and no plan file
    // is created.
    fs::remove_all(tree.path() / "TEMP");
    EXPECT_FALSE(grafikon::ZapiszPlanHarmonogramowy("BIURO", true));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text,
              "Nie można zapisać pliku planu pracy. Ścieżka dostępu do plików planu pracy jest błędna.");
    EXPECT_FALSE(fs::exists(plan("BIURO")));
}

} // namespace
} // namespace grafikon_test
