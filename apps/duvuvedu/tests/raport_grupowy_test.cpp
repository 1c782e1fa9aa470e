/*
 * Drives the batch report's Qt pieces with test doubles: the mismatch list's cell writes,
 * colouring and modal answer, the progress window's stop button, the reading of a run's .RPT
 * record file and .spc suspect-event file into the temporary employee list, and the deletion of a
 * run's files. The Odczyt fixture starts the program on cards 7 and 4 and maps each card to its
 * list row. It then clears their result states, so each reading test builds its own byte files
 * with rekord and podejrzane before calling CzytajWynikiGrupy.
 */
#include "duvuvedu_fixture.h"
#include "frm_load.h"
#include "frm_niezgodnosc.h"
#include "frm_progress.h"
#include "plany_raportu.h"
#include "raport_grupowy.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <cstring>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;

// ---- the mismatch list -------------------------------------------------------

TEST(Niezgodnosc, WritesInsertAtTheirRowAndMarksAreRedAndBold)
{
    // Starts from wiped globals, since the windows below read and set fields of g().
    duvuvedu::wyczyscGlobalne();
    duvuvedu::frmniezgodnosc okno;
    EXPECT_EQ(okno.windowTitle(), "Duvuvedu - lista niezgodności");
    // A write in column 1 opens a new row at the given index, while writes in other columns fill
    // the row already there, so these four calls leave 004 above 007.
    okno.ListWrite(1, 1, "007");
    okno.ListWrite(4, 1, "PLAN1");
    okno.ListWrite(1, 1, "004");  // a new first row, the old one moves down
    okno.ListWrite(5, 1, "02-01-2026");
    ASSERT_EQ(okno.liczbaWierszy(), 2);
    EXPECT_EQ(okno.ListRead(1, 1), "004");
    EXPECT_EQ(okno.ListRead(5, 1), "02-01-2026");
    EXPECT_EQ(okno.ListRead(1, 2), "007");
    EXPECT_EQ(okno.ListRead(4, 2), "PLAN1");

    okno.ListColor(0, 0, true);  // nothing
    // Black is the unmarked colour, so this proves the call with row and column 0 touched no cell.
    EXPECT_EQ(okno.kolor(5, 1), QColor(0, 0, 0));
    okno.ListColor(5, 1, true);
    // A mark turns only the addressed cell dark red (170, 0, 0) and bold; column 6 of the same row
    // stays black.
    EXPECT_EQ(okno.kolor(5, 1), QColor(170, 0, 0));
    EXPECT_TRUE(okno.pogrubiony(5, 1));
    EXPECT_EQ(okno.kolor(6, 1), QColor(0, 0, 0));
    // Clearing restores both the colour and the weight.
    okno.ListColor(5, 1, false);
    EXPECT_EQ(okno.kolor(5, 1), QColor(0, 0, 0));
    EXPECT_FALSE(okno.pogrubiony(5, 1));
}

