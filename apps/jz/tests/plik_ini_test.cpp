// JZ.INI: what the start-up reads from it and the 19 lines the ending writes.
#include "rejestr_okien.h"
#include "jz_fixture.h"
#include "plik_ini.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace {

using namespace jz_test;

// The exact bytes the ending writes when the file gave nothing: 19 CRLF-ended lines, blank ones
// included. The OGONKI value is framed by spaces. Being a std::string, the escaped bytes in the
// comment lines are compared byte for byte.
const std::string kDomyslny =
    "#PLIK KONFIGURACYJNY PROGRAMU - RCP JZ\r\n"
    "#PROSZ\xCA NIE MODYFIKOWA\xC6\r\n"
    "\r\n"
    "#PRZEDZIAL RAPORTOWANIA\r\n"
    "[OD]=04-06-2000\r\n"
    "[DO]=04-06-2001\r\n"
    "#WYBRANA DRUKARKA\r\n"
    "[DRUKARKA]=0\r\n"
    "\r\n"
    "#WYBRANY PORT LPT\r\n"
    "[LPT]=0\r\n"
    "[INNY]=\r\n"
    "\r\n"
    "#STANDARD OGONK\xD3W\r\n"
    "[OGONKI]= 0 \r\n"
    "\r\n"
    "#CZCIONKA WYDRUKU\r\n"
    "[CZCIONKA]=Courier New CE\r\n"
    "\r\n";

class PlikIni : public JzFixture {
protected:
    void zakoncz()
    {
        // The answer has to be queued before the click, because the confirmation box is answered
        // from the script while the click is being handled.
        seams.answer(seams::Answer::Yes);
        okno->cmdZamknij->click();
        // ASSERT here only leaves this helper on failure, so the calling test goes on and is still
        // marked failed. The check needs exactly one ending, with code 0.
        ASSERT_EQ(seams.ends, std::vector<int>{0});
    }
};

// With no JZ.INI the start-up takes the defaults, and the ending writes back exactly kDomyslny.
TEST_F(PlikIni, NoFileGivesTheDefaultsAndTheEndingWritesTheNineteenLines)
{
    seams.setPrinters({"A", "B", "C"});
    jz::frmRoot& w = uruchom();
    EXPECT_EQ(w.dtpOd->date(), QDate(2000, 6, 4));
    EXPECT_EQ(w.dtpDo->date(), QDate(2001, 6, 4));
    EXPECT_EQ(w.cboDrukarka->currentIndex(), 0);
    // Five entries: the three printers plus two more, which the table below shows to be the port
    // (index 3) and the file (index 4).
    EXPECT_EQ(w.cboDrukarka->count(), 5);
    EXPECT_EQ(jz::globalne().KanalWydruku, 0);
    EXPECT_EQ(jz::globalne().CzcionkaDrukarki, "Courier New CE");
    zakoncz();
    // The whole file is compared, not just lines found in it.
    EXPECT_EQ(readFile(ini()), kDomyslny);
    EXPECT_EQ(lastBox().text, "Czy na pewno zakończyć program?");
    EXPECT_EQ(lastBox().title, "Raderuri zuzuvuz");
}

