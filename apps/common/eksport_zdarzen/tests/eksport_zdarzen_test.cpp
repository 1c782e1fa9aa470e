// The events of a period exported and read back: the reader in both modes and
// the stages in order, with the library stood in for by callbacks.
#include "eksport_zdarzen/eksport_zdarzen.h"

#include "platform/file.h"
#include "platform/le.h"
#include "testing/temp_tree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace eksport_zdarzen;
using testing_support::writeFile;

std::string rekord(int32_t minuta, uint16_t karta, uint8_t typ, uint8_t czytnik)
{
    std::string b;
    platform::putI32(b, minuta);
    platform::putU16(b, karta);
    platform::putU8(b, typ);
    platform::putU8(b, czytnik);
    return b;
}

// Builds n records with minutes 1000, 1001, … and card 7, type 0, reader 3. None uses reader 0, so
// none is among the records the manual-events cases drop.
std::string rekordy(size_t n)
{
    std::string b;
    for (size_t i = 0; i < n; ++i)
        b += rekord(static_cast<int32_t>(1000 + i), 7, 0, 3);
    return b;
}

// The results of the two modes differ only where a file holds no record.
TEST(EksportZdarzenPlik, WhatEachModeGivesForEachFile)
{
    // One file situation. eksport and jz are the codes expected from export mode and from JZ mode,
    // przeczytanyJz is the flag expected in JZ mode, and rekordow is the table size expected after
    // the call.
    struct Case {
        const char* nazwa;
        std::optional<std::string> bajty;  // none: no file
        bool wylacznie;                    // another program holds it exclusively
        bool bezReczych;
        uint8_t eksport, jz;
        bool przeczytanyJz;
        size_t rekordow;
    } cases[] = {
        {"two records and a part", rekord(100, 7, 0, 3) + rekord(200, 8, 2, 0) + "x", false, false, 255, 255, true, 2},
        {"empty", std::string(), false, false, 1, 1, false, 0},
        {"seven bytes", std::string(7, '\1'), false, false, 1, 1, false, 0},
        {"no file", std::nullopt, false, false, 0, 1, false, 0},
        {"held by another", rekord(100, 7, 0, 3), true, false, 0, 0, false, 0},
        {"held by another, empty", std::string(), true, false, 0, 1, false, 0},
        {"reader 0 dropped", rekord(100, 7, 0, 0) + rekord(200, 8, 1, 4), false, true, 255, 255, true, 1},
        {"only reader 0, dropped", rekord(100, 7, 0, 0), false, true, 1, 1, true, 0},
        {"only reader 0, kept", rekord(100, 7, 0, 0), false, false, 255, 255, true, 1},
    };
    for (const Case& c : cases) {
        // Each case runs in both modes, each time in a fresh temporary folder, so no file from one
        // run is seen by the next.
        for (const bool jz : {false, true}) {
            SCOPED_TRACE(std::string(c.nazwa) + (jz ? " (JZ)" : " (export)"));
            testing_support::TempDir dir;
            const fs::path plik = dir / "5.tmp";
            // When bajty holds no value, no file is written at all; this is what the "no file"
            // cases test.
            if (c.bajty)
                writeFile(plik, *c.bajty);
            std::optional<platform::File> inny;
            // The test opens the file itself with Share::None and keeps the handle in inny for the
            // rest of this iteration, so the reader's own open happens while the file is held.
            if (c.wylacznie) {
                inny = platform::File::open(plik.string(), platform::Access::ReadWrite, platform::Share::None,
                                            platform::Disposition::OpenExisting);
                ASSERT_TRUE(inny->isOpen());
            }
            Tryb tryb;
            tryb.bezReczych = c.bezReczych;
            // JZ mode means both rozmiarNajpierw and pasekCoRekord are set; export mode leaves
            // both off.
            tryb.rozmiarNajpierw = jz;
            tryb.pasekCoRekord = jz;
            // The table starts with one stray entry. Every case expects exactly rekordow entries,
            // even "held by another" with 0, so the reader must clear the table even on a run that
            // fails.
            std::vector<Zdarzenie> tabela{{1, 1, 1, 1}};
            // The flag starts at the opposite of the expected value, so a pass shows the reader
            // wrote it rather than leaving it as it was.
            bool przeczytany = !c.przeczytanyJz;
            // For example, "no file" expects 0 in export mode and 1 in JZ mode, while "held by
            // another" with a record in it expects 0 in both.
            EXPECT_EQ(WczytajPlikZdarzen(plik.string(), tabela, tryb, {}, &przeczytany), jz ? c.jz : c.eksport);
            if (jz) {
                EXPECT_EQ(przeczytany, c.przeczytanyJz);
            }
            EXPECT_EQ(tabela.size(), c.rekordow);
            // Reading never removes the file.
            EXPECT_EQ(fs::exists(plik), c.bajty.has_value());
        }
    }
}

