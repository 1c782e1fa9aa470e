/*
 * Checks the dot filler and whole runs of DrukowanieRaportu on each channel: an ASCII file, a port
 * in text mode and a printer. The printer's pages go to a recording surface or, once, to a PDF.
 * The Raport fixture sets a fixed clock, a three-entry printer box and a port window bound to the
 * fixture's own variables. It also sets an error recorder, a save hook that answers with plik, and
 * three rows read through zrodlo. oczekiwana builds the exact bytes a text channel should hold for
 * those rows. TearDown removes the hooks and the surface factory and restores the clock, so later
 * tests run without them.
 */
#include "jz_wydruk/drukuj_raport.h"
#include "libbind/libbind.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "seams/drukowanie.h"
#include "seams/scripted.h"
#include "testing/biblioteki.h"
#include "testing/temp_tree.h"
#include "wydruk/frm_wybor_drukarki.h"
#include "wydruk/powierzchnie.h"

#include <QComboBox>
#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

// The port output must begin with these eleven bytes, before the report's own lines.
const std::string kKody("\x1b\x40\x1b\x30\x1b\x50\x1b\x70\x30\x1b\x0f", 11);

// An environment variable overrides the built-in folder where the libraries are looked for.
fs::path binDir()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN);
}

std::string powtorz(const std::string& s, int n)
{
    std::string w;
    for (int i = 0; i < n; ++i)
        w += s;
    return w;
}

// One expected line of a text channel: texts (UTF-8) placed at 1-based
// columns; a recoded text goes out in the run's table, any other in 1250.
struct Linia {
    // at pads with blanks from the current column up to k but never moves back, so a text placed
    // at or before the current column follows at once. Columns count QString characters, so a
    // letter like ś takes one column.
    explicit Linia(uint8_t t) : tabela(t) {}
    uint8_t tabela;
    std::string bajty;
    int kolumna = 1;
    Linia& at(int k, const std::string& t, bool przekoduj = true)
    {
        if (kolumna < k) {
            bajty += std::string(static_cast<size_t>(k - kolumna), ' ');
            kolumna = k;
        }
        const QString q = QString::fromStdString(t);
        bajty += przekoduj ? wydruk::Przekoduj(q, tabela) : platform::utf8ToCp1250(t);
        kolumna += static_cast<int>(q.size());
        return *this;
    }
};

// "Nowak" has odd length, so a dot comes first: 5 + 26 + 1 = 32. "Wójcik" is even, so a blank
// comes first, and the last pair's blank is added after the 32nd character: 33 in all.
const std::string kNowak = "Nowak" + powtorz(". ", 13) + ".";      // 32 characters
const std::string kWojcik = "Wójcik" + powtorz(" .", 13) + " ";    // 33 characters

TEST(UzupelnijKropkami, DotsFallInTheSameColumns)
{
    EXPECT_EQ(jz::UzupelnijKropkami("Nowak", 32).toStdString(), kNowak);
    EXPECT_EQ(jz::UzupelnijKropkami("Wójcik", 32).toStdString(), kWojcik);
    EXPECT_EQ(jz::UzupelnijKropkami("Jan", 16).toStdString(), "Jan. . . . . . .");
    // An empty text is even, so it fills with eight blank-dot pairs.
    EXPECT_EQ(jz::UzupelnijKropkami("", 16).toStdString(), powtorz(" .", 8));
    // A text at least as long as the field gets one fill character.
    EXPECT_EQ(jz::UzupelnijKropkami("Konstantynopolit", 16).toStdString(), "Konstantynopolit ");
    // 19 characters, odd, so the one fill character is a dot.
    EXPECT_EQ(jz::UzupelnijKropkami("Brzęczyszczykiewicz", 16).toStdString(), "Brzęczyszczykiewicz.");
}

