/*
 * Tests how the attendance list window fills its rows for one card from three exchange files and a
 * plan copy, and how the employee window's Click writes that card's summary into its hidden row.
 * The fixture points the data paths at the program directory and sets weekday names, edit markers
 * and column layouts. It gives card 7 plan 1, whose copy "55" is written as a March weekday plan
 * from 8:00 to 16:00. Helpers build the binary inputs: 28-field records, 12-byte suspect events,
 * and a set of 77.RPT, 77.SPC and 77.SUM files.
 */
#include "duvuvedu_fixture.h"
#include "frm_lista_obecnosci.h"
#include "planfile/plan_build.h"
#include "platform/file.h"
#include "platform/le.h"
#include "pozostale.h"

#include <QPushButton>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;
using testing_support::writeFile;

// Converts a date and time through velbase's ZGRB_DateToLong; the .SPC events and the hand-built
// plan days use these values.
int32_t minuta(int y, int m, int d, int h = 0, int mi = 0)
{
    return libbind::velbase().ZGRB_DateToLong(y, static_cast<uint8_t>(m), static_cast<uint8_t>(d),
                                              static_cast<uint8_t>(h), static_cast<uint8_t>(mi));
}

// A report record: fields 0..27, the rest 0.
std::string rekord(std::map<int, int32_t> pola)
{
    // Missing fields are 0, so rekord({}) is an all-zero record of 28 fields.
    std::string b;
    for (int i = 0; i < 28; ++i)
        platform::putI32(b, pola.count(i) ? pola[i] : 0);
    return b;
}

std::string podejrzane(std::initializer_list<int32_t> minuty)
{
    std::string b;
    // Each event is 12 bytes: a 4-byte value 2, the 4-byte time, a 2-byte 7, then two single
    // bytes.
    for (int32_t m : minuty) {
        platform::putU32(b, 2);
        platform::putI32(b, m);
        platform::putU16(b, 7);
        platform::putU8(b, 0);
        platform::putU8(b, 1);
    }
    return b;
}

// Card 7 with plan copy 55 in Temp, its exchange files under Temp/77.
class ListaWiersze : public DuvuveduFixture {
protected:
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        Globalne_();
        okno = std::make_unique<duvuvedu::frmListaPracownikow>();
        // The attendance window under test is the one held by okno's okna.
        lista = &okno->okna.get<duvuvedu::frmListaObecnosci>();
        std::string err;
        // ASSERT stops the test if the plan cannot be written, and streams the writer's error
        // text.
        ASSERT_TRUE(planfile::writeSchedulePlan(
            prog / "Temp" / "55.pln",
            planfile::weekdaySchedulePlan({2024, 3, 1}, {2024, 3, 31}, planfile::DaySchedule::work(8, 0, 16, 0)),
            &err))
            << err;
    }
    void Globalne_()
    {
        auto& gl = g();
        // The employee list's default layout is set here, so the Sumy tests start from it.
        duvuvedu::UstawKolumnyDomyslne();
        gl.SciezkaDanych = progDir();
        // PrefiksTemp ends in a slash and KatalogTemp is relative, so the files land under
        // prog/Temp.
        gl.PrefiksTemp = progDir() + "/";
        gl.KatalogTemp = "Temp/";
        fs::create_directories(prog / "Temp");
        gl.DniTygodnia = {"So", "Wt", "Pt", "Pn", "Cz", "N ", "Śr"};
        // These are the markers for edit values 1, 256 and 257: the Sumy test shows 1 as "+", 256
        // as the dash, 257 as the plus-minus sign and 0 as nothing.
        gl.ZnakiEdycji = {"+", QString(QChar(0x2014)), QString(QChar(0x00B1))};
        gl.RodzajPrzebiegu = 1;
        gl.NazwyPlanow = {QString(), "PLAN1"};
        // Entry 6 is card 7; plan 1 is "PLAN1", whose report copy is "55", hence Temp/55.pln.
        gl.PlanPracownika[6] = 1;
        gl.KopiePlanowRaportu = {QString(), "55"};
        // The three exchange files are this base plus .RPT, .SPC and .SUM.
        gl.BazaRaportu = QString::fromStdString((prog / "Temp" / "77").string());
        // Attendance columns 1 to 7 get the codes below, while entry 0 and the rest stay 0.
        gl.UkladListyObecnosci.fill(0);
        const uint8_t kody[] = {1, 2, 23, 24, 25, 26, 19};
        for (int p = 0; p < 7; ++p)
            gl.UkladListyObecnosci[static_cast<size_t>(p + 1)] = kody[p];
    }
    // Sat 02-03 (edit 257), Sun 03-03 day off (edit 1), Mon 04-03 (edit 256),
    // Tue 05-03 (edit 0); suspect events on Sunday 10:00, at Monday's
    // midnight and a minute after Tuesday's.
    void pliki()
    {
        std::string rpt;
        const int32_t edycja[] = {257, 1, 256, 0};
        // Field 0 is the day, 1 the month and 2 the year; field 3 is 480 + d, so Saturday shows
        // 482 as "08:02", and Sunday gets 0 in field 21, its day off.
        for (int d = 2; d <= 5; ++d)
            rpt += rekord({{0, d}, {1, 3}, {2, 2024}, {3, 480 + d}, {4, 960}, {21, d == 3 ? 0 : 480},
                           {24, 470}, {25, 970}, {26, edycja[d - 2]}, {27, 15}});
        writeFile(prog / "Temp" / "77.RPT", rpt);
        writeFile(prog / "Temp" / "77.SPC", podejrzane({minuta(2024, 3, 3, 10), minuta(2024, 3, 4), minuta(2024, 3, 5, 0, 1)}));
        // The first .SUM record feeds the "Suma :" row (27 = 60 shows "01:00", 21 = 1440 shows
        // "24:00"), and the second feeds the "Średnia :" row.
        writeFile(prog / "Temp" / "77.SUM", rekord({{3, 1}, {4, 2}, {21, 1440}, {24, 3}, {26, 257}, {27, 60}})
                                                + rekord({{3, 485}, {4, 960}, {21, 360}, {24, 470}, {27, 15}}));
    }
    QStringList wiersz(int16_t r) const
    {
        // Columns run from 1, so wiersz(r)[5] is column 6, the edit marker.
        QStringList out;
        for (int16_t c = 1; c <= lista->liczbaKolumn(); ++c)
            out << lista->ListRead(c, r);
        return out;
    }
    duvuvedu::frmListaObecnosci* lista = nullptr;
};

