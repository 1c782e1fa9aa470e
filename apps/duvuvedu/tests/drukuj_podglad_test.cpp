/*
 * Tests the printing of an event list on three channels, chosen by the combo box index: 0 a
 * printer surface, 1 a text port, 2 an ASCII file. The fixture clears the program-wide values and
 * then sets them again. It binds the port-chooser window to those values, routes the save-file
 * question and error reports into counters, and serves four rows from a vector. oczekiwana builds
 * the exact CP1250 text a text channel must produce, and Linia places each text at a character
 * column. TearDown undoes every hook, the surface factory, the print singleton and the clock, so
 * no test sees state left over from another.
 */
#include "drukuj_podglad.h"
#include "duvuvedu_fixture.h"
#include "globalne.h"
#include "seams/drukowanie.h"
#include "testing/biblioteki.h"
#include "wydruk/frm_wybor_drukarki.h"
#include "wydruk/powierzchnie.h"

#include <QComboBox>
#include <QRegularExpression>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;
using testing_support::readFile;
using testing_support::writeFile;

// Control bytes the port test expects ahead of each printed copy. The count 11 makes the string
// take exactly these bytes from the literal.
const std::string kKody("\x1b\x40\x1b\x30\x1b\x50\x1b\x70\x30\x1b\x0f", 11);

// An expected line (UTF-8), texts at 1-based columns.
struct Linia {
    // The line built so far, in UTF-8.
    std::string s;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). For example,
    // "ń" is two bytes, but only its lead byte is counted, so "zdarzeń" gives 7.
    static int znakow(const std::string& t)
    {
        int n = 0;
        for (unsigned char c : t)
            n += (c & 0xC0) != 0x80;
        return n;
    }
    // Pads with spaces until the line holds kolumna−1 characters, then appends t. A line of 50
    // characters given at(56, …) gets 5 spaces, so t starts in column 56. A line already at or
    // past the column gets t appended with no padding and nothing cut.
    Linia& at(int kolumna, const std::string& t)
    {
        // The comparison uses characters, so Polish letters earlier in the line do not push later
        // columns to the left.
        if (znakow(s) < kolumna - 1)
            s += std::string(static_cast<size_t>(kolumna - 1 - znakow(s)), ' ');
        s += t;
        return *this;
    }
};