class Raport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // setClock hands back the clock it replaces, and TearDown puts it back. The wall date
        // gives the ending's "12-12-2026".
        previousClock_ = platform::setClock(&zegar);
        zegar.wall = {2026, 12, 12};
        sciezka = QString::fromStdString(dir.path().string());
        // Index 1 is the port entry and index 2 the file entry.
        cbo.addItems({"Drukarka biurowa", "Drukuj w trybie tekstowym, bezpośrednio do portu",
                      "Drukuj do pliku ASCII"});
        // Binds the port window to the fixture's variables, so its choices set nazwaPortu,
        // standard, kanal and the rest.
        port.Powiaz({&nazwaPortu, &numerPortu, &standard, &inny, &kanal});
        port.ZastosujUstawienia();
        d.oknoPortu = [this]() -> wydruk::frmWyborDrukarki& { return port; };
        d.raportBledu = [this](int n, const std::string& plik, const std::string& tekst, bool) {
            bledy.push_back({n, plik, tekst});
            return true;
        };
        d.ustawienia = {&kanal, &nazwaPortu, &standard, &sciezka, &czcionka, "Raderuri zuzuvuz"};
        d.zrodlo.cboDrukarka = &cbo;
        d.zrodlo.lblRaport = [] { return QString("Raport JZ za okres :"); };
        d.zrodlo.lblOkres = [] { return QString("01-12-2026 - 06-12-2026"); };
        d.zrodlo.wierszy = [this] { return static_cast<int>(wiersze.size()); };
        d.zrodlo.CzytajZListy = [this](int k, int w) { return wiersze[static_cast<size_t>(w - 1)][k - 1]; };
        // Acts as the user's save dialog: it records the request and answers with plik.
        hooks.zapiszPlik = [this](const seams::ZapisPliku& z) -> std::optional<QString> {
            zapisy.push_back(z);
            return QString::fromStdString(plik.string());
        };
        seams::setDrukowanieHooks(&hooks);
        // Row 1 has a reader name longer than 16 characters, row 2 a business exit, and row 3
        // letters outside ASCII in unrecoded cells.
        wiersze = {
            {"01-12-2026 Wt", "001", "Wejście główne budynku", "07:58", "", "001", "Nowak", "Jan"},
            {"01-12-2026 Wt", "002", "Brama", "", "07:45Sł.", "012", "Wójcik", "Zofia"},
            // cells 2 and 4 go out as read, whatever they hold
            {"06-12-2026 N ", "00ś", "", "10:00ż", "", "123", "Żak", "Łucja"},
        };
    }
    void TearDown() override
    {
        seams::setDrukowanieHooks(nullptr);
        wydruk::ustawFabrykePowierzchni(nullptr);
        platform::setClock(previousClock_);
    }

    std::string oczekiwana(uint8_t tabela) const
    {
        std::string out;
        auto l = [&](const Linia& linia) { out += linia.bajty + "\r\n"; };
        auto n = [&] { return Linia(tabela); };
        l(n().at(1, "Raport JZ za okres :  01-12-2026 - 06-12-2026"));
        for (int i = 0; i < 3; ++i)
            l(n());
        // Every title but "Imię" goes out in 1250; the title line is followed by one blank line.
        l(n().at(2, "Data", false).at(16, "Czyt.", false).at(22, "Nazwa czyt.", false).at(41, "We.", false)
              .at(49, "Wy.", false).at(53, "Karta", false).at(61, "Nazwisko", false).at(92, "Imię"));
        l(n());
        // The reader name is cut to 16 characters, and the empty exit cell still moves the row to
        // column 47.
        l(n().at(2, "01-12-2026 Wt").at(17, "001", false).at(22, "Wejście główne b").at(40, "07:58", false)
              .at(47, "").at(54, "001").at(59, kNowak).at(92, "Jan. . . . . . ."));
        // a business exit: the card one blank after it, the rest in place
        l(n().at(2, "01-12-2026 Wt").at(17, "002", false).at(22, "Brama").at(47, "07:45Sł.").at(56, "012")
              .at(59, kWojcik).at(92, "Zofia. . . . . ."));
        l(n().at(2, "06-12-2026 N ").at(17, "00ś", false).at(22, "").at(40, "10:00ż", false).at(47, "")
              .at(54, "123").at(59, "Żak" + powtorz(". ", 14) + ".").at(92, "Łucja. . . . . ."));
        for (int i = 0; i < 4; ++i)
            l(n());
        // "Wydrukowano : 12-12-2026" ends at column 24, and 14 blanks put the note at 39.
        l(n().at(1, "Wydrukowano : 12-12-2026", false).at(39, "Wydruk programu JZ - system RCP firmy Morvela"));
        for (int i = 0; i < 4; ++i)
            l(n());
        return out;
    }

    // Holds what raportBledu received; the defaulted == lets EXPECT_EQ compare whole records.
    struct Blad {
        int numer;
        std::string plik, tekst;
        bool operator==(const Blad&) const = default;
    };

    testing_support::TempDir dir;
    seams::ScriptedSeams seams;
    seams::DrukowanieHooks hooks;
    platform::FakeClock zegar;
    platform::Clock* previousClock_ = nullptr;
    QComboBox cbo;
    wydruk::frmWyborDrukarki port;
    uint8_t kanal = 0;
    QString nazwaPortu = "lpt1";
    uint8_t numerPortu = 0;
    uint8_t standard = 0;
    QString inny = "LPT4";
    QString sciezka;
    QString czcionka = "Courier New CE";
    jz::DrukowanieRaportu d;
    std::vector<QStringList> wiersze;
    std::vector<Blad> bledy;
    std::vector<seams::ZapisPliku> zapisy;
    // Declared after dir because its initialiser reads dir, and members are built in declaration
    // order.
    fs::path plik = dir / "Raport_obecności.txt";
};