TEST_F(ListaWiersze, DaysMarksAndTheClosingRowsFromTheExchangeFiles)
{
    pliki();
    g().ust.delTemp = 1;
    ASSERT_TRUE(lista->Pracownik(7));
    // The rows are four days, the dashed separator, the average row and the sum row.
    ASSERT_EQ(lista->liczbaWierszy(), 4 + 3);
    const QString pm(QChar(0x00B1)), dash(QChar(0x2014));
    EXPECT_EQ(wiersz(1), QStringList({"02-03-2024 So", "08:02", "16:00", "07:50", "16:10", pm, "00:15", "08:00"}));
    EXPECT_EQ(wiersz(2)[5], "+");
    EXPECT_EQ(wiersz(3)[5], dash);
    EXPECT_EQ(wiersz(4)[5], "");
    EXPECT_EQ(lista->ListRead(1, 2), "03-03-2024 N ");
    // The separator row is 90 dashes in the first column.
    EXPECT_EQ(lista->ListRead(1, 5), QString(90, '-'));
    EXPECT_EQ(wiersz(6), QStringList({"Średnia :", "08:05", "16:00", "", "", "", "00:15", "06:00"}));
    EXPECT_EQ(wiersz(7), QStringList({"Suma :", "", "", "", "", "", "01:00", "24:00"}));

    // States: Saturday, Sunday off with an event, Monday (event at midnight
    // does not count), Tuesday with one.
    EXPECT_EQ(lista->StanDnia(1), 2);
    EXPECT_EQ(lista->StanDnia(2), 105);
    EXPECT_EQ(lista->StanDnia(3), 0);
    EXPECT_EQ(lista->StanDnia(4), 1);
    EXPECT_EQ(lista->StanDnia(5), 0);
    // Day cells are green for a working Saturday and a darker red for the day off.
    EXPECT_EQ(lista->kolor(1, 1), QColor(30, 170, 30));
    EXPECT_EQ(lista->kolor(1, 2), QColor(170, 30, 30));
    EXPECT_EQ(lista->kolor(2, 2), QColor(170, 0, 0));
    EXPECT_TRUE(lista->pogrubiony(2, 2));
    EXPECT_EQ(lista->kolor(2, 3), QColor(0, 0, 0));
    EXPECT_EQ(lista->kolor(2, 4), QColor(170, 0, 0));
    EXPECT_EQ(lista->kolor(2, 6), QColor(0, 0, 0));

    EXPECT_EQ(g().OstatniDzien, "05-03-2024");
    // Entry 0 is a placeholder, so three events give four entries.
    EXPECT_EQ(g().MinutyPodejrzanych.size(), 4u);
    EXPECT_EQ(g().MinutyPodejrzanych[1], minuta(2024, 3, 3, 10));
    // The third event's leading value 2 comes back as its code.
    EXPECT_EQ(g().KodyPodejrzanych[3], 2);
    // [DELTEMP] 1 keeps the three files.
    for (const char* ext : {".RPT", ".SPC", ".SUM"})
        EXPECT_TRUE(fs::exists(prog / "Temp" / (std::string("77") + ext))) << ext;
    EXPECT_TRUE(lista->cmdDrukuj->isEnabled());
}

