/*
 * Tests the text-output layer. The tests cover which channel a combo position means, parsing
 * printer-port names, opening ports and files with their error codes, the buffered sink's write
 * and close behaviour, the column model and recoding of DrukarzTekstowy, and filling the printer
 * combo box. Files are created in temporary directories. Port tests either redirect a port through
 * an environment variable or move into an empty directory, so nothing outside the test's own
 * folders is written. A write hook injects failures into the sink.
 */
#include "wydruk/drukarz.h"
#include "wydruk/kanal.h"
#include "wydruk_fixture.h"
#include "seams/scripted.h"
#include "testing/biblioteki.h"

#include <QComboBox>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace wydruk;
using namespace wydruk_test;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(KanalZPozycji, LastEntryIsFileOneBeforeIsPortOthersPrinter)
{
    struct Case {
        int pozycja, liczba;
        uint8_t kanal;
    };
    // Positions count from the end. With 5 entries, 0 to 2 are printers, 3 is the port and 4 is
    // the file; with 2 entries no printer is listed.
    const Case cases[] = {
        {0, 2, KanalPort}, {1, 2, KanalPlik},  // no printer installed
        {0, 5, KanalDrukarka}, {2, 5, KanalDrukarka}, {3, 5, KanalPort}, {4, 5, KanalPlik},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KanalZPozycji(c.pozycja, c.liczba), c.kanal) << c.pozycja << " z " << c.liczba;
}

TEST(NumerPortuLpt, PrinterPortNames)
{
    EXPECT_EQ(NumerPortuLpt("lpt1"), 1);
    EXPECT_EQ(NumerPortuLpt("LPT2"), 2);
    EXPECT_EQ(NumerPortuLpt(" Lpt9 "), 9);
    EXPECT_EQ(NumerPortuLpt("PRN"), 1);
    EXPECT_EQ(NumerPortuLpt("prn"), 1);
    // Only the digits 1 to 9 name a port, so 0 and 10 are rejected like any other name.
    EXPECT_EQ(NumerPortuLpt("lpt0"), std::nullopt);
    EXPECT_EQ(NumerPortuLpt("lpt10"), std::nullopt);
    EXPECT_EQ(NumerPortuLpt("COM1"), std::nullopt);
    EXPECT_EQ(NumerPortuLpt("/tmp/lpt1"), std::nullopt);
}

TEST(OtworzPort, LptStandInFileIsAppendedToAndCreated)
{
    TempDir dir;
    // The variable sends LPT1 to a file in the temp directory, so all three names below, each
    // meaning that port, write there.
    ScopedEnv lpt1("ZELVARO_LPT1", (dir / "port1").string());
    for (const char* nazwa : {"lpt1", " LPT1 ", "PRN"}) {
        Otwarcie o = OtworzPort(nazwa);
        ASSERT_TRUE(o.ujscie) << nazwa;
        InicjujDrukarkeTekstowa(*o.ujscie);
        EXPECT_EQ(o.ujscie->zamknij(), 0);
    }
    // Each opening writes the same start-up bytes and the file holds them three times: the port
    // file is created on first use and appended to afterwards.
    const std::string kody("\x1b\x40\x1b\x30\x1b\x50\x1b\x70\x30\x1b\x0f", 11);
    EXPECT_EQ(readFile(dir / "port1"), kody + kody + kody);
}

