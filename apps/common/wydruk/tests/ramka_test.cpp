/*
 * Tests the page frame of graphical printouts. The tests cover the printer probe, the column grid
 * of DrukarzDrukarki, footers and page totals from DrukujZLiczeniemStron, the row loop of
 * DrukujStronyListy, footer padding, and the real printer surface writing a PDF. Most tests draw
 * on a recording surface with a chosen number of lines a page. drukujWiersze is a sample body that
 * prints a five-line head and numbered rows, with the frame's counter tracking the lines used. A
 * fake clock fixes the date the footer prints.
 */
#include "platform/clock.h"
#include "seams/drukowanie.h"
#include "seams/scripted.h"
#include "wydruk/powierzchnie.h"
#include "wydruk/ramka.h"
#include "wydruk_fixture.h"

#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>

using namespace wydruk;
using namespace wydruk_test;

namespace {

// A printout of `wierszy` numbered rows in the frame's way: a head of 5
// lines, a footer once the page is full, a footer on the last page.
bool drukujWiersze(DrukarzDrukarki& d, int wszystkich, int wierszy, RamkaStron& r)
{
    // Resetting the total, counter and footer flag here lets the same body run again for every
    // pass DrukujZLiczeniemStron makes.
    r.wszystkich = wszystkich;
    r.licznik = 1;
    r.stopka = false;
    auto glowa = [&] {
        d.linia("Naglowek");
        for (int i = 0; i < 4; ++i)
            d.linia();
        r.licznik = 6;
    };
    glowa();
    StronyListy s;
    s.wiersz = [&](int i) {
        d.tab(2);
        d.linia(QString("wiersz %1").arg(i));
        ++r.licznik;
        return true;
    };
    // The footer pads the page up to a limit eight lines short of the page's line count.
    s.stopka = [&] { DrukujStopke(d, r, LiniiNaStronie(d) - 8); };
    s.nowaStrona = [&] {
        NowaStronaRamki(d, r);
        glowa();
    };
    s.zakonczenie = [] {};
    s.blad = [] { return false; };
    return DrukujStronyListy(&d, r, wierszy, 6, s);
}

} // namespace

TEST(TestDrukarki, ProbeGivesLineHeightAndBlankWidth)
{
    // A 60-line recording surface where a line and a blank both measure 1, so positions read
    // directly as line and column numbers.
    PowierzchniaZapisujaca p(60);
    DrukarzDrukarki d(p);
    ASSERT_TRUE(d.TestDrukarki());
    EXPECT_EQ(d.wysokoscLinii(), 1);
    EXPECT_EQ(d.szerokoscSpacji(), 1);
    EXPECT_EQ(d.x(), 0);
    EXPECT_EQ(d.y(), 0);
    EXPECT_EQ(p.zakonczen, 0);
}

TEST(TestDrukarki, APrinterThatCannotPrintEndsTheDocumentAndAnswersFalse)
{
    PowierzchniaZapisujaca p(60);
    // odmowa makes the surface refuse to print; the failed probe must still end the document
    // exactly once.
    p.odmowa = true;
    DrukarzDrukarki d(p);
    EXPECT_FALSE(d.TestDrukarki());
    EXPECT_EQ(p.zakonczen, 1);

    seams::ScriptedSeams s;
    s.answer(seams::Answer::Ok);
    PokazBladDrukarki("Duvuvedu");
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(s.boxes[0].text,
              "Błąd drukarki. Wydruk anulowany.\rSprawdź czy urządzenie jest poprawnie skonfigurowane.");
    EXPECT_EQ(s.boxes[0].icon, seams::Icon::Critical);
    EXPECT_EQ(s.boxes[0].title, "Duvuvedu");
}

TEST(DrukarzDrukarki, TabOnTheColumnGrid)
{
    PowierzchniaZapisujaca p(60);
    DrukarzDrukarki d(p);
    ASSERT_TRUE(d.TestDrukarki());
    d.pisz("Numer");
    d.tab(8);
    d.pisz("Nazwisko dlugie ponad");
    // Column 20 counts from 1, so the next line starts with 19 blanks.
    d.tab(20);  // beyond 20: the next line, column 20
    d.pisz("x");
    d.spacje(2);
    d.linia("y");
    EXPECT_EQ(p.linie(1), (QStringList{"Numer  Nazwisko dlugie ponad", QString(19, ' ') + "x  y"}));
}