TEST_F(PlikIni, ValuesAreReadByTheirRulesAndWrittenBack)
{
    // The rules the rows show. A day before 2000 or one that does not exist is refused and the
    // default stays, and a later refused line does not undo an earlier good one. Negative numbers
    // are taken without their sign (-4 gives 4, -2 gives 2). Values past their range fall back to
    // 0 (printer 7 of five entries, port 9, standard 7). An empty font gives the default, even
    // after a good one. INNY is cut at its comma. Lines without brackets, commented out, or with
    // unknown keys are ignored.
    struct Case {
        const char* name;
        std::string content;
        QDate od, do_;
        int drukarka;
        uint8_t kanal, lpt, ogonki;
        QString inny, czcionka;
        std::string zapisane;  // a line the file holds after the ending
    } cases[] = {
        {"two-digit days", "[OD]=01-02-2005\r\n[DO]=09-09-2005\r\n", {2005, 2, 1}, {2005, 9, 9}, 0, 0, 0, 0, "",
         "Courier New CE", "[DO]=09-09-2005\r\n"},
        {"one-digit days", "[DO]=9-9-2005\r\n", {2000, 6, 4}, {2005, 9, 9}, 0, 0, 0, 0, "", "Courier New CE",
         "[DO]=09-09-2005\r\n"},
        {"a day before 2000 and one that does not exist", "[OD]=31-12-1999\r\n[DO]=31-02-2004\r\n",
         {2000, 6, 4}, {2001, 6, 4}, 0, 0, 0, 0, "", "Courier New CE", "[OD]=04-06-2000\r\n"},
        {"a day before 2000 after a good one", "[OD]=20-03-2004\r\n[OD]=31-12-1999\r\n", {2004, 3, 20},
         {2001, 6, 4}, 0, 0, 0, 0, "", "Courier New CE", "[OD]=20-03-2004\r\n"},
        {"tabs around the days", "[OD]=\t1-2-2005\r\n[DO]=9-9-2005\t\r\n", {2005, 2, 1}, {2005, 9, 9}, 0, 0,
         0, 0, "", "Courier New CE", "[OD]=01-02-2005\r\n[DO]=09-09-2005\r\n"},
        {"printer 7 of five entries", "[DRUKARKA]=7\r\n", {2000, 6, 4}, {2001, 6, 4}, 0, 0, 0, 0, "",
         "Courier New CE", "[DRUKARKA]=0\r\n"},
        {"printer 3: the port", "[DRUKARKA]=3\r\n", {2000, 6, 4}, {2001, 6, 4}, 3, 1, 0, 0, "", "Courier New CE",
         "[DRUKARKA]=3\r\n"},
        {"the last entry: the file", "[DRUKARKA]=-4\r\n", {2000, 6, 4}, {2001, 6, 4}, 4, 2, 0, 0, "",
         "Courier New CE", "[DRUKARKA]=4\r\n"},
        {"port 9", "[LPT]=9\r\n", {2000, 6, 4}, {2001, 6, 4}, 0, 0, 0, 0, "", "Courier New CE", "[LPT]=0\r\n"},
        {"port 2", "[LPT]=2\r\n", {2000, 6, 4}, {2001, 6, 4}, 0, 0, 2, 0, "", "Courier New CE", "[LPT]=2\r\n"},
        {"standard 7", "[OGONKI]= 7 \r\n", {2000, 6, 4}, {2001, 6, 4}, 0, 0, 0, 0, "", "Courier New CE",
         "[OGONKI]= 0 \r\n"},
        {"standard 0", "[OGONKI]=0\r\n", {2000, 6, 4}, {2001, 6, 4}, 0, 0, 0, 0, "", "Courier New CE",
         "[OGONKI]= 0 \r\n"},
        {"standard -2", "[OGONKI]=-2\r\n", {2000, 6, 4}, {2001, 6, 4}, 0, 0, 0, 2, "", "Courier New CE",
         "[OGONKI]= 2 \r\n"},
        {"empty font", "[CZCIONKA]=Arial\r\n[CZCIONKA]=\r\n", {2000, 6, 4}, {2001, 6, 4}, 0, 0, 0, 0, "",
         "Courier New CE", "[CZCIONKA]=Courier New CE\r\n"},
        {"a font", "[CZCIONKA]=Lucida Console\r\n", {2000, 6, 4}, {2001, 6, 4}, 0, 0, 0, 0, "", "Lucida Console",
         "[CZCIONKA]=Lucida Console\r\n"},
        {"another port cut at its comma", "[INNY]=PRN,1\r\n", {2000, 6, 4}, {2001, 6, 4}, 0, 0, 0, 0, "PRN",
         "Courier New CE", "[INNY]=PRN\r\n"},
        {"lines that are no settings", "OD=01-01-2003\r\n#[OD]=01-01-2003\r\n[XX]=1\r\n", {2000, 6, 4},
         {2001, 6, 4}, 0, 0, 0, 0, "", "Courier New CE", "[OD]=04-06-2000\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh globals and a released "JZ" instance, so the next uruchom
        // starts as a first run.
        jz::resetGlobalne();
        instancja::Zwolnij("JZ");
        // Cleared so that zakoncz sees only this case's ending.
        seams.ends.clear();
        seams.setPrinters({"A", "B", "C"});
        // Written before uruchom, because the start-up is what reads it.
        writeFile(ini(), c.content);
        jz::frmRoot& w = uruchom();
        EXPECT_EQ(w.dtpOd->date(), c.od);
        EXPECT_EQ(w.dtpDo->date(), c.do_);
        EXPECT_EQ(w.cboDrukarka->currentIndex(), c.drukarka);
        const jz::JzGlobals& g = jz::globalne();
        EXPECT_EQ(g.KanalWydruku, c.kanal);
        EXPECT_EQ(g.WyborPortu, c.lpt);
        EXPECT_EQ(g.StandardOgonkow, c.ogonki);
        EXPECT_EQ(g.InnyPort, c.inny);
        EXPECT_EQ(g.CzcionkaDrukarki, c.czcionka);
        zakoncz();
        const std::string zapis = readFile(ini());
        // Only the case's own line is looked for; the line count below covers the rest.
        EXPECT_NE(zapis.find(c.zapisane), std::string::npos) << zapis;
        // Whatever was read, the ending always writes 19 lines.
        EXPECT_EQ(std::count(zapis.begin(), zapis.end(), '\n'), 19);
        // The window goes before the next case opens a new one.
        okno.reset();
    }
}

TEST_F(PlikIni, TheTitleBarCloseAnsweredNoKeepsTheProgramAndTheFile)
{
    writeFile(ini(), "[OD]=01-02-2005\r\n");
    jz::frmRoot& w = uruchom();
    w.show();
    seams.answer(seams::Answer::No);
    // close() goes through the window's close handling as the title-bar button does; the No answer
    // keeps it shown.
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(seams.ends.empty());
    // The file still holds only the one line written above, so nothing is written unless the
    // answer is Yes.
    EXPECT_EQ(readFile(ini()), "[OD]=01-02-2005\r\n");
    EXPECT_EQ(lastBox().text, "Czy na pewno zakończyć program?");
    EXPECT_EQ(lastBox().icon, seams::Icon::Question);
}

TEST_F(PlikIni, AFailedWriteShowsTheFileErrorAndTheProgramStillEnds)
{
    jz::frmRoot& w = uruchom();
    // Creating the file fails because a folder takes its place.
    fs::create_directories(ini());  // a folder where the file should go
    // Answers are used in order: Yes for the confirmation, then Ok for the error box.
    seams.answer(seams::Answer::Yes);
    seams.answer(seams::Answer::Ok);
    w.cmdZamknij->click();
    ASSERT_EQ(seams.boxes.size(), 2u);
    // Only the end of the text, after its carriage return, is fixed; whatever comes before it is
    // not checked.
    EXPECT_TRUE(lastBox().text.endsWith("\rUtworzenie pliku JZ.INI niemożliwe.")) << lastBox().text.toStdString();
    EXPECT_EQ(lastBox().title, "Raderuri zuzuvuz");
    // The failed write does not stop the ending, which still uses code 0.
    EXPECT_EQ(seams.ends, std::vector<int>{0});
}

TEST(PlikIniTresc, TheDaysOfTheFileAreWrittenWithTwoDigits)
{
    // The content is built straight from a ZapisINI, with no window.
    jz::ZapisINI z;
    z.od = QDate(2005, 9, 1);
    z.do_ = QDate(2005, 9, 9);
    // The spaces around the port name are trimmed on writing.
    z.inny = "  LPT4 ";
    z.ogonki = 3;
    z.czcionka = "Courier New CE";
    const std::string t = jz::trescPlikuINI(z).toStdString();
    // One-digit days and months are padded to two digits.
    EXPECT_NE(t.find("[OD]=01-09-2005\r\n[DO]=09-09-2005\r\n"), std::string::npos);
    EXPECT_NE(t.find("[INNY]=LPT4\r\n"), std::string::npos);
    EXPECT_NE(t.find("[OGONKI]= 3 \r\n"), std::string::npos);
}

} // namespace
