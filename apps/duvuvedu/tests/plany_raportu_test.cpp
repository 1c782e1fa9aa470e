/*
 * Tests for the plan and report-file helpers: formatting minutes as times and dates, telling a
 * plan file's kind (SprawdzTypPlanu), loading its day table into g().DniPlanu (WczytajDniPlanu),
 * copying a plan into the temporary folder (KopiujPlan) and drawing a report base name
 * (NowaBazaRaportu). staryPlan writes older-format plan bytes by hand, so header and table limits
 * can be forged. Newer-format plans come from the planfile builders. The fixture points the data
 * path and the temporary prefix at the program folder. Tests that swap the random source rely on
 * TearDown putting the default back with ustawLosowanie({}).
 */
#include "duvuvedu_fixture.h"
#include "planfile/plan_build.h"
#include "platform/le.h"
#include "plany_raportu.h"

#include <QRandomGenerator>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;
using testing_support::writeFile;

// A plan in the older format: 20 bytes of entry offset, 12 and three
// parameters, the 54-byte header (its length field 50, the kind at byte 45,
// first and last day at 46 and 50), then the day-table section.
std::string staryPlan(bool harmonogramy, int32_t od, int32_t do_, const std::vector<int32_t>& dni,
                      std::optional<int32_t> dlugoscTabeli = std::nullopt)
{
    // The 20-byte front comes first. Its first field is reserved as zero and is rewritten once the
    // table has been appended and the total size is known.
    std::string b;
    platform::putI32(b, 0);  // patched below
    platform::putI32(b, 12);
    for (int i = 0; i < 3; ++i)
        platform::putI32(b, 0);
    std::string h;
    platform::putI32(h, 50);
    // After the 4-byte length field, 41 zero bytes put the kind byte at offset 45. The first day
    // then sits at 46..49 and the last day at 50..53.
    h.resize(45, '\0');
    platform::putU8(h, harmonogramy ? 1 : 0);
    platform::putI32(h, od);
    platform::putI32(h, do_);
    // 4 + 41 + 1 + 4 + 4 = 54. This check fails if the padding above stops lining the fields up
    // with those offsets.
    EXPECT_EQ(h.size(), 54u);
    b += h;
    // The table length is in bytes: 4 per day by default, so three days give 12. An override lets
    // a test claim a length that disagrees with the entries that follow.
    platform::putI32(b, dlugoscTabeli.value_or(static_cast<int32_t>(4 * dni.size())));
    for (int32_t v : dni)
        platform::putI32(b, v);
    // The entry offset is the file size, 20 + 54 + 4 + 4n, so three days give 90. Only the two low
    // bytes are rewritten, low byte first; the upper two stay zero from the placeholder.
    const auto e = static_cast<uint32_t>(b.size());
    b[0] = static_cast<char>(e & 0xFF);
    b[1] = static_cast<char>((e >> 8) & 0xFF);
    return b;
}

class PlanyRaportu : public DuvuveduFixture {
protected:
    // Setting the data path and temporary prefix to the program folder puts every copy and base
    // name under prog/Temp.
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        g().SciezkaDanych = progDir();
        g().PrefiksTemp = progDir() + "/";
        g().KatalogTemp = "Temp/";
        // The folder must exist before KopiujPlan and NowaBazaRaportu try to place files in it.
        fs::create_directories(prog / "Temp");
    }
    void TearDown() override
    {
        // This drops any test's drawing function, including lambdas that capture the test's own
        // locals, before the next test runs.
        duvuvedu::ustawLosowanie({});
        DuvuveduFixture::TearDown();
    }
    QString sciezka(const char* name) const { return QString::fromStdString((prog / name).string()); }
};

TEST(MinutyNaCzas, HoursAndMinutesWithTheirDigits)
{
    // Hours are not capped at 24, so 6000 gives 100:00. A negative value gets a minus in front of
    // the formatted absolute value: -75 gives -01:15.
    const std::pair<int32_t, const char*> przypadki[] = {{0, "00:00"},   {59, "00:59"},    {75, "01:15"},
                                                         {425, "07:05"}, {1439, "23:59"},  {1440, "24:00"},
                                                         {6000, "100:00"}, {-75, "-01:15"}};
    for (const auto& [m, tekst] : przypadki)
        EXPECT_EQ(duvuvedu::MinutyNaCzas(m), tekst) << m;
}

TEST(DopelnijDoDwochCyfr, AZeroBeforeAShortText)
{
    EXPECT_EQ(duvuvedu::DopelnijDoDwochCyfr("7"), "07");
    EXPECT_EQ(duvuvedu::DopelnijDoDwochCyfr("12"), "12");
    // Only one zero is added, so an empty text becomes "0", not "00".
    EXPECT_EQ(duvuvedu::DopelnijDoDwochCyfr(""), "0");
}