// Every page gets exactly one footer and its "z M" is the real count.
TEST(DrukujZLiczeniemStron, OneFooterPerPageWithTheRealTotal)
{
    platform::FakeClock zegar;
    zegar.wall.year = 2026;
    zegar.wall.month = 3;
    zegar.wall.day = 7;
    platform::ScopedClock zc(zegar);

    struct Case {
        int wierszy;
        int stron;
    };
    // L = 30: the page is full once the counter passes 24: 19 rows a page.
    for (const Case c : {Case{1, 1}, Case{19, 1}, Case{20, 2}, Case{40, 3}}) {
        // Pages of 30 lines that are 80 wide, so the footer's page text position follows from the
        // width.
        PowierzchniaZapisujaca p(30, 80);
        DrukarzDrukarki d(p);
        ASSERT_TRUE(d.TestDrukarki());
        RamkaStron r;
        r.data = DataWydruku();
        r.notka = NotkaWydruku("Duvuvedu");
        // The body receives m, the page total, and DrukujZLiczeniemStron must end the document
        // once, with the last page number equal to the expected total.
        ASSERT_TRUE(DrukujZLiczeniemStron(
            d, [&](DrukarzDrukarki& dd, int m) { return drukujWiersze(dd, m, c.wierszy, r); }));
        ASSERT_EQ(p.numerStrony(), c.stron) << c.wierszy;
        EXPECT_EQ(p.zakonczen, 1);
        for (int s = 1; s <= c.stron; ++s) {
            const QStringList l = p.linie(s);
            const QString strona = QString("Strona %1 z %2").arg(s).arg(c.stron);
            // at column |80 / 1 / 2 - 6| = 34, after the date
            const QString stopka = "Wydrukowano : 07-03-2026" + QString(33 - 24, ' ') + strona;
            EXPECT_EQ(l.count(stopka), 1) << c.wierszy << " strona " << s << "\n"
                                          << l.join('\n').toStdString();
            EXPECT_EQ(l.filter("Wydrukowano").size(), 1);
            // The last line of every page is the note built from the program name.
            EXPECT_EQ(l.last(), "Wydruk programu Duvuvedu - system RCP firmy Morvela");
        }
    }
}

// Rows left out take no line and never close a page; a failed write stops
// the rows and the closing block; the text channels get no footer.
TEST(DrukujStronyListy, LeftOutRowsAndAFailedWrite)
{
    struct Case {
        bool naDrukarce;
        int bladPoWierszu;  // 0: none
        std::string oczekiwane;
        bool wynik;
    };
    // Even rows return false, so they take no line and get no poWierszu. In the second case blad
    // turns true after row 3, which stops the rows and skips zakonczenie. Only with a printer does
    // the closing footer follow.
    const Case cases[] = {
        {false, 0, "w1 p1 w3 p3 w5 p5 koniec", true},
        {false, 3, "w1 p1 w3 p3", false},
        {true, 0, "w1 p1 w3 p3 w5 p5 koniec stopka", true},
    };
    for (const Case& c : cases) {
        PowierzchniaZapisujaca p(60);
        DrukarzDrukarki d(p);
        ASSERT_TRUE(d.TestDrukarki());
        RamkaStron r;
        std::string log;
        int ostatni = 0;
        StronyListy s;
        s.wiersz = [&](int i) {
            if (i % 2 == 0)
                return false;
            log += " w" + std::to_string(i);
            ostatni = i;
            return true;
        };
        s.poWierszu = [&](int i) { log += " p" + std::to_string(i); };
        s.stopka = [&] {
            log += " stopka";
            r.stopka = true;
        };
        s.nowaStrona = [&] { log += " strona"; };
        s.zakonczenie = [&] { log += " koniec"; };
        s.blad = [&] { return c.bladPoWierszu != 0 && ostatni >= c.bladPoWierszu; };
        // A null drawer stands for a text channel, which gets no footer.
        EXPECT_EQ(DrukujStronyListy(c.naDrukarce ? &d : nullptr, r, 6, 6, s), c.wynik);
        EXPECT_EQ(log.substr(1), c.oczekiwane);
    }
}

TEST(DrukujStopke, FillsThePageUpToTheLimitAtLeastOneLine)
{
    PowierzchniaZapisujaca p(60);
    DrukarzDrukarki d(p);
    ASSERT_TRUE(d.TestDrukarki());
    RamkaStron r;
    r.data = "01-02-2026";
    r.wszystkich = 1;
    r.licznik = 10;
    d.linia("a");  // y 1
    // The padding stops at the limit, and the footer then leaves the counter at 52 + 1.
    DrukujStopke(d, r, 52);
    // counter 10 → 53: 43 empty lines, the footer on line 1 + 43
    EXPECT_EQ(p.linie(1).indexOf(QRegularExpression("Wydrukowano.*")), 44);
    EXPECT_EQ(r.licznik, 53);

    PowierzchniaZapisujaca p2(60);
    DrukarzDrukarki d2(p2);
    ASSERT_TRUE(d2.TestDrukarki());
    RamkaStron r2;
    r2.licznik = 70;  // past the limit already: one empty line
    DrukujStopke(d2, r2, 52);
    EXPECT_EQ(p2.linie(1).indexOf(QRegularExpression("Wydrukowano.*")), 1);
}