class Zdarzenia : public ::testing::Test {
protected:
    // Globals are cleared first, so the assignments below are not wiped afterwards.
    void SetUp() override
    {
        duvuvedu::wyczyscGlobalne();
        // The clock replaced here is kept and put back in TearDown.
        previousClock_ = platform::setClock(&zegar);
        zegar.wall = {2026, 12, 12};
        g().TytulProgramu = "Duvuvedu";
        g().SciezkaDanych = QString::fromStdString(dir.path().string());
        // The entry order fixes the channel each index selects in the tests: 0 printer, 1 port, 2
        // ASCII file.
        cbo.addItems({"Drukarka biurowa", "Drukuj w trybie tekstowym, bezpośrednio do portu",
                      "Drukuj do pliku ASCII"});
        // The window is bound to the globals before ZastosujUstawienia, so the settings are
        // applied to these values.
        port.Powiaz({&g().NazwaPortu, &g().NumerPortu, &g().StandardOgonkow, &g().ust.inny,
                     &g().RodzajWydruku});
        port.ZastosujUstawienia();
        duvuvedu::DrukujPodglad& d = duvuvedu::drukujPodglad();
        // Hands the print code the fixture's own window, so dialog scripts can click its buttons
        // directly.
        d.oknoPortu = [this]() -> wydruk::frmWyborDrukarki& { return port; };
        // Records only the error number and answers true, so a failing test can show which errors
        // were raised.
        d.raportBledu = [this](int n, const std::string&, const std::string&, bool) {
            bledy.push_back(n);
            return true;
        };
        // Counts every ask and always answers with plik, so a second print goes to the same file.
        hooks.zapiszPlik = [this](const seams::ZapisPliku&) -> std::optional<QString> {
            ++pytanOPlik;
            return QString::fromStdString(plik.string());
        };
        // The hooks are a fixture member, so they stay alive until TearDown clears the pointer.
        seams::setDrukowanieHooks(&hooks);
        z.cboDrukarka = &cbo;
        // Both callbacks read the vector at call time, so a test can replace the rows between
        // prints.
        z.wierszy = [this] { return static_cast<int>(wiersze.size()); };
        // k is the column and w the row, both 1-based, converted here to vector indexes.
        z.ListRead = [this](int k, int w) { return wiersze[static_cast<size_t>(w - 1)][k - 1]; };
        z.lblOpis = "Lista zdarzeń za okres : ";
        z.lblDzien = "01-12-2026 - 03-12-2026";
        z.lblDlaPrac = "dla pracownika o numerze karty :";
        z.lblNrKarty = "7";
        z.lblImieNazwisko = "Imię i nazwisko :";
        z.lblImie = "Jan Nowak";
        z.lblOpisGrupa = "Grupa :";
        z.lblGrupa = "Biuro";
        wiersze = {{"01-12-2026 Wt", "07:58", "16:02", "1", "", ""},
                   {"01-12-2026 Wt", "10:00", "10:30Sł.", "-", "Dodano", "Wyjście służbowe"},
                   {"02-12-2026 Śr", "", "", "", "", ""},
                   // cells 2 and 4 go out as read, whatever they hold
                   {"03-12-2026 Cz", "08:00ś", "", "ż", "Usunięto", ""}};
    }
    // Undoes SetUp in reverse, clearing the hooks before the objects they point at go away.
    void TearDown() override
    {
        seams::setDrukowanieHooks(nullptr);
        wydruk::ustawFabrykePowierzchni(nullptr);
        // Replaces the singleton with a default one, so its callbacks, which capture this fixture,
        // are not kept past the test.
        duvuvedu::drukujPodglad() = duvuvedu::DrukujPodglad{};
        platform::setClock(previousClock_);
        duvuvedu::wyczyscGlobalne();
    }
    // The printout on a text channel; `bez` writes the recoded texts in base letters.
    std::string oczekiwana(bool bez) const
    {
        auto r = [bez](const std::string& pl, const std::string& ascii) { return bez ? ascii : pl; };
        std::string out;
        // Every expected line goes through CP1250 and gets CRLF, as the channel writes it.
        auto l = [&](const std::string& s) { out += platform::utf8ToCp1250(s) + "\r\n"; };
        // The period description and dates start at column 1, and the card label starts at column
        // 56.
        l(Linia()
              .at(1, r("Lista zdarzeń za okres :   01-12-2026 - 03-12-2026", "Lista zdarzen za okres :   01-12-2026 - 03-12-2026"))
              .at(56, "dla pracownika o numerze karty :  7")
              .s);
        l(r("Imię i nazwisko :  Jan Nowak", "Imie i nazwisko :  Jan Nowak"));
        l("Grupa :  Biuro");
        l("");
        l("");
        l("");
        // The titles sit at columns 2, 19, 29, 39, 54 and 69, while the row cells below sit at 2,
        // 17, 27, 42, 52 and 67.
        l(Linia().at(2, "Data").at(19, "We.").at(29, "Wy.").at(39, "Czytnik").at(54, "Status").at(69, "Opis").s);
        l("");
        l("");
        // The closing at(67, "") pads every row to 66 characters even when it has no description.
        l(Linia().at(2, "01-12-2026 Wt").at(17, "07:58").at(27, "16:02").at(42, "1").at(67, "").s);
        l(Linia()
              .at(2, "01-12-2026 Wt")
              .at(17, "10:00")
              .at(27, r("10:30Sł.", "10:30Sl."))
              .at(42, "-")
              .at(52, "Dodano")
              .at(67, r("Wyjście służbowe", "Wyjscie sluzbowe"))
              .s);
        // A day without events prints only its date plus the padding.
        l(Linia().at(2, r("02-12-2026 Śr", "02-12-2026 Sr")).at(67, "").s);
        // The 08:00ś and ż cells stay unchanged even when bez is true, while the status cell is
        // still recoded.
        l(Linia().at(2, "03-12-2026 Cz").at(17, "08:00ś").at(42, "ż").at(52, r("Usunięto", "Usunieto")).at(67, "").s);
        for (int i = 0; i < 4; ++i)
            l("");
        l("Wydruk programu Duvuvedu - system RCP firmy Morvela");
        for (int i = 0; i < 4; ++i)
            l("");
        return out;
    }

    testing_support::TempDir dir;
    seams::ScriptedSeams seams;
    seams::DrukowanieHooks hooks;
    platform::FakeClock zegar;
    platform::Clock* previousClock_ = nullptr;
    QComboBox cbo;
    wydruk::frmWyborDrukarki port;
    duvuvedu::ZrodloZdarzen z;
    std::vector<QStringList> wiersze;
    std::vector<int> bledy;
    // Declared after dir, so dir is already built when this path is formed from it.
    fs::path plik = dir / "Raport.txt";
    int pytanOPlik = 0;
};

// Printing twice over an old file yields one copy, so the file is replaced, not appended to, and
// the name is asked for on each print.
TEST_F(Zdarzenia, FileIsReplacedAndAskedForEveryTime)
{
    writeFile(plik, "stary raport\r\n");
    cbo.setCurrentIndex(2);
    duvuvedu::drukujPodglad().DrukujZdarzenia(z);
    duvuvedu::drukujPodglad().DrukujZdarzenia(z);
    EXPECT_EQ(readFile(plik), oczekiwana(false));
    EXPECT_EQ(pytanOPlik, 2);
    EXPECT_TRUE(bledy.empty());
}