TEST_F(ListaWiersze, AnOldPlanWithoutSchedulesMarksTheDayBeforeAndDelTempTwoDeletes)
{
    // Accounting days starting at 06:00: Tuesday's 00:01 belongs to Monday's
    // accounting day, so Tuesday is suspect and its marks go to Monday's row.
    std::string b;
    platform::putI32(b, 0);
    platform::putI32(b, 12);
    for (int i = 0; i < 3; ++i)
        platform::putI32(b, 0);
    std::string h;
    platform::putI32(h, 50);
    h.resize(54, '\0');
    b += h;
    // The day list holds one value for 2 March, then 06:00 on each of March 1 to 5, and ends with
    // 0.
    std::vector<int32_t> dni{minuta(2024, 3, 2)};
    for (int d = 1; d <= 5; ++d)
        dni.push_back(minuta(2024, 3, d, 6));
    dni.push_back(0);
    // The length prefix is in bytes: seven 4-byte values give 28.
    platform::putI32(b, static_cast<int32_t>(4 * dni.size()));
    for (int32_t v : dni)
        platform::putI32(b, v);
    writeFile(prog / "Temp" / "55.pln", b);
    // Only Monday and Tuesday have day records.
    writeFile(prog / "Temp" / "77.RPT", rekord({{0, 4}, {1, 3}, {2, 2024}, {21, 480}})
                                           + rekord({{0, 5}, {1, 3}, {2, 2024}, {21, 480}}));
    writeFile(prog / "Temp" / "77.SPC", podejrzane({minuta(2024, 3, 5, 0, 1)}));
    writeFile(prog / "Temp" / "77.SUM", rekord({}) + rekord({}));
    ASSERT_TRUE(lista->Pracownik(7));
    EXPECT_EQ(lista->StanDnia(1), 0);
    EXPECT_EQ(lista->StanDnia(2), 1);
    EXPECT_EQ(lista->kolor(2, 1), QColor(170, 0, 0));
    EXPECT_EQ(lista->kolor(2, 2), QColor(0, 0, 0));
    // The first row's event would mark row 0: dropped. [DELTEMP] 2 deletes.
    for (const char* ext : {".RPT", ".SPC", ".SUM"})
        EXPECT_FALSE(fs::exists(prog / "Temp" / (std::string("77") + ext))) << ext;
}

TEST_F(ListaWiersze, NoDayLeavesTheThreeClosingRowsAndAThirtyByteFileHoldsTwoEvents)
{
    // An empty report leaves only the separator, average and sum rows.
    writeFile(prog / "Temp" / "77.RPT", "");
    // 30 bytes hold two whole 12-byte events; the remaining 6 bytes of the third are dropped.
    writeFile(prog / "Temp" / "77.SPC", podejrzane({100, 200, 300}).substr(0, 30));
    writeFile(prog / "Temp" / "77.SUM", rekord({}) + rekord({}));
    ASSERT_TRUE(lista->Pracownik(7));
    EXPECT_EQ(lista->liczbaWierszy(), 3);
    EXPECT_EQ(g().OstatniDzien, "");
    // Entry 0 stays 0 ahead of the two events.
    EXPECT_EQ(g().MinutyPodejrzanych, (std::vector<int32_t>{0, 100, 200}));
}