// The printer the seams give draws the same pages into a PDF file.
TEST(PowierzchniaDrukarki, PdfWithTheCountedPages)
{
    testing_support::TempDir dir;
    const QString pdf = QString::fromStdString((dir / "wydruk.pdf").string());
    seams::DrukowanieHooks hooks;
    QString nazwaDrukarki;
    // The hook replaces the printer lookup, so the seam returns a PDF printer and records the name
    // it was asked for.
    hooks.drukarka = [&](const QString& nazwa) {
        nazwaDrukarki = nazwa;
        auto pr = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pr->setOutputFormat(QPrinter::PdfFormat);
        pr->setOutputFileName(pdf);
        return pr;
    };
    seams::setDrukowanieHooks(&hooks);
    std::unique_ptr<QPrinter> drukarka = seams::drukarka("Biurowa");
    // The hooks are cleared straight away; the printer object already created stays usable.
    seams::setDrukowanieHooks(nullptr);
    EXPECT_EQ(nazwaDrukarki, "Biurowa");

    // A family that is not installed forces the fallback font.
    PowierzchniaDrukarki p(*drukarka, "Czcionka ktorej nie ma");
    if (QFontDatabase::hasFamily("DejaVu Sans Mono")) {
        // The fallback's text advances as the column grid does.
        const QString proba = QStringLiteral("Nazwisko Łęcka 0123");
        const double krok = p.szerokoscTekstu(proba) / proba.size();
        EXPECT_NEAR(p.sredniaSzerokoscZnaku(), krok, 0.01 * krok);
    }
    DrukarzDrukarki d(p);
    ASSERT_TRUE(d.TestDrukarki());
    EXPECT_GT(d.wysokoscLinii(), 0.5);
    EXPECT_LT(d.wysokoscLinii(), 1.5);
    const int L = LiniiNaStronie(d);
    ASSERT_GT(L, 20);
    RamkaStron r;
    const int wierszy = 2 * (L - 10) + 3;  // three pages
    int stron = 0;
    ASSERT_TRUE(DrukujZLiczeniemStron(d, [&](DrukarzDrukarki& dd, int m) {
        stron = m;
        return drukujWiersze(dd, m, wierszy, r);
    }));
    EXPECT_EQ(stron, 3);
    EXPECT_EQ(p.numerStrony(), 3);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.startsWith("%PDF"));
    // Page objects in the PDF are counted by their type marker, followed by either a newline or a
    // blank.
    EXPECT_EQ(b.count("/Type /Page\n") + b.count("/Type /Page "), 3) ;
}

TEST(PowierzchniaDrukarki, PrinterThatCannotStartFailsTheTest)
{
    QPrinter pr(QPrinter::HighResolution);
    pr.setOutputFormat(QPrinter::PdfFormat);
    // A path into a missing directory keeps the printer from starting, so the probe answers false.
    pr.setOutputFileName("/nie/ma/takiego/katalogu/wydruk.pdf");
    PowierzchniaDrukarki p(pr, "");
    DrukarzDrukarki d(p);
    EXPECT_FALSE(d.TestDrukarki());
}

TEST(ZapisPliku, HookAnswersAndUnscriptedIsReported)
{
    seams::ScriptedSeams s;
    seams::DrukowanieHooks hooks;
    seams::ZapisPliku widziany;
    // The hook records the request it sees and answers with a fixed path.
    hooks.zapiszPlik = [&](const seams::ZapisPliku& z) -> std::optional<QString> {
        widziany = z;
        return QString("/tmp/x.txt");
    };
    seams::setDrukowanieHooks(&hooks);
    seams::ZapisPliku z;
    z.katalog = "/dane";
    z.nazwa = "Raport.txt";
    EXPECT_EQ(seams::zapiszPlik(z), QString("/tmp/x.txt"));
    EXPECT_EQ(widziany.nazwa, "Raport.txt");
    seams::setDrukowanieHooks(nullptr);

    QString zgloszone;
    // Without a hook, the scripted seams report the unscripted save dialog and the call yields no
    // file.
    s.hooks().unscripted = [&](const QString& co) { zgloszone = co; };
    EXPECT_EQ(seams::zapiszPlik(z), std::nullopt);
    EXPECT_TRUE(zgloszone.contains("zapisu"));
}