TEST(Niezgodnosc, OnlyGenerujGoesOnWhateverCameBefore)
{
    duvuvedu::wyczyscGlobalne();
    seams::ScriptedSeams seams;
    duvuvedu::frmniezgodnosc okno;
    // Each case gives how the dialog is left, whether Generuj can be clicked, and whether
    // PokazModalnie should report that the user went on.
    struct Case {
        const char* name;
        bool generujEnabled;
        std::function<void(duvuvedu::frmniezgodnosc&)> act;
        bool goesOn;
    };
    const Case cases[] = {
        {"Generuj", true, [](auto& o) { o.cmdGeneruj->click(); }, true},
        {"Anuluj", true, [](auto& o) { o.cmdAnuluj->click(); }, false},
        {"title bar", true, [](auto& o) { o.close(); }, false},
        {"Generuj disabled", false, [](auto& o) { o.cmdGeneruj->click(); o.cmdAnuluj->click(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier Generuj must not carry over into this showing.
        g().AnulujNiezgodnosc = false;
        okno.cmdGeneruj->setEnabled(c.generujEnabled);
        // The handler plays the user on the shown dialog, cast back to frmniezgodnosc to reach its
        // buttons.
        seams.onDialog("frmniezgodnosc", [&c](QDialog& d) {
            c.act(static_cast<duvuvedu::frmniezgodnosc&>(d));
            return 0;
        });
        // The result and AnulujNiezgodnosc must agree: true with the flag cleared only for
        // Generuj, and the dialog ends hidden in all four cases.
        EXPECT_EQ(okno.PokazModalnie(), c.goesOn);
        EXPECT_EQ(g().AnulujNiezgodnosc, !c.goesOn);
        EXPECT_FALSE(okno.isVisible());
    }
}

// ---- the batch's progress window ---------------------------------------------

TEST(Load, AnulujAsksTheRunToStopAndTheWindowStays)
{
    // Przerwij calls the report engine's abort: the library must be bound.
    libbind::setDirectory(binDir().string());
    duvuvedu::wyczyscGlobalne();
    duvuvedu::frmLoad okno;
    // The bar is set mid-way so the second showing below can prove it goes back to 0.
    okno.pokaz(nullptr);
    okno.prgBarLis->setValue(50);
    // Przerwij raises PrzerwijGeneracje and swaps the label, but does not hide the window; the run
    // does that.
    okno.cmdPrzerwij->click();
    EXPECT_TRUE(g().PrzerwijGeneracje);
    EXPECT_EQ(okno.lblLadowanie->text(), "Zakańczanie procedury generacji raportu. Może to potrwać chwilę.");
    EXPECT_TRUE(okno.isVisible());
    okno.close();  // the title bar is a stop too, the run hides the window
    EXPECT_TRUE(okno.isVisible());
    okno.hide();
    // A new showing restores the loading text and zeroes the bar, so a stop message does not carry
    // into the next run.
    okno.pokaz(nullptr);
    EXPECT_EQ(okno.lblLadowanie->text(), "Trwa ładowanie i przetwarzanie danych");
    EXPECT_EQ(okno.prgBarLis->value(), 0);
    okno.hide();
}

// ---- the reading of the results ---------------------------------------------

std::string rekord(int32_t card, const std::function<int32_t(int)>& field)
{
    // One result record is 112 bytes: 28 int32 fields in host byte order, field 0 being the card
    // and fields 1 to 27 coming from field(i).
    std::string out(112, '\0');
    for (int i = 0; i < 28; ++i) {
        const int32_t v = i == 0 ? card : field(i);
        std::memcpy(out.data() + 4 * i, &v, 4);
    }
    return out;
}

std::string podejrzane(uint16_t card)
{
    // One suspect-event record is 12 filler bytes with the card as a little-endian uint16 at
    // offsets 8 and 9; card 1200 gives 0xB0 then 0x04.
    std::string out(12, '\x11');
    out[8] = static_cast<char>(card & 0xFF);
    out[9] = static_cast<char>(card >> 8);
    return out;
}

class Odczyt : public DuvuveduFixture {
protected:
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        // Cards 7 and 4; the run must list both before any reading test starts.
        pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}));
        pracownik("ZIELI_SK.004", plikPracownika("Zielińska", "Ewa", {{100, 4}}, std::string("Hala")));
        ASSERT_TRUE(uruchom());
        ASSERT_EQ(okno->liczbaWierszyTemp(), 2);
        // wiersze is indexed by card minus 1 and holds the list row, so card 7 lands in wiersze[6]
        // and card 4 in wiersze[3].
        for (int16_t r = 1; r <= 2; ++r)
            wiersze[static_cast<size_t>(okno->ListReadTemp(1, r).toInt() - 1)] = r;
        w4 = wiersze[3];
        w7 = wiersze[6];
        // The rows must be found and distinct, else the column checks could read one row twice.
        ASSERT_TRUE(w4 > 0 && w7 > 0 && w4 != w7);
        for (int16_t r = 1; r <= 2; ++r)
            okno->UstawStanWyniku(r, 0);
        // The base has no extension; pliki writes 123.RPT and 123.spc beside it.
        baza = QString::fromStdString((prog.path() / "123").string());
    }
    void pliki(const std::string& rpt, const std::string& spc)
    {
        testing_support::writeFile(prog / "123.RPT", rpt);
        testing_support::writeFile(prog / "123.spc", spc);
    }
    // Fills the temporary list and oznaczone by card index; the error tests below show it
    // returning false after one box.
    bool czytaj() { return duvuvedu::CzytajWynikiGrupy(*okno, baza, wiersze, oznaczone); }

    duvuvedu::WierszeKart wiersze{};
    int16_t w4 = 0, w7 = 0;  // the rows of cards 4 and 7
    duvuvedu::ZnacznikiKart oznaczone{};
    QString baza;
};