TEST_F(ListaWiersze, MissingFilesAndAnUnreadablePlanHaveTheirMessages)
{
    pliki();
    fs::remove(prog / "Temp" / "77.SPC");
    // Each queued answer closes one message box.
    seams.answer(seams::Answer::Ok);
    // A missing .SPC fails the load with a single message.
    EXPECT_FALSE(lista->Pracownik(7));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Nieudana próba odczytu pliku raportu listy obecności.");

    pliki();
    fs::remove(prog / "Temp" / "77.SUM");
    seams.boxes.clear();
    seams.answer(seams::Answer::Ok);
    // A missing .SUM is reported, but the call still returns true, with the list empty and
    // printing disabled.
    EXPECT_TRUE(lista->Pracownik(7));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Nieudana próba odczytu pliku podsumowania raportu listy obecności.");
    EXPECT_EQ(lista->liczbaWierszy(), 0);
    EXPECT_FALSE(lista->cmdDrukuj->isEnabled());

    pliki();
    fs::remove(prog / "Temp" / "55.pln");
    seams.boxes.clear();
    seams.answer(seams::Answer::Ok);
    seams.answer(seams::Answer::Ok);
    // A missing plan shows two boxes, the second of them critical, so two answers are queued.
    EXPECT_FALSE(lista->Pracownik(7));
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[1].text, "Nieudana próba odczytu planu pracy.");
    EXPECT_EQ(seams.boxes[1].icon, seams::Icon::Critical);

    // A plan of 20 zero bytes fails with one box that has no icon.
    writeFile(prog / "Temp" / "55.pln", std::string(20, '\0'));
    seams.boxes.clear();
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(lista->Pracownik(7));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::None);
}

TEST_F(ListaWiersze, ALockedReportFileIsNamedAndFailsOnlyDuringABatch)
{
    pliki();
    // Opening without sharing keeps the report file locked for as long as held lives.
    platform::File held = platform::File::open((prog / "Temp" / "77.RPT").string(), platform::Access::ReadWrite,
                                               platform::Share::None, platform::Disposition::OpenExisting);
    ASSERT_TRUE(held.isOpen());
    seams.answer(seams::Answer::Ok);
    // In interactive use, the lock is reported by file name and the call returns true, leaving the
    // list empty.
    EXPECT_TRUE(lista->Pracownik(7));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_TRUE(seams.boxes[0].text.contains("77.RPT")) << seams.boxes[0].text.toStdString();
    EXPECT_FALSE(lista->cmdDrukuj->isEnabled());
    EXPECT_EQ(lista->liczbaWierszy(), 0);

    // During automatic printing, the same lock makes the call fail.
    g().DrukAutomatyczny = true;
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(lista->Pracownik(7));
}

TEST_F(ListaWiersze, OpeningAfterARunFillsOnceAndAFailureReturnsToTheMainWindow)
{
    pliki();
    g().ust.delTemp = 1;
    g().NumerPracownika = "007";
    g().ListaWypelniona = false;
    // Showing with ListaWypelniona false fills the list for NumerPracownika, sets the flag and
    // selects row 1.
    lista->show();
    EXPECT_EQ(lista->liczbaWierszy(), 7);
    EXPECT_TRUE(g().ListaWypelniona);
    EXPECT_EQ(g().WybranyWiersz, 1);
    EXPECT_TRUE(lista->isEnabled());
    lista->hide();
    fs::remove(prog / "Temp" / "77.SPC");
    lista->show();  // already filled: kept
    EXPECT_EQ(lista->liczbaWierszy(), 7);

    lista->hide();
    // Forcing a refill with the .SPC gone fails; the attendance window closes and the main window
    // shows instead.
    g().ListaWypelniona = false;
    seams.answer(seams::Answer::Ok);
    lista->show();
    EXPECT_FALSE(lista->isVisible());
    EXPECT_TRUE(okno->isVisible());
    EXPECT_TRUE(lista->isEnabled());
}

// ---- the sums into the employee list's hidden row ----------------------------------

class Sumy : public ListaWiersze {
protected:
    // Hidden row 1 holds card 005, and row 2 holds card 007 with "x" in every cell and "Biuro" as
    // its group. The first .SUM record sets field i to i * 60, so field 21 reads "21:00".
    void SetUp() override
    {
        ListaWiersze::SetUp();
        okno->TworzKolumnyListy();
        okno->ListWriteTemp(1, 1, "005");
        okno->ListWriteTemp(1, 2, "007");
        for (int16_t c = 2; c <= okno->liczbaKolumnTemp(); ++c)
            okno->ListWriteTemp(c, 2, "x");
        okno->ListWriteTemp(12, 2, "Biuro");
        std::map<int, int32_t> pola;
        for (int i = 3; i < 28; ++i)
            pola[i] = i * 60;
        writeFile(prog / "Temp" / "77.SUM", rekord(pola) + rekord({}));
        // An empty .SPC carries no events.
        writeFile(prog / "Temp" / "77.SPC", "");
    }
    QStringList komorki(int16_t r) const
    {
        QStringList out;
        for (int16_t c = 4; c <= okno->liczbaKolumnTemp(); ++c)
            out << okno->ListReadTemp(c, r);
        return out;
    }
};