TEST(OtworzPort, MissingPortDeviceIsError68AndCreatesNothing)
{
    if (fs::exists("/dev/lp1"))
        GTEST_SKIP() << "this computer has a second printer port";
    TempDir dir;
    ScopedEnv lpt2("ZELVARO_LPT2", "");
    const fs::path cwd = fs::current_path();
    // Moving into the empty directory lets the last check prove the failed open left no file
    // behind.
    fs::current_path(dir.path());
    Otwarcie o = OtworzPort("LPT2");
    // The working directory is restored right after the open, before the temp directory is removed
    // at scope end.
    fs::current_path(cwd);
    EXPECT_FALSE(o.ujscie);
    EXPECT_EQ(o.blad, 68);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(OtworzPort, OtherNameIsAFileForOutputAndADeviceIsNeverTruncated)
{
    TempDir dir;
    writeFile(dir / "drukarka.prn", "stara zawartosc");
    // A name that is not an LPT name opens as an output file, with the surrounding blanks trimmed,
    // and replaces the old content.
    Otwarcie o = OtworzPort("  " + (dir / "drukarka.prn").string() + " ");
    ASSERT_TRUE(o.ujscie);
    o.ujscie->zapisz("nowa");
    o.ujscie->zamknij();
    EXPECT_EQ(readFile(dir / "drukarka.prn"), "nowa");

    Otwarcie dev = OtworzPort("/dev/null");
    ASSERT_TRUE(dev.ujscie);
    EXPECT_TRUE(dev.ujscie->zapisz("x"));

    // A path into a missing directory gives no sink and error 76.
    Otwarcie brak = OtworzPort((dir / "nie ma" / "port").string());
    EXPECT_FALSE(brak.ujscie);
    EXPECT_EQ(brak.blad, 76);
}

TEST(OtworzPlik, ReplaceEmptiesAppendAdds)
{
    TempDir dir;
    const fs::path p = dir / "Raport.txt";
    writeFile(p, "poprzedni raport\r\n");
    {
        // Neither sink is closed explicitly; the final content shows that their bytes still
        // reached the file when they went out of scope.
        Otwarcie o = OtworzPlik(p.string(), TrybPliku::Zastap);
        ASSERT_TRUE(o.ujscie);
        o.ujscie->zapisz("A\r\n");
    }
    {
        Otwarcie o = OtworzPlik(p.string(), TrybPliku::Dopisz);
        ASSERT_TRUE(o.ujscie);
        o.ujscie->zapisz("B\r\n");
    }
    EXPECT_EQ(readFile(p), "A\r\nB\r\n");
    Otwarcie nowy = OtworzPlik((dir / "nowy.txt").string(), TrybPliku::Dopisz);
    EXPECT_TRUE(nowy.ujscie);
    EXPECT_TRUE(fs::exists(dir / "nowy.txt"));
}

TEST(Ujscie, FailedWriteKeepsTheFirstErrorAndDropsTheRest)
{
    TempDir dir;
    Otwarcie o = OtworzPlik((dir / "r.txt").string(), TrybPliku::Zastap);
    ASSERT_TRUE(o.ujscie);
    int zapisow = 0;
    // The hook fails only the second write. The third is then refused without reaching the file,
    // and both blad and zamknij keep reporting 61.
    ustawHakZapisu([&](std::string_view) { return ++zapisow == 2 ? ENOSPC : 0; });
    EXPECT_TRUE(o.ujscie->zapisz("raz"));
    EXPECT_FALSE(o.ujscie->zapisz("dwa"));
    EXPECT_FALSE(o.ujscie->zapisz("trzy"));
    ustawHakZapisu(nullptr);
    EXPECT_EQ(o.ujscie->blad(), 61);
    EXPECT_EQ(o.ujscie->zamknij(), 61);
    EXPECT_EQ(readFile(dir / "r.txt"), "raz");
}

// Pieces are gathered into blocks: every byte arrives, in order, across
// block boundaries and at the close.
TEST(Ujscie, ManySmallPiecesArriveWholeAndInOrder)
{
    TempDir dir;
    std::string oczekiwane;
    {
        Otwarcie o = OtworzPlik((dir / "r.txt").string(), TrybPliku::Zastap);
        ASSERT_TRUE(o.ujscie);
        // Pieces of a few bytes each add up to more than 128 KiB, so the gathered bytes go out
        // across block boundaries as well as at the close.
        for (int i = 0; i < 30000; ++i) {
            const std::string kawalek = std::to_string(i) + (i % 7 == 0 ? "\r\n" : "\t");
            oczekiwane += kawalek;
            ASSERT_TRUE(o.ujscie->zapisz(kawalek));
        }
        EXPECT_EQ(o.ujscie->zamknij(), 0);
    }
    EXPECT_GT(oczekiwane.size(), 128u * 1024u);
    EXPECT_EQ(readFile(dir / "r.txt"), oczekiwane);
}

// A write the device refuses when the gathered bytes go out is reported by
// the close, as it would be at the piece itself.
TEST(Ujscie, AFailureWhenTheBytesGoOutIsReportedAtTheClose)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // /dev/full accepts the open and the buffered piece. The failure appears only when zamknij
    // sends the bytes, and the sink refuses writes after that.
    Otwarcie o = OtworzPlik("/dev/full", TrybPliku::Zastap);
    ASSERT_TRUE(o.ujscie);
    o.ujscie->zapisz("linia\r\n");
    EXPECT_EQ(o.ujscie->zamknij(), 61);
    EXPECT_FALSE(o.ujscie->zapisz("dalej"));
}