TEST_F(Odczyt, EachCodeTakesItsFieldAndSuspectEventsMarkTheRowOnce)
{
    auto& u = g().UkladListyPracownikow;
    u.fill(0);
    // Przep., Grupa, Nrm., (empty), We.pp., Wy.pp., PP.wy., Edt.
    const uint8_t codes[] = {3, 22, 19, 0, 23, 24, 26, 25};
    // Code i goes to layout position i + 1, so code 3 sits at position 1, which the checks below
    // find in list column 4.
    for (size_t i = 0; i < std::size(codes); ++i)
        u[i + 1] = codes[i];
    const QString grupa = okno->ListReadTemp(5, w7);
    okno->ListWriteTemp(7, w7, "x");
    okno->ListColorTemp(4, w7, true);  // a mark of an earlier run goes
    // Field i holds i * 61 minutes, so a code reading the wrong field shows another time; field 5
    // holds 305.
    auto minuty = [](int i) { return i * 61; };
    // Card 7's field 26 is 257 and card 4's is 256, which the Edt. column shows as ± and —
    // respectively.
    std::string rpt = rekord(7, [&](int i) { return i == 26 ? 257 : minuty(i); });
    rpt += rekord(0, [](int) { return 1; });      // no card: nothing
    rpt += rekord(1200, [](int) { return 1; });   // outside the cards
    rpt += rekord(15, [](int) { return 1; });     // not in the run
    rpt += rekord(4, [](int i) { return i == 26 ? 256 : 0; });
    rpt += std::string(50, '\x7f');               // a trailing piece
    // Card 7 is suspect three times, 1200 lies outside the cards and 15 was not in the run, so
    // card 7 alone is marked, and once.
    pliki(rpt, podejrzane(7) + podejrzane(7) + podejrzane(1200) + podejrzane(15) + podejrzane(7));

    ASSERT_TRUE(czytaj());
    // A sound pair of files raises no box.
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(okno->ListReadTemp(4, w7), duvuvedu::MinutyNaCzas(minuty(5)));
    // The Grupa code leaves column 5 as it was, and the 0 at position 4 leaves the x in column 7.
    EXPECT_EQ(okno->ListReadTemp(5, w7), grupa);
    EXPECT_EQ(okno->ListReadTemp(6, w7), duvuvedu::MinutyNaCzas(minuty(21)));
    EXPECT_EQ(okno->ListReadTemp(7, w7), "x");
    EXPECT_EQ(okno->ListReadTemp(8, w7), duvuvedu::MinutyNaCzas(minuty(24)));
    EXPECT_EQ(okno->ListReadTemp(9, w7), duvuvedu::MinutyNaCzas(minuty(25)));
    EXPECT_EQ(okno->ListReadTemp(10, w7), duvuvedu::MinutyNaCzas(minuty(27)));
    EXPECT_EQ(okno->ListReadTemp(11, w7), QString(QChar(0x00B1)));
    EXPECT_EQ(okno->ListReadTemp(11, w4), QString(QChar(0x2014)));
    // Card 4's times are all zero.
    EXPECT_EQ(okno->ListReadTemp(4, w4), "00:00");

    // Card 7: marked up to the first empty position, 1 + 2 once.
    for (int16_t c = 4; c <= 6; ++c)
        EXPECT_EQ(okno->kolorTemp(c, w7), duvuvedu::kPodejrzane) << c;
    // Column 8 lies past the empty position at column 7, so the mark stops before it.
    EXPECT_NE(okno->kolorTemp(8, w7), duvuvedu::kPodejrzane);
    // Card 7 has 1 for being read plus 2 for its suspect events; card 4 was read only.
    EXPECT_EQ(okno->StanWyniku(w7), 3);
    EXPECT_EQ(okno->StanWyniku(w4), 1);
    EXPECT_NE(okno->kolorTemp(4, w4), duvuvedu::kPodejrzane);
    // Index 14 is card 15, suspect but not in the run, so it stays unmarked.
    EXPECT_TRUE(oznaczone[6]);
    EXPECT_FALSE(oznaczone[14]);
}