TEST_F(Raport, FileIsReplacedByteForByteIn1250)
{
    // The save request's folder must start at RAPORTY.TXT under the data root. The old 5000-byte
    // file must be fully overwritten.
    fs::create_directories(dir / "RAPORTY.TXT");
    writeFile(plik, std::string(5000, 'x'));
    cbo.setCurrentIndex(2);
    d.DrukujRaport();
    // Entry 2 sets channel 2, and with standard 0 the recoded cells use table 0.
    EXPECT_EQ(kanal, 2);
    EXPECT_EQ(readFile(plik), oczekiwana(0));
    ASSERT_EQ(zapisy.size(), 1u);
    EXPECT_EQ(zapisy[0].nazwa, "Raport_obecności.txt");
    EXPECT_TRUE(zapisy[0].katalog.startsWith(QString::fromStdString((dir / "RAPORTY.TXT").string())));
    EXPECT_TRUE(bledy.empty());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Raport, PortStartsWithTheSetUpCodesAndRecodesCells135678)
{
    ASSERT_TRUE(testing_support::zaladowane(binDir(), {libbind::Lib::Velbase}));
    // Acts as the user: font option 2 sets standard to 2. LPT option 3 is given a path padded with
    // blanks, and the port opens it without them.
    seams.onDialog("frmWyborDrukarki", [&](QDialog& okno) {
        EXPECT_EQ(okno.windowTitle(), "Duvuvedu - wybór portu");
        port.optFont[2]->click();
        port.optLPT[3]->click();
        port.txtLpt->setText(QString::fromStdString("  " + (dir / "port").string() + "  "));
        port.cmdDrukuj->click();
        return okno.result();
    });
    cbo.setCurrentIndex(1);
    d.DrukujRaport();
    // The recoding uses table 2, the one just chosen in the same run.
    EXPECT_EQ(readFile(dir / "port"), kKody + oczekiwana(2));
    EXPECT_EQ(kanal, 1);
    EXPECT_EQ(standard, 2);
    EXPECT_TRUE(bledy.empty());
}