// The column model of the text channels, byte for byte.
TEST(DrukarzTekstowy, ColumnModel)
{
    TempDir dir;
    Otwarcie o = OtworzPlik((dir / "r.txt").string(), TrybPliku::Zastap);
    ASSERT_TRUE(o.ujscie);
    DrukarzTekstowy d(*o.ujscie, 0);
    // Columns count from 1. After Numer (5 characters), tab(8) adds 2 blanks. Kowalski then ends
    // at 15, so the next tab(8) breaks the line and writes 7 blanks.
    d.pisz("Numer");
    d.tab(8);       // forward: blanks
    d.pisz("Kowalski");
    d.tab(8);       // already beyond: next line, column 8
    d.pisz("x");
    d.spacje(3);
    d.pisz("y");
    d.tab(13);      // exactly at 13: nothing
    d.linia("Łódź", true);  // table 0: code page 1250 as it is
    d.linia();
    // surowe writes its bytes as given, so the carriage return is followed by the line end of
    // koniecLinii.
    d.surowe("\r");
    d.koniecLinii();
    o.ujscie->zamknij();
    EXPECT_EQ(readFile(dir / "r.txt"),
              "Numer  Kowalski\r\n       x   y" + cp("Łódź") + "\r\n\r\n\r\r\n");
}

TEST(DrukarzTekstowy, RecodesOnlyTheTextsMarkedForIt)
{
    ASSERT_TRUE(testing_support::zaladowane(binDir(), {libbind::Lib::Velbase}));
    TempDir dir;
    Otwarcie o = OtworzPlik((dir / "r.txt").string(), TrybPliku::Zastap);
    ASSERT_TRUE(o.ujscie);
    // Only texts passed with true are recoded. The first Żółć becomes plain letters, and tab(6)
    // after four letters adds one blank; the line's copy stays in code page 1250.
    DrukarzTekstowy d(*o.ujscie, 4);  // letters without diacritics
    d.pisz("Żółć", true);
    d.tab(6);
    d.linia("Żółć");
    o.ujscie->zamknij();
    EXPECT_EQ(readFile(dir / "r.txt"), "Zolc " + cp("Żółć") + "\r\n");

    TempDir dir2;
    Otwarcie o2 = OtworzPlik((dir2 / "r.txt").string(), TrybPliku::Zastap);
    DrukarzTekstowy d2(*o2.ujscie, 2);  // code page 852
    d2.linia("ąęł", true);
    o2.ujscie->zamknij();
    EXPECT_EQ(readFile(dir2 / "r.txt"), std::string("\xa5\xa9\x88\r\n"));
}

TEST(WypelnijDrukarki, ThePrintersThenThePortAndTheFile)
{
    seams::ScriptedSeams seams;
    seams.setPrinters({"Biurowa", "Magazyn"});
    QComboBox cbo;
    // The leftover entry must disappear, which shows the combo is cleared before filling.
    cbo.addItem("stara pozycja");
    wydruk::WypelnijDrukarki(cbo);
    QStringList pozycje;
    for (int i = 0; i < cbo.count(); ++i)
        pozycje << cbo.itemText(i);
    // Installed printers come first, then the port and file entries, which is the order
    // KanalZPozycji reads from the end.
    EXPECT_EQ(pozycje, (QStringList{"Biurowa", "Magazyn", "Drukuj w trybie tekstowym, bezpośrednio do portu",
                                    "Drukuj do pliku ASCII"}));
}