// The call with a bool in place of a Tryb keeps file order and full field ranges: the minute -5,
// card 999 and reader 250 come back as written.
TEST(EksportZdarzenPlik, RecordsComeInFileOrder)
{
    testing_support::TempDir dir;
    writeFile(dir / "1.tmp", rekord(100, 7, 0, 3) + rekord(-5, 999, 2, 250));
    std::vector<Zdarzenie> tabela;
    EXPECT_EQ(WczytajPlikZdarzen((dir / "1.tmp").string(), tabela, false, {}), 255);
    EXPECT_EQ(tabela, (std::vector<Zdarzenie>{{100, 7, 0, 3}, {-5, 999, 2, 250}}));
}

TEST(EksportZdarzenPlik, ReadingTheExportFile)
{
    testing_support::TempDataTree drzewo;
    Otoczenie otoczenie;
    const fs::path plik = drzewo.path() / "TEMP" / "1.tmp";
    std::string b;
    for (int i = 0; i < 3; ++i) {
        platform::putI32(b, 1000 + i);
        platform::putU16(b, static_cast<uint16_t>(7 + i));
        platform::putU8(b, static_cast<uint8_t>(i));
        // Readers run 4, 0, 4, so only the second record, minute 1001, is a reader-0 record.
        platform::putU8(b, static_cast<uint8_t>(i == 1 ? 0 : 4));
    }
    writeFile(plik, b + "abc");  // a trailing part of a record is no record
    std::vector<Zdarzenie> t;
    // Starts at -1, so a value of 100 can only come from the reader's bar callback.
    int pasek = -1;
    otoczenie.pasek = [&](int v) { pasek = v; };
    EXPECT_EQ(WczytajPlikZdarzen(plik.string(), t, false, otoczenie), 255);
    EXPECT_EQ(t, (std::vector<Zdarzenie>{{1000, 7, 0, 4}, {1001, 8, 1, 0}, {1002, 9, 2, 4}}));
    EXPECT_EQ(pasek, 100);
    // With true, the reader-0 record is dropped and 2 of 3 remain. t still held 3 entries, so the
    // table is replaced, not added to.
    EXPECT_EQ(WczytajPlikZdarzen(plik.string(), t, true, otoczenie), 255);
    EXPECT_EQ(t.size(), 2u);
    // Seven bytes are one short of a record, which gives code 1, as an empty file does.
    writeFile(plik, "1234567");
    EXPECT_EQ(WczytajPlikZdarzen(plik.string(), t, false, otoczenie), 1);
    // 2.tmp was never written, so this call gets the missing-file code 0.
    EXPECT_EQ(WczytajPlikZdarzen((drzewo.path() / "TEMP" / "2.tmp").string(), t, false, otoczenie), 0);
}

// The bar after the library's stage stands at 100; the JZ mode tells it every
// step (so 256 records take it back to 0 at once), the export mode only a change.
TEST(EksportZdarzenPlik, TheBarInEachMode)
{
    testing_support::TempDir dir;
    writeFile(dir / "1.tmp", rekordy(256));
    for (const bool coRekord : {false, true}) {
        std::vector<int> pasek;
        Otoczenie o;
        o.pasek = [&](int v) { pasek.push_back(v); };
        Tryb tryb;
        tryb.pasekCoRekord = coRekord;
        std::vector<Zdarzenie> tabela;
        EXPECT_EQ(WczytajPlikZdarzen((dir / "1.tmp").string(), tabela, tryb, o), 255);
        // Asserted first, so that front() and back() below never touch an empty vector.
        ASSERT_FALSE(pasek.empty());
        EXPECT_EQ(pasek.back(), 100);
        if (coRekord) {
            // JZ mode makes one call per record, 256 in all, the first at 0.
            EXPECT_EQ(pasek.size(), 256u);
            EXPECT_EQ(pasek.front(), 0);
        } else {
            // Export mode makes 100 calls, 1 first and 100 last, one for each reported change.
            EXPECT_EQ(pasek.size(), 100u);
            EXPECT_EQ(pasek.front(), 1);
        }
    }
}

