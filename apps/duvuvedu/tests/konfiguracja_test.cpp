/*
 * Checks how the settings file DUVUVEDU.INI and the data-path file SCIEZKA.INI are written and
 * read. trescKonfiguracji builds the whole settings text from an Ustawienia, czytajUstawienia
 * reads such text back line by line, and CzytajKonfiguracje and ZapiszKonfiguracje read and write
 * both files in the fixture's program folder. The pure tests compare exact CP1250 bytes with CRLF
 * endings. The fixture tests change the global state from g(), the file names' letter case and the
 * low-level write hook, then check the files on disk and the message boxes recorded by seams.
 */
#include "duvuvedu_fixture.h"
#include "konfiguracja.h"
#include "platform/file.h"

#include <QDate>
#include <cerrno>
#include <functional>

namespace duvuvedu_test {
namespace {

using duvuvedu::Ustawienia;
using testing_support::readFile;
using testing_support::writeFile;

// Joins the lines into the bytes the program writes: each line converted from UTF-8 to CP1250,
// each ending in CRLF, the last one included.
std::string crlf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += platform::utf8ToCp1250(l) + "\r\n";
    return out;
}

// Gives the 53 lines a default Ustawienia is written as. Only the report period's two dates vary,
// passed in the day-month-year form the file stores.
std::vector<std::string> oczekiwane(const std::string& od, const std::string& do_)
{
    return {"#PLIK KONFIGURACYJNY PROGRAMU - RCP DUVUVEDU",
            "#PROSZĘ NIE MODYFIKOWAĆ",
            "",
            "#WYBRANA DRUKARKA W OKNIE LISTY PRACOWNIKÓW",
            "[DRUKARKAL]=0",
            "",
            "#WYBRANA DRUKARKA W OKNIE LISTY OBECNOŚCI",
            "[DRUKARKAO]=0",
            "",
            "#WYBRANA DRUKARKA W OKNIE LISTY OBECNOŚCI",
            "[DRUKARKAP]=0",
            "",
            "#WYBRANY PORT LPT",
            "[LPT]=0",
            "[INNY]=LPT4",
            "",
            "#PRZEDZIAŁ WYKONYWANIA RAPORTU",
            "[OD]=" + od,
            "[DO]=" + do_,
            "",
            "",
            "#ODSTEPY POMIĘDZY KOLUMNAMI",
            "[ODSTEP]= 9 ",
            "",
            "#PRZENIESIENIE KOLUMNY WYDRUKU",
            "[PRZENIESKOLUMNE]= 9 ",
            "",
            "#ODDZIELENIE WIERSZY WYDRUKU",
            "[PUSTALINIA]= 0 ",
            "",
            "#WYDRUK PODPISÓW",
            "[PODPIS]= 1 ",
            "",
            "#TEKST PODPISU PRACOWNIKA I OSOBY UPOWAŻNIONEJ",
            "[PODPISP]=Podpis pracownika",
            "[PODPISO]=Podpis osoby upoważnionej",
            "",
            "#STANDARD OGONKÓW",
            "[OGONKI]= 0 ",
            "",
            "#RAPORT",
            "[RAPORTL]=",
            "[RAPORTO]=",
            "",
            "#SORTOWANIE LIST",
            "[SORTL]= 0 ",
            "[SORTO]= 0 ",
            "",
            "#CZCIONKA WYDRUKU",
            "[CZCIONKA]=Courier New CE",
            "",
            "#KATALOG TEMP",
            "[TEMP]="};
}

// Gives a default Ustawienia with a fixed period, 1 to 31 March 2024, so the dates in the written
// text are known.
Ustawienia zDatami()
{
    Ustawienia s;
    s.od = QDate(2024, 3, 1);
    s.do_ = QDate(2024, 3, 31);
    return s;
}

TEST(DuvuveduIni, DefaultsWrittenByteForByteIn53Lines)
{
    Ustawienia s = zDatami();
    s.temp = "TEMP\\";  // the program folder's default is written empty
    const std::vector<std::string> lines = oczekiwane("01-03-2024", "31-03-2024");
    ASSERT_EQ(lines.size(), 53u);
    EXPECT_EQ(duvuvedu::trescKonfiguracji(s).toStdString(), crlf(lines));

    // With delTemp at 1 the writer appends a blank line, a heading and [DELTEMP], which takes the
    // file from 53 to 56 lines.
    s.delTemp = 1;
    std::vector<std::string> z56 = lines;
    z56.insert(z56.end(), {"", "#USUWANIE PLIKU TEMP", "[DELTEMP]= 1 "});
    EXPECT_EQ(duvuvedu::trescKonfiguracji(s).toStdString(), crlf(z56));
}

TEST(DuvuveduIni, WrittenFileReadsBackUnchanged)
{
    // Every field is moved off its default, including a non-ASCII signature, a Polish path and
    // values near the top of the ranges that reading accepts (przeniesKolumne 200, sortL 19), so
    // the round trip covers each line of the file.
    Ustawienia s = zDatami();
    s.drukarkaL = 2;
    s.drukarkaO = 1;
    s.drukarkaP = 3;
    s.lpt = 3;
    s.inny = "/dev/usb/lp0";
    s.odstep = 12;
    s.przeniesKolumne = 200;
    s.pustaLinia = 1;
    s.podpis = 0;
    s.podpisP = "Kierownik działu";
    s.podpisO = "Dyrektor";
    s.ogonki = 4;
    s.raportL = "/srv/dane/DANE/RAPORTY/MÓJ.lp";
    s.raportO = "/srv/dane/DANE/RAPORTY/LISTA_OB.LO";
    s.sortL = 19;
    s.sortO = 2;
    s.czcionka = "Liberation Mono";
    s.temp = "/srv/tmp";
    s.delTemp = 1;
    Ustawienia r;
    // Reading the written text into a fresh Ustawienia and writing it again must give the same
    // text, which proves each written value is accepted back unchanged.
    duvuvedu::czytajUstawienia(duvuvedu::trescKonfiguracji(s).toStdString(), r, 5, 5);
    EXPECT_EQ(duvuvedu::trescKonfiguracji(r), duvuvedu::trescKonfiguracji(s));
    EXPECT_EQ(r.odstep, 12);
    EXPECT_EQ(r.sortL, 19);
    EXPECT_EQ(r.delTemp, 1);
    EXPECT_EQ(r.od, QDate(2024, 3, 1));
    EXPECT_EQ(r.podpisP, "Kierownik działu");
}

TEST(DuvuveduIni, EachLineTakesOrLeavesItsSetting)
{
    struct Case {
        const char* line;
        std::function<bool(const Ustawienia&)> check;
    };
    // Each case is one line and the setting it must leave: a comma cuts a text value, an empty or
    // blank value keeps the default, and an out-of-range number is replaced or ignored. For
    // example [SORTL]=20 leaves 0, [LPT]=-1 leaves 0, [SORTO]=2.5 gives 2, [DRUKARKAO]=0012 gives
    // 1, and a lowercase key is not recognised.
    const Case cases[] = {
        {"[PODPISP]=Kierownik, dział", [](const Ustawienia& s) { return s.podpisP == "Kierownik"; }},
        {"[PODPISP]=", [](const Ustawienia& s) { return s.podpisP == "Podpis pracownika"; }},
        {"[PRZENIESKOLUMNE]=4", [](const Ustawienia& s) { return s.przeniesKolumne == 9; }},
        {"[PRZENIESKOLUMNE]=300", [](const Ustawienia& s) { return s.przeniesKolumne == 50; }},
        {"[PRZENIESKOLUMNE]=-20", [](const Ustawienia& s) { return s.przeniesKolumne == 20; }},
        {"[SORTL]=20", [](const Ustawienia& s) { return s.sortL == 0; }},
        {"[SORTL]=19", [](const Ustawienia& s) { return s.sortL == 19; }},
        {"[SORTO]=2.5", [](const Ustawienia& s) { return s.sortO == 2; }},
        {"[LPT]=7", [](const Ustawienia& s) { return s.lpt == 0; }},
        {"[LPT]=3", [](const Ustawienia& s) { return s.lpt == 3; }},
        {"[LPT]=-1", [](const Ustawienia& s) { return s.lpt == 0; }},
        {"[OD]=31-02-2005", [](const Ustawienia& s) { return !s.od.isValid(); }},
        {"[OD]=29-02-2024", [](const Ustawienia& s) { return s.od == QDate(2024, 2, 29); }},
        {"[CZCIONKA]=    ", [](const Ustawienia& s) { return s.czcionka == "Courier New CE"; }},
        {"[ODSTEP]=0", [](const Ustawienia& s) { return s.odstep == 9; }},
        {"[ODSTEP]=255", [](const Ustawienia& s) { return s.odstep == 255; }},
        {"[ODSTEP]=abc", [](const Ustawienia& s) { return s.odstep == 9; }},
        {"[PUSTALINIA]=7", [](const Ustawienia& s) { return s.pustaLinia == 1; }},
        {"[PUSTALINIA]=0", [](const Ustawienia& s) { return s.pustaLinia == 0; }},
        {"[PODPIS]=-1", [](const Ustawienia& s) { return s.podpis == 1; }},
        {"[PODPIS]=0", [](const Ustawienia& s) { return s.podpis == 0; }},
        {"[PODPIS]=2", [](const Ustawienia& s) { return s.podpis == 1; }},
        {"[OGONKI]=5", [](const Ustawienia& s) { return s.ogonki == 0; }},
        {"[OGONKI]= 3 ", [](const Ustawienia& s) { return s.ogonki == 3; }},
        {"[DELTEMP]=3", [](const Ustawienia& s) { return s.delTemp == 2; }},
        {"[DRUKARKAL]=4", [](const Ustawienia& s) { return s.drukarkaL == 4; }},
        {"[DRUKARKAL]=5", [](const Ustawienia& s) { return s.drukarkaL == 0; }},
        {"[DRUKARKAO]=0012", [](const Ustawienia& s) { return s.drukarkaO == 1; }},
        {"[DRUKARKAP]=77", [](const Ustawienia& s) { return s.drukarkaP == 77; }},
        {"[drukarkal]=3", [](const Ustawienia& s) { return s.drukarkaL == 0; }},
        {"[TEMP]=  /srv/tmp  ", [](const Ustawienia& s) { return s.temp == "/srv/tmp"; }},
    };
    for (const Case& c : cases) {
        Ustawienia s;
        // Presetting przeniesKolumne to 50 makes an ignored value visible. [PRZENIESKOLUMNE]=300
        // leaves the 50, while 4 gives 9 and -20 gives 20.
        s.przeniesKolumne = 50;
        // Each case is encoded and terminated as it would be in the file, then parsed into a fresh
        // Ustawienia, so no case sees another's result.
        duvuvedu::czytajUstawienia(platform::utf8ToCp1250(c.line) + "\r\n", s, 5, 5);
        EXPECT_TRUE(c.check(s)) << c.line;
    }
}

TEST(DuvuveduIni, TheLaterLineWins)
{
    Ustawienia s;
    // Each line overwrites the previous value; the final "x" is rejected, so the 4 from the second
    // line stays.
    duvuvedu::czytajUstawienia("[ODSTEP]= 3 \r\n[ODSTEP]= 4 \r\n[ODSTEP]=x\r\n", s, 2, 2);
    EXPECT_EQ(s.odstep, 4);
}

class Konfiguracja : public DuvuveduFixture {};

TEST_F(Konfiguracja, SciezkaIniLastLineWinsAndLosesOneTrailingSeparator)
{
    struct Case {
        std::string content;
        QString root;
    };
    const Case cases[] = {
        {"[SCIEZKA]=D:\\Firma\\\r\n", "D:/Firma"},
        {"#x\r\n[SCIEZKA]=/srv/a\r\n[SCIEZKA]=/srv/b/\r\n", "/srv/b"},
        {"[SCIEZKA]=/srv/a\r\n[SCIEZKA]=\r\n", ""},
        {"[INNE]=/srv/a\r\n", ""},
    };
    for (const Case& c : cases) {
        writeFile(prog / "SCIEZKA.INI", c.content);
        duvuvedu::CzytajKonfiguracje(3, 3);
        EXPECT_EQ(duvuvedu::g().SciezkaDanych, c.root) << c.content;
    }
}

TEST_F(Konfiguracja, SciezkaIniCreatedOnceAsAnEmptyRoot)
{
    // With the path not taken from a file, saving creates SCIEZKA.INI holding an empty root. A
    // second save then leaves the existing file byte for byte.
    duvuvedu::g().SciezkaDanych = progDir();
    duvuvedu::g().sciezkaZPliku = false;
    duvuvedu::ZapiszKonfiguracje();
    EXPECT_EQ(readFile(prog / "SCIEZKA.INI"),
              crlf({"#PLIK KONFIGURACYJNY OPROGRAMOWANIA RCP", "#SCIEŻKA DANYCH", "[SCIEZKA]="}));
    writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=/srv/dane\r\n");
    duvuvedu::ZapiszKonfiguracje();
    EXPECT_EQ(readFile(prog / "SCIEZKA.INI"), "[SCIEZKA]=/srv/dane\r\n");
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Konfiguracja, FilesAreFoundWhateverTheirLetterCase)
{
    // Lowercase and mixed-case names must be read, then rewritten under the same names. No
    // uppercase copy may appear beside them.
    writeFile(prog / "duvuvedu.ini", "[ODSTEP]= 7 \r\n");
    writeFile(prog / "Sciezka.ini", "[SCIEZKA]=/srv/dane\r\n");
    duvuvedu::CzytajKonfiguracje(2, 2);
    EXPECT_EQ(duvuvedu::g().ust.odstep, 7);
    EXPECT_EQ(duvuvedu::g().SciezkaDanych, "/srv/dane");
    duvuvedu::g().sciezkaZPliku = true;
    duvuvedu::ZapiszKonfiguracje();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(readFile(prog / "duvuvedu.ini").substr(0, 44), "#PLIK KONFIGURACYJNY PROGRAMU - RCP DUVUVEDU");
    EXPECT_FALSE(fs::exists(prog / "DUVUVEDU.INI"));
    EXPECT_FALSE(fs::exists(prog / "SCIEZKA.INI"));
}

TEST_F(Konfiguracja, AFailedWriteKeepsTheOldFile)
{
    writeFile(prog / "DUVUVEDU.INI", "[ODSTEP]= 5 \r\n");
    writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=\r\n");
    // Every low-level write fails with ENOSPC, as on a full disk.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    // Presets the reply to the error box, so the save can go on without a user.
    seams.answer(seams::Answer::Ok);
    duvuvedu::ZapiszKonfiguracje();
    // The hook is cleared before any ASSERT can end the test early, so the failing writes do not
    // outlive it.
    platform::setWriteHook({});
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Dysk jest pełny \r");
    EXPECT_EQ(seams.boxes[0].title, "Duvuvedu");
    EXPECT_EQ(readFile(prog / "DUVUVEDU.INI"), "[ODSTEP]= 5 \r\n");
    // A failed rewrite must leave no temporary file behind in the program folder.
    for (const auto& e : fs::directory_iterator(prog.path()))
        EXPECT_FALSE(platform::isRewriteTempName(e.path().filename().string())) << e.path();
}

TEST_F(Konfiguracja, ASettingsFileBeingReadIsNotReplaced)
{
    writeFile(prog / "DUVUVEDU.INI", "[ODSTEP]= 5 \r\n");
    // An open reading handle on the settings file keeps it from being replaced. The save must then
    // report access denied, keep the old content and not go on to create SCIEZKA.INI.
    const platform::File czytelnik = platform::File::openForReading((prog / "DUVUVEDU.INI").string());
    ASSERT_TRUE(czytelnik.isOpen());
    seams.answer(seams::Answer::Ok);
    duvuvedu::ZapiszKonfiguracje();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Odmowa dostępu. Plik jest zablokowany w tym momencie przez inny program.\r");
    EXPECT_EQ(readFile(prog / "DUVUVEDU.INI"), "[ODSTEP]= 5 \r\n");
    EXPECT_FALSE(fs::exists(prog / "SCIEZKA.INI"));
}

} // namespace
} // namespace duvuvedu_test
