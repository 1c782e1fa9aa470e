/*
 * Tests for the files library, each built in a TempDir. They cover error numbers, existence checks
 * and entry lookups, deletions with a recording reporter, and the handle primitives. Retry timing
 * runs on a FakeClock, and disk failure is simulated through platform::setWriteHook. Several tests
 * use names holding backslashes, wildcards or non-UTF-8 bytes to show that a listed name only ever
 * reaches that one entry.
 */
#include "files/files.h"

#include "platform/clock.h"
#include "testing/nazwy_wpisow.h"
#include "testing/temp_tree.h"
#include "testing/zapis_w_toku.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace files;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;
namespace nazwy = testing_support::nazwy;

namespace {

TEST(FileErrorNumbers, EveryErrnoHasANumber)
{
    // Without a path, ENOENT is always 53. 12345 is an errno value no case lists, so it falls to
    // 75.
    const std::pair<int, int> cases[] = {
        {0, 0},        {ENOENT, 53},  {ENOTDIR, 76}, {ENAMETOOLONG, 52}, {EAGAIN, 70},
        {ETXTBSY, 70}, {EIO, 57},     {ENOSPC, 61},  {EDQUOT, 61},       {ENODEV, 68},
        {ENXIO, 68},   {ENOMEDIUM, 71}, {EACCES, 75}, {EROFS, 75},        {ENOTEMPTY, 75},
        {EOVERFLOW, 75}, {12345, 75},
    };
    for (auto [err, number] : cases)
        EXPECT_EQ(numerBleduPliku(err), number) << err;
}

TEST(FileErrorNumbers, MissingFolderOnTheWayIsPathNotFound)
{
    TempDir d;
    // The folder d exists, so ENOENT there means the file is missing (53). d/brak does not exist,
    // so the folder on the way is missing (76).
    EXPECT_EQ(numerBleduPliku(ENOENT, (d / "plik.dat").string()), 53);
    EXPECT_EQ(numerBleduPliku(ENOENT, (d / "brak" / "plik.dat").string()), 76);
    EXPECT_EQ(numerBleduPliku(platform::FileError::SharingViolation), 70);
    EXPECT_EQ(numerBleduPliku(platform::FileError::Other), 75);
    EXPECT_EQ(numerBleduPliku(platform::FileError::None), 0);
}

TEST(PlikIstniejeTest, OrdinaryFilesByNamePatternAndLetterCase)
{
    TempDir d;
    writeFile(d / "PLANY" / "Zmiana1.PLN", "x");
    writeFile(d / "PLANY" / ".ukryty", "x");
    fs::create_directories(d / "PLANY" / "KATALOG.PLN");
    const std::string root = d.path().string();
    struct Case {
        std::string path;
        bool exists;
    };
    // Differences in letter case and backslash separators still find the file, and wildcards
    // match. A folder with a file-like name, a hidden file, a missing folder and a path ending in
    // '/' (an empty last component) all count as absent.
    const Case cases[] = {
        {root + "/PLANY/Zmiana1.PLN", true},
        {root + "/plany/ZMIANA1.pln", true},
        {root + "\\PLANY\\zmiana1.pln", true},
        {root + "/PLANY/*.PLN", true},
        {root + "/PLANY/Zmiana?.PLN", true},
        {root + "/PLANY/KATALOG.PLN", false},
        {root + "/PLANY/.ukryty", false},
        {root + "/PLANY/Brak.PLN", false},
        {root + "/BRAK/Zmiana1.PLN", false},
        {root + "/PLANY/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlikIstnieje(c.path), c.exists) << c.path;
}

// A listed name is its own entry, never the path its backslashes spell: a
// file so named is there though that path holds nothing, and a folder so
// named is no file though that path is one.
TEST(PlikIstniejeTest, AListedNameIsItsOwnEntry)
{
    TempDir d;
    // Inside an fs::path component on this platform a backslash is an ordinary character, so each
    // of these is one entry whose name contains a backslash. The folder "K\Y.TMP" sits beside a
    // real file K/Y.TMP, which its name must not reach.
    writeFile(d / "PLIKI" / "K\\X.TMP", "plik");
    fs::create_directories(d / "KATALOGI" / "K\\Y.TMP");
    writeFile(d / "KATALOGI" / "K" / "Y.TMP", "inny");
    EXPECT_TRUE(PlikIstnieje((d / "PLIKI").string() + "/*.TMP"));
    EXPECT_EQ(ZwyklePliki((d / "PLIKI").string(), "*.TMP"), std::vector<std::string>{"K\\X.TMP"});
    EXPECT_FALSE(PlikIstnieje((d / "KATALOGI").string() + "/*.TMP"));
    EXPECT_TRUE(ZwyklePliki((d / "KATALOGI").string(), "*.TMP").empty());
}

TEST(PlikIstniejeTest, LiteralNameFromADataFile)
{
    TempDir d;
    writeFile(d / "Zmiana1.PLN", "x");
    writeFile(d / "sub" / "x.PLN", "x");
    const std::string dir = d.path().string();
    // Letter case aside, the name matches. Wildcards, separators, ".." and the empty name find
    // nothing.
    EXPECT_TRUE(PlikIstniejeDoslownie(dir, "ZMIANA1.pln"));
    EXPECT_FALSE(PlikIstniejeDoslownie(dir, "*.PLN"));
    EXPECT_FALSE(PlikIstniejeDoslownie(dir, "Zmiana?.PLN"));
    EXPECT_FALSE(PlikIstniejeDoslownie(dir, "sub/x.PLN"));
    EXPECT_FALSE(PlikIstniejeDoslownie(dir, "sub\\x.PLN"));
    EXPECT_FALSE(PlikIstniejeDoslownie(dir, ".."));
    EXPECT_FALSE(PlikIstniejeDoslownie(dir, ""));
}

// Of two files whose names differ in letter case only, the one spelled as
// asked is the entry (it is the file a path of that name opens); otherwise
// the first match in byte order. Folders and hidden files are no entry.
TEST(PlikIstniejeTest, TheEntrySpelledAsAskedComesFirst)
{
    TempDir d;
    writeFile(d / "PLAN.PLN", "x");
    writeFile(d / "Plan.PLN", "x");
    writeFile(d / "KATALOG.PLN" / "x", "x");
    writeFile(d / ".ukryty.PLN", "x");
    const std::string dir = d.path().string();
    const struct {
        const char* nazwa;
        std::optional<std::string> wpis;
    } przypadki[] = {
        {"PLAN.PLN", "PLAN.PLN"},   {"Plan.PLN", "Plan.PLN"}, {"plan.pln", "PLAN.PLN"},
        {"katalog.pln", std::nullopt}, {".ukryty.PLN", std::nullopt}, {"P*.PLN", std::nullopt},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(WpisPliku(dir, p.nazwa), p.wpis) << p.nazwa;
}

// Holds what the last report carried plus how many reports came. Assigning {} clears everything,
// the count included.
struct Reported {
    int number = 0;
    std::string name;
    std::string second;
    bool show = false;
    int calls = 0;
};

ReporterBledu recorder(Reported& r)
{
    return [&r](int number, const std::string& name, const std::string& second, bool show) {
        // Each call overwrites the record and bumps the count. Returning true for any nonzero
        // number makes every reported failure look known to the table, so the deletion under test
        // returns false.
        r = {number, name, second, show, r.calls + 1};
        return number != 0;
    };
}

TEST(UsunPlikTest, DeletesFindsCaseVariantsAndReportsFailures)
{
    TempDir d;
    writeFile(d / "GRP" / "RFID.DAT", "x");
    Reported r;
    // The lower-case path reaches GRP/RFID.DAT through letter-case lookup, and success means no
    // report.
    EXPECT_TRUE(UsunPlik((d / "grp" / "rfid.dat").string(), true, recorder(r)));
    EXPECT_FALSE(fs::exists(d / "GRP" / "RFID.DAT"));
    EXPECT_EQ(r.calls, 0);

    const std::string missing = (d / "GRP" / "RFID.DAT").string();
    // The file is already gone, so 53 is reported with the caller's file name, an empty second
    // text, and show false as passed.
    EXPECT_FALSE(UsunPlik(missing, false, recorder(r)));
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.number, 53);
    EXPECT_EQ(r.name, missing);
    EXPECT_EQ(r.second, "");
    EXPECT_FALSE(r.show);

    r = {};
    // Usuniety turns the same missing file into a success with no report.
    EXPECT_TRUE(UsunPlik(missing, true, recorder(r), BrakPliku::Usuniety));
    EXPECT_EQ(r.calls, 0);
}

TEST(UsunPlikTest, WildcardsInTheLastComponentDeleteEveryMatchingFile)
{
    TempDir d;
    writeFile(d / "TEMP" / "123.RPT", "x");
    writeFile(d / "TEMP" / "123.spc", "x");
    writeFile(d / "TEMP" / "1234.SUM", "x");
    // Only ordinary files match 123.*. 1234.SUM does not match, and the folder 123.dir is skipped,
    // neither removed nor reported.
    fs::create_directories(d / "TEMP" / "123.dir");
    Reported r;
    EXPECT_TRUE(UsunPlik((d / "temp" / "123.*").string(), true, recorder(r)));
    EXPECT_EQ(r.calls, 0);
    EXPECT_FALSE(fs::exists(d / "TEMP" / "123.RPT"));
    EXPECT_FALSE(fs::exists(d / "TEMP" / "123.spc"));
    EXPECT_TRUE(fs::exists(d / "TEMP" / "1234.SUM"));
    EXPECT_TRUE(fs::is_directory(d / "TEMP" / "123.dir"));

    // A pattern matching nothing counts as the missing file, 53, reported with the pattern as the
    // name.
    const std::string none = (d / "TEMP" / "9?.*").string();
    EXPECT_FALSE(UsunPlik(none, false, recorder(r)));
    EXPECT_EQ(r.number, 53);
    EXPECT_EQ(r.name, none);
    r = {};
    EXPECT_TRUE(UsunPlik(none, true, recorder(r), BrakPliku::Usuniety));
    EXPECT_EQ(r.calls, 0);
}

TEST(UsunPlikTest, AListedNameDeletesThatEntryAndNothingElse)
{
    TempDir d;
    const fs::path personel = d / "DANE" / "PERSONEL";
    const std::vector<std::string> inne = {"GRP.DAT", "X.001", "abc.005"};
    writeFile(d / "DANE" / "GRP" / "GRP.DAT", "grupy");
    fs::create_directories(personel / "A");
    for (const std::string& n : inne)
        writeFile(personel / n, n);
    struct Case {
        std::string name;
        int number;  // 0: deleted
    };
    // For each deleting case the name is first written as one entry. Backslashes, a literal '*',
    // surrounding spaces and non-UTF-8 bytes are all plain characters of that entry. "ABC.005"
    // does not reach abc.005, since no case folding happens (53). A name with a '/' component,
    // "..", or an empty name gives 52.
    const std::vector<Case> cases = {
        {"A\\..\\..\\GRP\\GRP.DAT", 0},  // a backslash is part of the name
        {"*.001", 0},                      // so are wildcards
        {"\xd7\xca\xd5\xd9\xcc\xa9", 0},     // bytes that are no UTF-8
        {" X.001 ", 0},
        {"ABC.005", 53},                   // no other letter case
        {"../GRP/GRP.DAT", 52},
        {"A/../X.001", 52},
        {"..", 52},
        {"", 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.number == 0)
            writeFile(personel / c.name, "uszkodzony");
        Reported r;
        EXPECT_EQ(UsunPlikWKatalogu(personel.string(), c.name, true, recorder(r)), c.number == 0);
        EXPECT_EQ(r.number, c.number);
        if (c.number != 0) {
            EXPECT_EQ(r.name, c.name);
            EXPECT_TRUE(r.show);
        } else {
            EXPECT_FALSE(fs::exists(personel / c.name));
        }
    }
    // After all cases, the file the backslash name spells elsewhere, the other entries and folder
    // A must all be unchanged.
    EXPECT_EQ(readFile(d / "DANE" / "GRP" / "GRP.DAT"), "grupy");
    for (const std::string& n : inne)
        EXPECT_EQ(readFile(personel / n), n);
    EXPECT_TRUE(fs::is_directory(personel / "A"));
}

// A pattern deletes the ordinary files a listing gives, each as the entry
// it is: a name that spells a path elsewhere removes nothing there.
TEST(UsunPlikTest, APatternDeletesEachListedFileAsItself)
{
    // The nazwy helpers set up each case. oczekiwany is the tree's obraz before the deletion,
    // minus the entries expected to go. roznice against the obraz afterwards must be empty, so
    // nothing else in the tree may change.
    for (const nazwy::Nazwa& n : nazwy::nazwy(2, "TMP")) {
        SCOPED_TRACE(n.opis + ": " + nazwy::widoczna(n.nazwa));
        testing_support::TempDataTree drzewo;
        const fs::path f = drzewo.dane() / "MISC";
        nazwy::ulozPulapki(drzewo.path(), f, "TMP");
        writeFile(f / n.nazwa, "wpis");
        nazwy::Obraz oczekiwany = nazwy::obraz(drzewo.path());
        // The entry goes unless it is hidden, and so does the file named
        // with the bytes a text makes of another name: it matches too.
        if (n.nazwa[0] != '.')
            oczekiwany.erase(nazwy::klucz(drzewo.path(), f / n.nazwa));
        oczekiwany.erase(nazwy::klucz(drzewo.path(), f / (nazwy::kZTekstu + ".TMP")));
        Reported r;
        EXPECT_TRUE(UsunPlik((f / "*.TMP").string(), true, recorder(r)));
        EXPECT_EQ(r.calls, 0);
        EXPECT_EQ(nazwy::roznice(oczekiwany, nazwy::obraz(drzewo.path())), "");
    }
}

TEST(UsunKatalogTest, EmptyFolderGoesNonEmptyIsAnAccessError)
{
    TempDir d;
    fs::create_directories(d / "Czytnik.001");
    writeFile(d / "Czytnik.002" / "NAZWA.DAT", "x");
    Reported r;
    // CZYTNIK.001 reaches Czytnik.001 by letter-case lookup. A folder holding a file gives 75 and
    // keeps its file, and a missing folder gives 76.
    EXPECT_TRUE(UsunKatalog((d / "CZYTNIK.001").string(), true, recorder(r)));
    EXPECT_FALSE(fs::exists(d / "Czytnik.001"));
    EXPECT_FALSE(UsunKatalog((d / "Czytnik.002").string(), true, recorder(r)));
    EXPECT_EQ(r.number, 75);
    EXPECT_TRUE(fs::exists(d / "Czytnik.002" / "NAZWA.DAT"));
    EXPECT_FALSE(UsunKatalog((d / "Czytnik.003").string(), true, recorder(r)));
    EXPECT_EQ(r.number, 76);
}

class Primitives : public ::testing::Test {
protected:
    // The write hook is cleared here as well, so a test that stops early cannot leave it set for
    // the next one.
    void TearDown() override { platform::setWriteHook(nullptr); }
    TempDir dir;
    std::string path(const char* name) const { return (dir / name).string(); }
};

TEST_F(Primitives, ReadsLittleEndianAndZeroPastTheEnd)
{
    writeFile(dir / "a.001", std::string("\x34\x12\x01\x02\x03\x04\xAA\xBB", 8));
    int32_t h = OtworzPlik(path("a.001"), 3);
    ASSERT_GE(h, 0);
    // This position does not last: RozmiarPliku sets it back to 0.
    UstawPozycje(h, 5);
    EXPECT_EQ(RozmiarPliku(h), 8u);
    EXPECT_EQ(PozycjaPliku(h), 0u);
    EXPECT_EQ(CzytajInteger(h), 0x1234);
    EXPECT_EQ(CzytajLong(h), 0x04030201);
    EXPECT_EQ(PozycjaPliku(h), 6u);
    EXPECT_EQ(CzytajLong(h), 0xBBAA);  // two bytes left: the high half is 0
    EXPECT_EQ(CzytajBajt(h), 0);       // at the end
    // Nothing was written, so ZamknijPlik commits nothing and the file keeps its bytes.
    EXPECT_TRUE(ZamknijPlik(h));
    EXPECT_EQ(readFile(dir / "a.001"), std::string("\x34\x12\x01\x02\x03\x04\xAA\xBB", 8));
}

TEST_F(Primitives, WritesAreCommittedWholeOnClose)
{
    writeFile(dir / "a.001", std::string(10, 'x'));
    // "A.001" reaches a.001 by letter-case lookup. Writing 2 + 4 + 1 bytes from position 0 and
    // then cutting leaves 7 of the 10 bytes. -2 becomes FE FF FF FF, and 0x1FF keeps only its low
    // byte, FF.
    int32_t h = OtworzPlik(path("A.001"), 3);
    ASSERT_GE(h, 0);
    ZapiszInteger(h, 0x1234);
    ZapiszLong(h, -2);
    ZapiszBajt(h, 0x1FF);
    EXPECT_TRUE(UstawKoniecPliku(h));
    // Nothing reaches the file before the commit.
    EXPECT_EQ(readFile(dir / "a.001"), std::string(10, 'x'));
    EXPECT_TRUE(ZamknijPlik(h));
    EXPECT_EQ(readFile(dir / "a.001"), std::string("\x34\x12\xFE\xFF\xFF\xFF\xFF", 7));
}

TEST_F(Primitives, OpenFailsOnMissingOrHeldFiles)
{
    // OtworzPlik makes one attempt only. A missing file, a reader's shared hold and the first
    // handle's own exclusive hold each give -1 at once.
    EXPECT_EQ(OtworzPlik(path("brak.001"), 3), -1);
    writeFile(dir / "a.001", "abc");
    platform::File reader = platform::File::open(path("a.001"), platform::Access::Read,
                                                 platform::Share::Read,
                                                 platform::Disposition::OpenExisting);
    ASSERT_TRUE(reader.isOpen());
    EXPECT_EQ(OtworzPlik(path("a.001"), 3), -1);
    reader.close();
    int32_t h = OtworzPlik(path("a.001"), 3);
    EXPECT_GE(h, 0);
    EXPECT_EQ(OtworzPlik(path("a.001"), 3), -1);  // held by the first handle
    PorzucPlik(h);
}

// A listed name opens that entry and commits to it: a backslash is part of
// the name, and no other spelling or path stands in for it.
TEST_F(Primitives, AnEntryOpensAsItIsListed)
{
    // A real file K/OWALSKI.001 sits next to the entry whose name contains a backslash. The read,
    // the write and the commit must touch only the entry.
    writeFile(dir / "K\\OWALSKI.001", "wpis");
    writeFile(dir / "K" / "OWALSKI.001", "inny");
    int32_t h = OtworzPlikWKatalogu(dir.path().string(), "K\\OWALSKI.001");
    ASSERT_GE(h, 0);
    EXPECT_EQ(CzytajBajt(h), 'w');
    UstawPozycje(h, 0);
    ZapiszBajt(h, 'W');
    EXPECT_TRUE(ZamknijPlik(h));
    EXPECT_EQ(readFile(dir / "K\\OWALSKI.001"), "Wpis");
    EXPECT_EQ(readFile(dir / "K" / "OWALSKI.001"), "inny");
    for (const char* nazwa : {"K/OWALSKI.001", "..", ""})
        EXPECT_EQ(OtworzPlikWKatalogu(dir.path().string(), nazwa), -1) << nazwa;
    // A differently cased name finds nothing. The retries also cover a missing entry, so the fake
    // clock absorbs their five waits.
    platform::FakeClock fake;  // the tries of a missing entry
    platform::ScopedClock scoped(fake);
    EXPECT_EQ(OtworzPlikWKatalogu(dir.path().string(), "k\\owalski.001"), -1);
}

TEST_F(Primitives, WholeFileReadGivesTheContentOrTheErrorNumber)
{
    writeFile(dir / "a.ini", std::string("x\0y\r\n", 5));
    std::string content;
    EXPECT_EQ(CzytajCalyPlik(path("a.ini"), content), 0);
    // Bytes come back exactly as written, the NUL and the CR LF pair included.
    EXPECT_EQ(content, std::string("x\0y\r\n", 5));

    const std::pair<std::string, int> errors[] = {
        {path("brak.ini"), 53},
        {(dir / "brak" / "a.ini").string(), 76},
        {std::string(), 52},
    };
    for (const auto& [name, number] : errors)
        EXPECT_EQ(CzytajCalyPlik(name, content), number) << name;

    // A writer's exclusive hold refuses the reader.
    const int32_t h = OtworzPlik(path("a.ini"), 3);
    ASSERT_GE(h, 0);
    // OtworzPlik's exclusive hold makes the shared read fail with a sharing violation, 70.
    EXPECT_EQ(CzytajCalyPlik(path("a.ini"), content), 70);
    PorzucPlik(h);
}

TEST_F(Primitives, SettingsFileIsReadWholeOrSaysWhyNot)
{
    std::string content;
    int numer = 0;
    // With no file, Brak leaves content as it was, here empty.
    EXPECT_EQ(CzytajPlikUstawien(path("JZ.INI"), content, numer), OdczytUstawien::Brak);
    EXPECT_TRUE(content.empty());

    writeFile(dir / "JZ.INI", "[OD]=01-09-2005\r\n");
    EXPECT_EQ(CzytajPlikUstawien(path("JZ.INI"), content, numer), OdczytUstawien::Jest);
    EXPECT_EQ(content, "[OD]=01-09-2005\r\n");

    const int32_t h = OtworzPlik(path("JZ.INI"), 3);  // a writer holds it
    ASSERT_GE(h, 0);
    // A writer's hold gives Blad, with 70 placed in numer.
    EXPECT_EQ(CzytajPlikUstawien(path("JZ.INI"), content, numer), OdczytUstawien::Blad);
    EXPECT_EQ(numer, 70);
    PorzucPlik(h);
}

TEST_F(Primitives, SettingsFileIsWrittenWholeOrLeftAsItWas)
{
    // A new file, then a replacement.
    EXPECT_EQ(ZapiszPlikUstawien(path("JZ.INI"), "a\r\n"), 0);
    EXPECT_EQ(readFile(dir / "JZ.INI"), "a\r\n");
    EXPECT_EQ(ZapiszPlikUstawien(path("JZ.INI"), "bb\r\n"), 0);
    EXPECT_EQ(readFile(dir / "JZ.INI"), "bb\r\n");

    // Another program reading it keeps the writer out; the old content stays.
    {
        platform::File reader = platform::File::openForReading(path("JZ.INI"));
        ASSERT_TRUE(reader.isOpen());
        // The open reader makes the exclusive hold fail, so nothing is written and 70 comes back.
        EXPECT_EQ(ZapiszPlikUstawien(path("JZ.INI"), "ccc\r\n"), 70);
    }
    EXPECT_EQ(readFile(dir / "JZ.INI"), "bb\r\n");

    // A folder that is not there.
    EXPECT_EQ(ZapiszPlikUstawien((dir / "brak" / "JZ.INI").string(), "a"), 76);
}

TEST_F(Primitives, ASettingsSaveBegunOnAMissingFileIsNotUndoneByALaterOne)
{
    // Another program began while there was no file and stopped with its
    // temporary written; this one saves twice, the second time holding the
    // file its first save made.
    testing_support::ZapisWToku inny([&] { return ZapiszPlikUstawien(path("EKSPORT.INI"), "inny\r\n") == 0; });
    ASSERT_FALSE(inny.tymczasowy().empty());
    EXPECT_EQ(ZapiszPlikUstawien(path("EKSPORT.INI"), "pierwszy\r\n"), 0);
    EXPECT_EQ(ZapiszPlikUstawien(path("EKSPORT.INI"), "drugi\r\n"), 0);
    EXPECT_EQ(readFile(dir / "EKSPORT.INI"), "drugi\r\n");
    EXPECT_TRUE(inny.dokoncz());
    EXPECT_EQ(readFile(dir / "EKSPORT.INI"), "inny\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

TEST_F(Primitives, RetriesSixTimesOneSecondApartOnTheClock)
{
    writeFile(dir / "a.001", "abc");
    platform::File holder = platform::File::open(path("a.001"), platform::Access::Read,
                                                 platform::Share::Read,
                                                 platform::Disposition::OpenExisting);
    platform::FakeClock fake;
    platform::ScopedClock scoped(fake);
    int pumps = 0;
    // Held throughout with six attempts: five waits, 5000 ms on the fake clock, and five pumps.
    EXPECT_EQ(OtworzPlikWKatalogu(dir.path().string(), "a.001", [&] { ++pumps; }), -1);
    EXPECT_EQ(fake.sleeps, 5u);
    EXPECT_EQ(fake.slept, 5000u);
    EXPECT_EQ(pumps, 5);
}

TEST_F(Primitives, OpenWithRetriesTriesAgainOnlyWhileAnotherProgramHoldsTheFile)
{
    writeFile(dir / "a.001", "abc");
    const struct {
        const char* name;
        const char* file;
        int proby;
        int releaseAfterPumps;  // the holder lets go after this many pumps; -1 never
        bool opened;
        platform::FileError error;
        unsigned sleeps;
    } cases[] = {
        {"held throughout", "a.001", 6, -1, false, platform::FileError::SharingViolation, 5},
        {"held, one attempt", "a.001", 1, -1, false, platform::FileError::SharingViolation, 0},
        {"let go after two waits", "a.001", 6, 2, true, platform::FileError::None, 2},
        {"missing", "b.001", 6, -1, false, platform::FileError::NotFound, 0},
    };
    // Held throughout with six attempts gives five waits, and a single attempt gives none. When
    // the holder lets go at the second pump, the third attempt opens after two waits. A missing
    // file ends at once with NotFound. The holder is reopened for every case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::File holder = platform::File::open(path("a.001"), platform::Access::Read,
                                                     platform::Share::Read,
                                                     platform::Disposition::OpenExisting);
        platform::FakeClock fake;
        platform::ScopedClock scoped(fake);
        int pumps = 0;
        unsigned sleepsAtPump = 0;
        // e starts as Other so that each case shows the call wrote it, None included.
        platform::FileError e = platform::FileError::Other;
        platform::File f = OtworzZPonowieniami(
            path(c.file), platform::Access::ReadWrite, platform::Share::None,
            platform::Disposition::OpenExisting, &e,
            [&] {
                ++pumps;
                sleepsAtPump = fake.sleeps;  // the pump comes after the wait
                if (pumps == c.releaseAfterPumps)
                    holder.close();
            },
            c.proby);
        EXPECT_EQ(f.isOpen(), c.opened);
        EXPECT_EQ(e, c.error);
        EXPECT_EQ(fake.sleeps, c.sleeps);
        EXPECT_EQ(fake.slept, c.sleeps * 1000u);
        EXPECT_EQ(pumps, static_cast<int>(c.sleeps));
        EXPECT_EQ(sleepsAtPump, c.sleeps);
    }
}

TEST_F(Primitives, FailedCommitLeavesTheFileByteIdentical)
{
    const std::string old = std::string("\x0C\x00\x00\x00\x07\x00", 6) + "abcdefgh";
    writeFile(dir / "KOWALSKI.007", old);
    int32_t h = OtworzPlik(path("KOWALSKI.007"), 3);
    ASSERT_GE(h, 0);
    // RozmiarPliku puts the position at 0. The 40 four-byte writes then replace the start, and the
    // file is cut at 160 bytes.
    RozmiarPliku(h);
    for (int i = 0; i < 40; ++i)
        ZapiszLong(h, i);
    UstawKoniecPliku(h);
    // The disk takes part of the new content and then fails.
    platform::setWriteHook([written = size_t{0}](int fd, const void* buf, size_t n) mutable
                           -> ssize_t {
        // The hook lets 8 bytes through in all, then fails every further write with ENOSPC.
        if (written >= 8) {
            errno = ENOSPC;
            return -1;
        }
        size_t k = std::min(n, 8 - written);
        written += k;
        return ::write(fd, buf, k);
    });
    EXPECT_FALSE(ZamknijPlik(h));
    platform::setWriteHook(nullptr);
    EXPECT_EQ(readFile(dir / "KOWALSKI.007"), old);
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);  // no temporary file left behind
    // The file is free again.
    h = OtworzPlik(path("KOWALSKI.007"), 3);
    EXPECT_GE(h, 0);
    PorzucPlik(h);
}

TEST_F(Primitives, FileReplacedMeanwhileIsNotOverwritten)
{
    writeFile(dir / "a.001", "old");
    int32_t h = OtworzPlik(path("a.001"), 3);
    ASSERT_GE(h, 0);
    writeFile(dir / "other", "replacement");
    // The rename puts another file at the path while the handle still holds the old one. The
    // staged 'X' is therefore not committed, and ZamknijPlik returns false.
    fs::rename(dir / "other", dir / "a.001");
    ZapiszBajt(h, 'X');
    EXPECT_FALSE(ZamknijPlik(h));
    EXPECT_EQ(readFile(dir / "a.001"), "replacement");
}

TEST_F(Primitives, UnknownHandlesAreHarmless)
{
    // 9999 is a handle no open in this test produced: reads give 0, writes do nothing, and closing
    // gives false. Disposition 7 lies outside 1 to 4, so the open fails.
    EXPECT_EQ(CzytajLong(9999), 0);
    ZapiszLong(9999, 1);
    EXPECT_FALSE(ZamknijPlik(9999));
    EXPECT_EQ(OtworzPlik(path("x"), 7), -1);
}

} // namespace