// With 303 records the pump callback is expected 3 times, once per 101 records: 303 / 101 = 3.
TEST(EksportZdarzenPlik, PumpedEveryHundredAndOneRecordsAndCancelSeenAtOnce)
{
    testing_support::TempDir dir;
    writeFile(dir / "1.tmp", rekordy(303));
    int pompy = 0;
    int pytania = 0;
    Otoczenie o;
    o.pompa = [&] { ++pompy; };
    std::vector<Zdarzenie> tabela;
    EXPECT_EQ(WczytajPlikZdarzen((dir / "1.tmp").string(), tabela, false, o), 255);
    EXPECT_EQ(pompy, 3);

    // The counter makes the callback answer yes from its very first question.
    o.anulowano = [&] { return ++pytania >= 1; };
    bool przeczytany = false;
    // Cancel gives code 2 with one record already in the table and the flag set, so the reader
    // stores a record before it first asks about cancelling.
    EXPECT_EQ(WczytajPlikZdarzen((dir / "1.tmp").string(), tabela, Tryb{}, o, &przeczytany), 2);
    EXPECT_EQ(tabela.size(), 1u);
    EXPECT_TRUE(przeczytany);
}

// The stages with the library stood in for: what is called, in which order,
// and where each fault stops the run.
class EksportZdarzenEtapy : public ::testing::Test {
protected:
    testing_support::TempDataTree drzewo;
    // Every callback appends a line here, so the tests can compare the whole order of calls.
    std::vector<std::string> slad;
    // The value the fake ustawKatalog returns; 0 lets the run go on.
    int32_t bladKatalogu = 0;
    // The value the fake library returns; 0 lets the run go on to the read.
    uint8_t wynikEksportu = 0;
    // What the fake library writes: a reader-0 record of card 7 and a reader-4 record of card 8.
    std::string zawartosc = rekord(100, 7, 0, 0) + rekord(200, 8, 1, 4);
    Zadanie zadanie;
    Otoczenie o;
    std::vector<Zdarzenie> tabela;

    void SetUp() override
    {
        zadanie.katalogTemp = (drzewo.path() / "TEMP").string();
        zadanie.katalogDanych = drzewo.dane().string();
        zadanie.od = 10;
        zadanie.do_ = 20;
        // Masks are indexed by card and reader number. Card 8 is left at 0, which the trace shows
        // as karta8=0.
        zadanie.maski.karty[7] = 1;
        zadanie.maski.czytniki[0] = 1;
        zadanie.maski.czytniki[4] = 1;
        zadanie.przedEksportem = [this] { slad.push_back("przed eksportem"); };
        zadanie.przedOdczytem = [this] { slad.push_back("przed odczytem"); };
        o.pasek = [this](int v) { slad.push_back("pasek " + std::to_string(v)); };
        o.ustawKatalog = [this](const std::string& k) {
            slad.push_back("katalog " + fs::path(k).filename().string());
            return bladKatalogu;
        };
        // Stands in for the library. It records the period and some mask bytes, checks that the
        // exchange file already exists, then fills the file with zawartosc and returns
        // wynikEksportu.
        o.eksportuj = [this](const std::string& plik, int32_t od, int32_t do_, const uint8_t* karty,
                             const uint8_t* czytniki) {
            slad.push_back("eksport " + std::to_string(od) + "-" + std::to_string(do_) + " karta7=" +
                           std::to_string(karty[7]) + " karta8=" + std::to_string(karty[8]) +
                           " czytnik0=" + std::to_string(czytniki[0]));
            EXPECT_TRUE(fs::exists(plik));  // made new before the library is called
            writeFile(plik, zawartosc);
            return wynikEksportu;
        };
    }
};