TEST_F(PlanyRaportu, DatesAndStampsThroughTheBaseLibrary)
{
    // Minute 0 is midnight of 01-01-2000, so the stored values count minutes from then.
    EXPECT_EQ(duvuvedu::MinutyNaDate(0), "01-01-2000");
    bool ok = false;
    const int32_t t = duvuvedu::DataCzasNaMinuty("05-01-2024", "07:30", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(duvuvedu::MinutyNaDate(t), "05-01-2024");
    // 07:30 is 7 * 60 + 30 = 450 minutes past midnight.
    EXPECT_EQ(t % 1440, 450);
    // A single-digit day or month does not fit the dd-mm-yyyy form, and ok comes back false.
    duvuvedu::DataCzasNaMinuty("5-1-2024", "07:30", &ok);
    EXPECT_FALSE(ok);
}

TEST_F(PlanyRaportu, KindAndDayTableOfFourPlansAndAMissingFile)
{
    std::string err;
    ASSERT_TRUE(planfile::writeSchedulePlan(
        prog / "S.PLN",
        planfile::weekdaySchedulePlan({2024, 3, 1}, {2024, 3, 31}, planfile::DaySchedule::work(8, 0, 16, 0)), &err))
        << err;
    ASSERT_TRUE(planfile::writePresencePlan(prog / "P.PLN",
                                            planfile::weekdayPresencePlan({2024, 3, 1}, {2024, 3, 31}), &err))
        << err;
    writeFile(prog / "O1.PLN", staryPlan(true, 100, 102, {144000, 144000, 145440, 146880, 148320}));
    writeFile(prog / "O0.PLN", staryPlan(false, 0, 0, {10, 20, 30, 40}));

    // Kinds are 3 for a schedule plan, 2 for a presence plan, 1 and 0 for older plans with and
    // without the schedule flag, and 5 for a missing file.
    EXPECT_EQ(duvuvedu::SprawdzTypPlanu(sciezka("S.PLN")), 3);
    ASSERT_TRUE(duvuvedu::WczytajDniPlanu(sciezka("S.PLN"), 3));
    ASSERT_EQ(g().DniPlanu.size(), 33u);  // indexes 0..32 for 31 days
    // Slot 0 holds the plan's first day, so the table can be read by day index.
    EXPECT_EQ(duvuvedu::MinutyNaDate(g().DniPlanu[0]), "01-03-2024");

    EXPECT_EQ(duvuvedu::SprawdzTypPlanu(sciezka("P.PLN")), 2);
    EXPECT_TRUE(duvuvedu::WczytajDniPlanu(sciezka("P.PLN"), 2));
    EXPECT_EQ(g().DniPlanu.size(), 33u);

    EXPECT_EQ(duvuvedu::SprawdzTypPlanu(sciezka("O1.PLN")), 1);
    ASSERT_TRUE(duvuvedu::WczytajDniPlanu(sciezka("O1.PLN"), 1));
    // An older plan's table is taken entry for entry, with no extra slots added.
    EXPECT_EQ(g().DniPlanu, (std::vector<int32_t>{144000, 144000, 145440, 146880, 148320}));
    EXPECT_EQ(duvuvedu::SprawdzTypPlanu(sciezka("O0.PLN")), 0);
    ASSERT_TRUE(duvuvedu::WczytajDniPlanu(sciezka("O0.PLN"), 0));
    EXPECT_EQ(g().DniPlanu, (std::vector<int32_t>{10, 20, 30, 40}));

    // This queues the answer for the one box SprawdzTypPlanu shows for a missing file.
    seams.answer(seams::Answer::Ok);
    EXPECT_EQ(duvuvedu::SprawdzTypPlanu(sciezka("BRAK.PLN")), 5);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_TRUE(seams.boxes[0].text.contains("BRAK.PLN"));
    // A missing file fails the load even with kind 0 requested.
    EXPECT_FALSE(duvuvedu::WczytajDniPlanu(sciezka("BRAK.PLN"), 0));
}

TEST_F(PlanyRaportu, HeaderAndDayTableOutOfRangeAreRefused)
{
    struct Przypadek {
        const char* opis;
        std::string bajty;
        bool przyjety;
    };
    const std::vector<int32_t> dni{1, 2, 3};
    // The cases cover the header's day range (last day up to 18500, first day not negative, end
    // not before start) and table lengths that are huge, negative, claim more entries than the
    // file holds, or are otherwise refused.
    const Przypadek przypadki[] = {
        {"ostatni 18500", staryPlan(true, 100, 18500, dni), true},
        {"ostatni 18501", staryPlan(true, 100, 18501, dni), false},
        {"pierwszy ujemny", staryPlan(true, -1, 5, dni), false},
        {"koniec przed poczatkiem", staryPlan(true, 6, 5, dni), false},
        {"tabela 2^30", staryPlan(true, 1, 5, dni, 1 << 30), false},
        {"tabela 8", staryPlan(true, 1, 5, {1, 2}), false},
        {"tabela ujemna", staryPlan(true, 1, 5, dni, -4), false},
        {"tabela za koncem", staryPlan(true, 1, 5, dni, 16), false},
    };
    for (const auto& p : przypadki) {
        writeFile(prog / "X.PLN", p.bajty);
        EXPECT_EQ(duvuvedu::WczytajDniPlanu(sciezka("X.PLN"), 1), p.przyjety) << p.opis;
        if (!p.przyjety) {
            // A refused plan leaves a single zero in DniPlanu, not the previous plan's table.
            EXPECT_EQ(g().DniPlanu, std::vector<int32_t>{0}) << p.opis;
        }
    }
    // An entry offset past the end of the file.
    std::string b = staryPlan(true, 1, 5, dni);
    // 0x7F7F is 32639, far past the 90-byte file.
    b[0] = static_cast<char>(0x7F);
    b[1] = static_cast<char>(0x7F);
    writeFile(prog / "X.PLN", b);
    EXPECT_FALSE(duvuvedu::WczytajDniPlanu(sciezka("X.PLN"), 1));
}

TEST_F(PlanyRaportu, ThePlanCopyIsANewFileUnderAFreshNumber)
{
    writeFile(prog / "DANE" / "PLANY" / "Plan1.pln", "plan");
    // A seeded generator whose first number another run's file holds.
    const uint32_t zajeta = QRandomGenerator(7).bounded(1'000'000'000u);
    const fs::path inny = prog / "Temp" / (std::to_string(zajeta) + ".rpt");
    writeFile(inny, "inny przebieg");
    auto generator = std::make_shared<QRandomGenerator>(7);
    // The shared pointer keeps the generator alive inside the copied lambda until TearDown
    // replaces it.
    duvuvedu::ustawLosowanie([generator](uint32_t limit) { return generator->bounded(limit); });
    // The name is given in upper case while the file is Plan1.pln, so the lookup ignores case. The
    // result is the chosen number, or negative on failure.
    const int32_t n = duvuvedu::KopiujPlan("PLAN1");
    ASSERT_GE(n, 0);
    EXPECT_NE(static_cast<uint32_t>(n), zajeta);
    EXPECT_EQ(testing_support::readFile(prog / "Temp" / (std::to_string(n) + ".pln")), "plan");
    EXPECT_EQ(testing_support::readFile(inny), "inny przebieg");
    // The taken number gets no .pln beside the other run's file.
    EXPECT_FALSE(fs::exists(prog / "Temp" / (std::to_string(zajeta) + ".pln")));
}

TEST_F(PlanyRaportu, OnlyAPlainPlanNameIsCopied)
{
    writeFile(prog / "DANE" / "PLANY" / "X.pln", "plan");
    writeFile(prog / "DANE" / "X.pln", "obcy");
    // Relative parts, dots, wildcards, a backslash, an empty name and an absent plan all give -1.
    // The decoy DANE/X.pln, reachable through "..", stays uncopied.
    for (const char* nazwa : {"../PLANY/X", "..", ".", "", "X*", "?", "..\\X", "BRAK"})
        EXPECT_EQ(duvuvedu::KopiujPlan(nazwa), -1) << nazwa;
    // A refused name leaves nothing behind in the temporary folder.
    EXPECT_TRUE(fs::is_empty(prog / "Temp"));
}

TEST_F(PlanyRaportu, TheBaseNameIsDrawnAgainWhileAnyFileOfItsNumberStands)
{
    // Any file under number 5, whatever its extension, makes 5 taken.
    writeFile(prog / "Temp" / "5.rpt", "");
    std::vector<uint32_t> losy{5, 6};
    // The draws come from this list in order: 5 first, then 6 once 5 is rejected.
    duvuvedu::ustawLosowanie([&losy](uint32_t) {
        const uint32_t n = losy.front();
        losy.erase(losy.begin());
        return n;
    });
    ASSERT_TRUE(duvuvedu::NowaBazaRaportu());
    // The base name is the path without an extension. NowaBazaRaportu claims it by creating 6.RPT.
    EXPECT_EQ(g().BazaRaportu.toStdString(), (prog / "Temp" / "6").string());
    EXPECT_TRUE(fs::exists(prog / "Temp" / "6.RPT"));
}

} // namespace
} // namespace duvuvedu_test