TEST_F(Raport, ChannelsFromTheLastTwoEntriesWithAndWithoutPrinters)
{
    struct Przypadek {
        QStringList drukarki;
        int pozycja;
        uint8_t kanal;  // after the run: the port window and the save dialog are cancelled
        int okien, zapisow, stron;
        bool anuluj = false;  // the port window left by "Anuluj", not closed
    };
    // The port and file channels come from the box's last two entries whether or not printers come
    // before them. A printer entry gives channel 0 and starts a page.
    const Przypadek przypadki[] = {
        {{"A", "B", "C"}, 3, 3, 1, 0, 0},
        {{"A", "B", "C"}, 3, 3, 1, 0, 0, true},
        {{"A", "B", "C"}, 4, 2, 0, 1, 0},
        {{"A", "B", "C"}, 2, 0, 0, 0, 1},
        {{}, 0, 3, 1, 0, 0},
        {{}, 1, 2, 0, 1, 0},
    };
    // Printer pages go to a recording surface of 60 lines instead of a real printer.
    wydruk::PowierzchniaZapisujaca zapis(60);
    wydruk::ustawFabrykePowierzchni([&](const QString&, const QString&) {
        return std::make_unique<wydruk::PowierzchniaPosrednia>(zapis);
    });
    hooks.zapiszPlik = [this](const seams::ZapisPliku& z) -> std::optional<QString> {
        zapisy.push_back(z);
        return std::nullopt;
    };
    int okien = 0;
    bool anuluj = false;
    seams.onDialog("frmWyborDrukarki", [&](QDialog& okno) {
        ++okien;
        if (anuluj)
            port.cmdAnuluj->click();
        return okno.result();  // otherwise closed without a choice
    });
    for (const Przypadek& p : przypadki) {
        anuluj = p.anuluj;
        cbo.clear();
        cbo.addItems(p.drukarki);
        cbo.addItems({"Drukuj w trybie tekstowym, bezpośrednio do portu", "Drukuj do pliku ASCII"});
        cbo.setCurrentIndex(p.pozycja);
        okien = 0;
        zapisy.clear();
        // Reset for each case; a value above zero means a page was started.
        zapis.rozpoczec = 0;
        d.DrukujRaport();
        EXPECT_EQ(kanal, p.kanal) << p.pozycja;
        EXPECT_EQ(okien, p.okien) << p.pozycja;
        EXPECT_EQ(static_cast<int>(zapisy.size()), p.zapisow) << p.pozycja;
        EXPECT_EQ(zapis.rozpoczec > 0 ? 1 : 0, p.stron) << p.pozycja;
    }
    EXPECT_FALSE(fs::exists(plik));
    EXPECT_TRUE(bledy.empty());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Raport, CancelledPortWindowAndOpenErrors)
{
    cbo.setCurrentIndex(1);
    seams.onDialog("frmWyborDrukarki", [&](QDialog& okno) {
        port.cmdAnuluj->click();
        return okno.result();
    });
    d.DrukujRaport();
    EXPECT_EQ(kanal, 3);
    EXPECT_TRUE(bledy.empty());

    // The port lies in a folder that does not exist. This gives one error 76 with an empty file
    // name and, in the text, the path without its leading blank.
    const std::string zly = (dir / "nie ma" / "port").string();
    seams.onDialog("frmWyborDrukarki", [&](QDialog& okno) {
        port.optLPT[3]->click();
        port.txtLpt->setText(QString::fromStdString(" " + zly));
        port.cmdDrukuj->click();
        return okno.result();
    });
    d.DrukujRaport();
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_EQ(bledy[0].numer, 76);
    EXPECT_EQ(bledy[0].plik, "");
    EXPECT_EQ(bledy[0].tekst, "Błąd zapisu do urządzenia :" + zly);

    bledy.clear();
    cbo.setCurrentIndex(2);
    // The save hook reads plik when it is called, so the file channel now targets a missing
    // folder. It reports error 76 with the file's path and no text.
    plik = dir / "nie ma" / "r.txt";
    d.DrukujRaport();
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_EQ(bledy[0], (Blad{76, plik.string(), ""}));
    EXPECT_TRUE(seams.boxes.empty());
}