TEST_F(EksportZdarzenEtapy, TheStagesInOrderAndReaderZeroByTheMask)
{
    // The bar reaches 100 after the library, then 50 and 100 as the two records are read. The
    // reader-0 record is dropped because zReczymi is off, while card 8 stays although its mask
    // byte is 0, so the reader does not filter by the card mask.
    WynikEtapu w = EksportujIWczytaj(zadanie, o, tabela);
    EXPECT_EQ(w.wynik, Wynik::Gotowe);
    EXPECT_TRUE(w.przeczytany);
    EXPECT_EQ(fs::path(w.plikTymczasowy).parent_path(), drzewo.path() / "TEMP");
    EXPECT_TRUE(fs::exists(w.plikTymczasowy));  // what becomes of it is the program's
    EXPECT_EQ(slad, (std::vector<std::string>{"przed eksportem", "katalog DANE", "eksport 10-20 karta7=1 karta8=0 czytnik0=1",
                                              "pasek 100", "przed odczytem", "pasek 50", "pasek 100"}));
    EXPECT_EQ(tabela, (std::vector<Zdarzenie>{{200, 8, 1, 4}}));

    // With zReczymi on, both records are kept.
    zadanie.maski.zReczymi = true;
    EXPECT_EQ(EksportujIWczytaj(zadanie, o, tabela).wynik, Wynik::Gotowe);
    EXPECT_EQ(tabela.size(), 2u);
}

TEST_F(EksportZdarzenEtapy, WhereEachFaultStops)
{
    // A temp folder that does not exist fails before any callback, so the trace stays empty.
    zadanie.katalogTemp = (drzewo.path() / "BRAK").string();
    WynikEtapu w = EksportujIWczytaj(zadanie, o, tabela);
    EXPECT_EQ(w.wynik, Wynik::BladPlikuTymczasowego);
    EXPECT_NE(w.kod, 0);
    EXPECT_TRUE(slad.empty());

    zadanie.katalogTemp = (drzewo.path() / "TEMP").string();
    // A folder error stops the run right after "katalog DANE" and passes its code on; the exchange
    // file already made is left in place.
    bladKatalogu = 2;
    w = EksportujIWczytaj(zadanie, o, tabela);
    EXPECT_EQ(w.wynik, Wynik::BladKatalogu);
    EXPECT_EQ(w.kod, 2);
    EXPECT_TRUE(fs::exists(w.plikTymczasowy));
    EXPECT_EQ(slad, (std::vector<std::string>{"przed eksportem", "katalog DANE"}));

    slad.clear();
    bladKatalogu = 0;
    // A library error passes its code on, and its stage still ends with the bar at 100.
    wynikEksportu = 63;
    w = EksportujIWczytaj(zadanie, o, tabela);
    EXPECT_EQ(w.wynik, Wynik::BladBiblioteki);
    EXPECT_EQ(w.kod, 63);
    EXPECT_EQ(slad.back(), "pasek 100");  // the bar is full even when the library failed

    wynikEksportu = 0;
    // With a single reader-0 record, the file is read and the flag is true, but nothing is left,
    // so the result is no data.
    zawartosc = rekord(100, 7, 0, 0);
    w = EksportujIWczytaj(zadanie, o, tabela);
    EXPECT_EQ(w.wynik, Wynik::BrakDanych);
    EXPECT_TRUE(w.przeczytany);

    // An empty file read with rozmiarNajpierw gives no data, and the flag comes back false.
    zawartosc.clear();
    zadanie.rozmiarNajpierw = true;
    w = EksportujIWczytaj(zadanie, o, tabela);
    EXPECT_EQ(w.wynik, Wynik::BrakDanych);
    EXPECT_FALSE(w.przeczytany);

    zawartosc = rekord(100, 7, 0, 4);
    // A cancel answer of yes turns a run that would return data into Przerwano.
    o.anulowano = [] { return true; };
    EXPECT_EQ(EksportujIWczytaj(zadanie, o, tabela).wynik, Wynik::Przerwano);
}

} // namespace