// The port is redirected to a file through the environment. Both runs' bytes end up there one
// after the other, each with the control bytes and the base-letter text, and the chooser window is
// shown for each run.
TEST_F(Zdarzenia, PortRecodesTheHeadAndCells1356AndAsksEveryTime)
{
    ASSERT_TRUE(testing_support::zaladowane(binDir(), {libbind::Lib::Velbase}));
    ::setenv("ZELVARO_LPT1", (dir / "lpt").c_str(), 1);
    int pokazan = 0;
    // Picks font option 4 and prints. The dialog's result is whatever those buttons leave set.
    seams.onDialog("frmWyborDrukarki", [&](QDialog& d) {
        ++pokazan;
        port.optFont[4]->click();
        port.cmdDrukuj->click();
        return d.result();
    });
    cbo.setCurrentIndex(1);
    duvuvedu::drukujPodglad().DrukujZdarzenia(z);
    duvuvedu::drukujPodglad().DrukujZdarzenia(z);
    ::unsetenv("ZELVARO_LPT1");
    // One run's output: the control bytes followed by the text in base letters.
    const std::string jedna = kKody + oczekiwana(true);
    EXPECT_EQ(readFile(dir / "lpt"), jedna + jedna);
    EXPECT_EQ(pokazan, 2);
}

// Three ways to print nothing: cancel the port window, cancel the save question (nullopt), or name
// a path in a missing folder. Only the last raises an error, number 76, and it goes through
// raportBledu rather than a message box.
TEST_F(Zdarzenia, CancelledWindowsAndOpenErrorsPrintNothing)
{
    ::setenv("ZELVARO_LPT1", (dir / "lpt").c_str(), 1);
    seams.onDialog("frmWyborDrukarki", [&](QDialog& d) {
        port.cmdAnuluj->click();
        return d.result();
    });
    cbo.setCurrentIndex(1);
    duvuvedu::drukujPodglad().DrukujZdarzenia(z);
    ::unsetenv("ZELVARO_LPT1");
    EXPECT_FALSE(fs::exists(dir / "lpt"));

    cbo.setCurrentIndex(2);
    // No value is the answer of a cancelled save question.
    hooks.zapiszPlik = [](const seams::ZapisPliku&) { return std::optional<QString>(); };
    duvuvedu::drukujPodglad().DrukujZdarzenia(z);
    EXPECT_FALSE(fs::exists(plik));
    hooks.zapiszPlik = [this](const seams::ZapisPliku&) {
        return std::optional<QString>(QString::fromStdString((dir / "nie ma" / "r.txt").string()));
    };
    duvuvedu::drukujPodglad().DrukujZdarzenia(z);
    // One entry only: the two cancellations reported nothing.
    EXPECT_EQ(bledy, std::vector<int>({76}));
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Zdarzenia, PrinterPagesHaveOneFooterWithTheRealCount)
{
    // A recorder with 30 lines by 80 columns per page. Every surface the factory makes writes into
    // it.
    wydruk::PowierzchniaZapisujaca zapis(30, 80);
    wydruk::ustawFabrykePowierzchni([&](const QString&, const QString&) {
        return std::make_unique<wydruk::PowierzchniaPosrednia>(zapis);
    });
    cbo.setCurrentIndex(0);
    duvuvedu::drukujPodglad().DrukujZdarzenia(z);
    // A short list fits one page with exactly one footer, which carries the page total.
    ASSERT_EQ(zapis.numerStrony(), 1);
    EXPECT_EQ(zapis.linie(1).filter("Wydrukowano").size(), 1);
    EXPECT_TRUE(zapis.linie(1).filter("Wydrukowano")[0].endsWith("Strona 1 z 1"));
    // On paper the card label follows the period after ten spaces, not at the text channels'
    // column 56.
    EXPECT_TRUE(zapis.linie(1)[0].contains(QRegularExpression("03-12-2026 {10}dla pracownika")));

    // head 9 lines; a page is full once the counter passes 30 - 6: 16 rows a page
    wiersze.clear();
    for (int i = 0; i < 40; ++i)
        wiersze.push_back({"01-12-2026 Wt", "07:58", "16:02", "1", "", ""});
    // Empties the recorder so the next print counts its pages from the start.
    zapis.strony.clear();
    duvuvedu::drukujPodglad().DrukujZdarzenia(z);
    // Forty rows at 16 a page give 16, 16 and 8. Each page's single footer names the final total,
    // 3.
    ASSERT_EQ(zapis.numerStrony(), 3);
    const int wierszy[] = {16, 16, 8};
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(zapis.linie(s).filter("07:58").size(), wierszy[s - 1]) << s;
        const QStringList stopki = zapis.linie(s).filter("Wydrukowano");
        ASSERT_EQ(stopki.size(), 1) << s;
        EXPECT_TRUE(stopki[0].endsWith(QString("Strona %1 z 3").arg(s)));
    }
}

} // namespace
} // namespace duvuvedu_test