TEST_F(Odczyt, AnEmptySuspectFileMarksNothing)
{
    // With no suspect records both rows get state 1 only, and the second progress window is left
    // showing its verification text.
    pliki(rekord(4, [](int) { return 0; }) + rekord(7, [](int) { return 0; }), "");
    ASSERT_TRUE(czytaj());
    EXPECT_EQ(okno->StanWyniku(w4), 1);
    EXPECT_EQ(okno->StanWyniku(w7), 1);
    EXPECT_FALSE(okno->okna.get<duvuvedu::frmProgress2>().isHidden());
    EXPECT_EQ(okno->okna.get<duvuvedu::frmProgress2>().lblOpis->text(), "Weryfikacja zdarzeń podejrzanych");
}

TEST_F(Odczyt, ASuspectFileOfPartRecordsEndsTheRunUnmarked)
{
    // 25 bytes are two whole 12-byte records and one stray byte, so the file is refused before any
    // mark.
    pliki(rekord(7, [](int) { return 0; }), podejrzane(7) + podejrzane(4) + "x");
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(czytaj());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Plik zdarzeń podejrzanych zawiera błędy.");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
    // The .RPT was read before the error, so card 7 keeps state 1, while card 4 has no record and
    // stays at 0.
    EXPECT_EQ(okno->StanWyniku(w7), 1);
    EXPECT_EQ(okno->StanWyniku(w4), 0);
    EXPECT_NE(okno->kolorTemp(4, w7), duvuvedu::kPodejrzane);
    EXPECT_TRUE(okno->okna.get<duvuvedu::frmProgress2>().isHidden());
}

TEST_F(Odczyt, AMissingFileEndsTheRunWithItsMessage)
{
    struct Case {
        bool rpt;
        const char* text;
        int16_t state;
    };
    // Without .RPT the report file is named and card 7 stays at 0; with .RPT but no .spc the
    // suspect file is named and card 7 has reached 1.
    for (const Case c : {Case{false, "raportu ", 0}, Case{true, "zdzrzeń podejrzanych ", 1}}) {
        SCOPED_TRACE(c.text);
        seams.boxes.clear();
        fs::remove(prog / "123.RPT");
        fs::remove(prog / "123.spc");
        if (c.rpt)
            testing_support::writeFile(prog / "123.RPT", rekord(7, [](int) { return 0; }));
        // Each case starts with no files, no boxes and card 7 back at state 0.
        okno->UstawStanWyniku(w7, 0);
        seams.answer(seams::Answer::Ok);
        EXPECT_FALSE(czytaj());
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_TRUE(seams.boxes[0].text.startsWith(QString("Plik ") + c.text + " nieistnieje ")) << seams.boxes[0].text.toStdString();
        EXPECT_EQ(okno->StanWyniku(w7), c.state);
    }
}

// ---- the deletion of a run's files --------------------------------------------

TEST_F(Odczyt, ExchangeFilesGoOnlyWithDeltemp2)
{
    // The three run files, the bare base name and two names that only share a prefix with it.
    for (const char* n : {"123.RPT", "123.spc", "123.SUM", "123", "1234.RPT", "12.RPT"})
        testing_support::writeFile(prog / n, "x");
    // With delTemp 1 the files are kept.
    g().ust.delTemp = 1;
    duvuvedu::UsunPlikiRaportu(baza);
    for (const char* n : {"123.RPT", "123.spc", "123.SUM"})
        EXPECT_TRUE(fs::exists(prog / n)) << n;
    // With delTemp 2 only the base with .RPT, .spc and .SUM goes; the bare name and the neighbours
    // 1234 and 12 stay.
    g().ust.delTemp = 2;
    duvuvedu::UsunPlikiRaportu(baza);
    for (const char* n : {"123.RPT", "123.spc", "123.SUM"})
        EXPECT_FALSE(fs::exists(prog / n)) << n;
    for (const char* n : {"123", "1234.RPT", "12.RPT"})
        EXPECT_TRUE(fs::exists(prog / n)) << n;
    duvuvedu::UsunPlikiRaportu(baza);  // nothing left: no error
}

} // namespace
} // namespace duvuvedu_test