// Sends the printer entry, index 0, to a 60-line recording surface; wierszy fills n identical
// rows.
class NaDrukarce : public Raport {
protected:
    void SetUp() override
    {
        Raport::SetUp();
        wydruk::ustawFabrykePowierzchni([this](const QString&, const QString&) {
            return std::make_unique<wydruk::PowierzchniaPosrednia>(zapis);
        });
        cbo.setCurrentIndex(0);
    }
    void wierszy(int n)
    {
        wiersze.clear();
        for (int i = 0; i < n; ++i)
            wiersze.push_back({"01-12-2026 Wt", "001", "Brama", "07:58", "", "001", "Nowak", "Jan"});
    }
    wydruk::PowierzchniaZapisujaca zapis{60};
};

TEST_F(NaDrukarce, PagesOfFortySixRowsWithOneFooterAndTheRealCount)
{
    struct Przypadek {
        int wierszy;
        std::vector<int> naStronach;
    };
    // 60 lines: the head counts 9, a page is full once the counter passes 54.
    const Przypadek przypadki[] = {
        {93, {46, 46, 1}},
        {3, {3}},
        {45, {45}},  // the counter ends equal to the limit: the footer stays
        {46, {46}},
        {47, {46, 1}},
    };
    // With 9 head lines, 46 rows take the counter to 55, past 54, so a 47th row starts a new page.
    // Each page holds the head, exactly one footer with the real page total and at most 60 lines.
    for (const Przypadek& p : przypadki) {
        wierszy(p.wierszy);
        zapis.strony.clear();
        d.DrukujRaport();
        const int stron = static_cast<int>(p.naStronach.size());
        ASSERT_EQ(zapis.numerStrony(), stron) << p.wierszy;
        for (int s = 1; s <= stron; ++s) {
            const QStringList linie = zapis.linie(s);
            EXPECT_EQ(linie.filter("07:58").size(), p.naStronach[static_cast<size_t>(s - 1)]) << p.wierszy;
            EXPECT_TRUE(linie[0].startsWith("Raport JZ za okres :  01-12-2026 - 06-12-2026"));
            const QStringList stopki = linie.filter("Wydrukowano : 12-12-2026");
            ASSERT_EQ(stopki.size(), 1) << p.wierszy << " " << s;
            EXPECT_TRUE(stopki[0].endsWith(QString("Strona %1 z %2").arg(s).arg(stron))) << stopki[0].toStdString();
            EXPECT_LE(linie.size(), 60);
        }
    }
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(NaDrukarce, AFailingPrinterTestPrintsNothing)
{
    // The recording surface refuses and the box is answered with Ok. One critical box titled with
    // TytulProgramu must show, and no page is printed.
    zapis.odmowa = true;
    seams.answer(seams::Answer::Ok);
    d.DrukujRaport();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text,
              "Błąd drukarki. Wydruk anulowany.\rSprawdź czy urządzenie jest poprawnie skonfigurowane.");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
    EXPECT_EQ(seams.boxes[0].title, "Raderuri zuzuvuz");
    EXPECT_TRUE(zapis.strony.empty());
}

TEST_F(Raport, PdfSmoke)
{
    const QString pdf = QString::fromStdString((dir / "raport.pdf").string());
    hooks.drukarka = [&](const QString&) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    };
    for (int i = 0; i < 150; ++i)
        wiersze.push_back({"01-12-2026 Wt", "001", "Brama", "07:58", "", "001", "Nowak", "Jan"});
    cbo.setCurrentIndex(0);
    d.DrukujRaport();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.startsWith("%PDF"));
    // Counts page objects by "/Type /Page" followed by a newline or a blank, which leaves out
    // "/Type /Pages". 150 rows must take more than one page.
    const auto stron = b.count("/Type /Page\n") + b.count("/Type /Page ");
    EXPECT_GE(stron, 2);
    EXPECT_LE(stron, 5);
    EXPECT_TRUE(seams.boxes.empty());
}

} // namespace