TEST_F(Sumy, TheDefaultLayoutTakesItsFieldsAndKeepsTheGroup)
{
    // Click reads card 7's summary from the report base and writes it into the card's hidden row.
    okno->Click(g().BazaRaportu, 7);
    // Fields 21, 5, 6, 7, 10, 11, 12, 18 in hours; the group stays.
    EXPECT_EQ(komorki(2), QStringList({"21:00", "05:00", "06:00", "07:00", "10:00", "11:00", "12:00", "18:00",
                                       "Biuro"}));
    // State 1 means results without suspect events.
    EXPECT_EQ(okno->StanWyniku(2), 1);
    EXPECT_EQ(okno->kolorTemp(4, 2), duvuvedu::kCzarny);
    // Card 005's row is left empty.
    EXPECT_EQ(okno->ListReadTemp(4, 1), "");
}

TEST_F(Sumy, SuspectEventsMarkTheRowOnceAndAnEmptyFileDoesNot)
{
    // Only a lower-case 77.spc exists, and its events are still found.
    writeFile(prog / "Temp" / "77.spc", podejrzane({1, 2, 3}));
    fs::remove(prog / "Temp" / "77.SPC");
    okno->Click(g().BazaRaportu, 7);
    // Three events set state 3 and colour only the first report cell, not the group column.
    EXPECT_EQ(okno->StanWyniku(2), 3);
    EXPECT_EQ(okno->kolorTemp(4, 2), duvuvedu::kPodejrzane);
    EXPECT_NE(okno->kolorTemp(12, 2), duvuvedu::kPodejrzane);

    // 11 bytes are fewer than one 12-byte event, so no event counts.
    writeFile(prog / "Temp" / "77.spc", std::string(11, '\0'));
    // The states are cleared before the second Click.
    okno->CzyscTagiTEMP(true);
    okno->Click(g().BazaRaportu, 7);
    EXPECT_EQ(okno->StanWyniku(2), 1);
    EXPECT_EQ(okno->kolorTemp(4, 2), duvuvedu::kCzarny);
}

TEST_F(Sumy, OtherLayoutsAndTheEditMarkers)
{
    auto& u = g().UkladListyPracownikow;
    // A custom layout: column 4 gets code 3, column 5 code 22, and so on.
    u.fill(0);
    u[1] = 3;
    u[2] = 22;
    u[3] = 19;
    u[4] = 23;
    u[5] = 24;
    u[6] = 26;
    u[7] = 25;
    okno->Click(g().BazaRaportu, 7);
    const QStringList k = komorki(2);
    // Field 26 = 1560: added (low byte 0x18) and deleted bits both set.
    EXPECT_EQ(k.mid(0, 7), QStringList({"05:00", "x", "21:00", "24:00", "25:00", "27:00", QString(QChar(0x00B1))}));

    const std::pair<int32_t, QString> znaki[] = {
        {0, ""}, {1, "+"}, {256, QString(QChar(0x2014))}, {257, QString(QChar(0x00B1))}};
    u.fill(0);
    u[1] = 25;
    // With code 25 in column 4, each value of field 26 shows its own edit marker.
    for (const auto& [v, tekst] : znaki) {
        writeFile(prog / "Temp" / "77.SUM", rekord({{26, v}}) + rekord({}));
        okno->Click(g().BazaRaportu, 7);
        EXPECT_EQ(okno->ListReadTemp(4, 2), tekst) << v;
    }
}

TEST_F(Sumy, AMissingSummaryIsReportedAndACardWithoutARowChangesNothing)
{
    // Card 9 has no hidden row, so no message appears and no cell changes.
    okno->Click(g().BazaRaportu, 9);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(okno->ListReadTemp(4, 2), "x");

    fs::remove(prog / "Temp" / "77.SUM");
    seams.answer(seams::Answer::Ok);
    // A missing .SUM shows one message and leaves the row unchanged.
    okno->Click(g().BazaRaportu, 7);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_TRUE(seams.boxes[0].text.startsWith("Plik raportu  nieistnieje \r")) << seams.boxes[0].text.toStdString();
    EXPECT_TRUE(seams.boxes[0].text.contains("Skontaktuj się z dystrybutorem oprogramowania."));
    EXPECT_EQ(okno->ListReadTemp(4, 2), "x");
}

} // namespace
} // namespace duvuvedu_test
