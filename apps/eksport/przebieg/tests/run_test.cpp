// The run end to end: a small store written by the store's codec and the
// event library's own edit calls, exported through libvelevedt.so.
#include "przebieg/przebieg.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "eventstore/codec.h"
#include "platform/file.h"
#include "platform/le.h"
#include "pomoc.h"
#include "testing/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using namespace przebieg;
using przebieg_test::minuta;
using testing_support::readFile;
using testing_support::writeFile;

// Splits the output bytes at each CR LF. A tail without CR LF is kept with "<bez CR LF>" appended,
// so a missing final line end fails the comparisons. For example, "a\r\nb" gives {"a", "b<bez CR
// LF>"}, "a\r\n" gives {"a"}, and an empty string gives no lines.
std::vector<std::string> linie(const std::string& bajty)
{
    std::vector<std::string> wynik;
    size_t p = 0;
    while (p < bajty.size()) {
        const size_t k = bajty.find("\r\n", p);
        if (k == std::string::npos) {
            wynik.push_back(bajty.substr(p) + "<bez CR LF>");
            break;
        }
        wynik.push_back(bajty.substr(p, k - p));
        p = k + 2;
    }
    return wynik;
}

// Each test starts from a fresh temporary tree with an empty ODCZYTY folder, employees on cards 7
// and 12, readers 3 and 5, and a task covering all of March 2004. The environment's callbacks only
// count pumps, record stages and report the anuluj flag, so a test steers the run through poPompie
// and anuluj.
class Przebieg : public ::testing::Test {
protected:
    testing_support::TempDataTree drzewo;
    Tabele tabele;
    Zadanie zadanie;
    Otoczenie otoczenie;
    // pompy counts every pump. pompyZapisu and pompyOdczytu are raised only by the tests' own
    // poPompie hooks.
    int pompy = 0;
    int pompyZapisu = 0;
    int pompyOdczytu = 0;
    bool anuluj = false;
    // Called after each pump with the running pump count. Tests use it to set anuluj at one chosen
    // pump.
    std::function<void(int)> poPompie;
    std::vector<Etap> etapy;

    Przebieg()
    {
        przebieg_test::zwiazBiblioteki();
        fs::create_directories(drzewo.dane() / "ODCZYTY");
        // The tables are indexed by card number and reader number, which the expected lines show
        // as "007"/"012" and "003"/"005".
        tabele.pracownicy[7] = {"Jan", "Kowalczyk", "Biuro", "PLAN1"};
        tabele.pracownicy[12] = {"Ewa", "Nowak", "", ""};
        tabele.czytniki[3] = {"Brama", true};
        tabele.czytniki[5] = {"Magazyn", false};

        zadanie.tabele = &tabele;
        zadanie.od = minuta(2004, 3, 1);
        // The end lies 1440 minutes after the start of 31 March, so events on the 31st still fall
        // inside the range.
        zadanie.do_ = minuta(2004, 3, 31) + 1440;
        zadanie.katalogTemp = (drzewo.path() / "TEMP").string();
        zadanie.katalogDanych = drzewo.dane().string();
        zadanie.plikWyjsciowy = wyjscie().string();
        // The expected lines show how this definition reads: the card and the reader as three
        // zero-padded digits, the date and time, then the entry or exit code. For example, card 7,
        // reader 3, type 0 at 08:00 on 1 March gives "007 003 2004-03-01 08:00 WE".
        zadanie.format.definicja = "KKK$ $CCC$ $RRRR$-$MM$-$DD$ $gg$:$mm$ $OO";
        zadanie.format.uzupelniajZerami = true;
        zadanie.format.kodWejscia = "WE";
        zadanie.format.kodWyjscia = "WY";
        zadanie.format.kodWyjsciaSluzbowego = "WS";

        // The count is raised before poPompie runs, so a hook sees 1 at the first pump.
        otoczenie.pompa = [this] {
            ++pompy;
            if (poPompie)
                poPompie(pompy);
        };
        otoczenie.anulowano = [this] { return anuluj; };
        otoczenie.etap = [this](Etap e) { etapy.push_back(e); };
        otoczenie.ustawKatalog = [](const std::string& k) { return libbind::SetDir(k); };
        // Calls the library directly. CancelDuringTheLibrarysExportActsAtTheNextStage wraps this
        // to press cancel mid-call.
        otoczenie.eksportuj = [](const std::string& plik, int32_t od, int32_t do_, const uint8_t* karty,
                                 const uint8_t* czytniki) {
            return libbind::ExportEvents(plik, od, do_, karty, czytniki, nullptr);
        };
        otoczenie.naDate = libbind::velbase().ZGRB_LongToDate;
    }
    // Clears the write hook that AFailedWriteLeavesWholeLines installs, so later tests write to
    // disk normally.
    ~Przebieg() override { platform::setWriteHook({}); }

    fs::path wyjscie() const { return drzewo.path() / "wynik.txt"; }

    // One reader's event file, as a conversion leaves it.
    void czytnik(int numer, std::vector<eventstore::EventRecord> zdarzenia)
    {
        // The records are sorted by the store's own event order before encoding. The file is named
        // after the last record's minute, so `zdarzenia` must not be empty.
        std::sort(zdarzenia.begin(), zdarzenia.end(), [](const auto& a, const auto& b) {
            return eventstore::compareEventOrder(a, b) < 0;
        });
        writeFile(drzewo.dane() / "ODCZYTY" / eventstore::eventFileName(zdarzenia.back().minute, numer),
                  eventstore::encodeEventRecords(zdarzenia));
    }
    // The card's events of March 2004 at 08:00 (entry) and 16:00 (exit), `dni` days from the 1st.
    void dwaNaDzien(int numer, uint16_t karta, int dni)
    {
        std::vector<eventstore::EventRecord> z;
        for (int d = 1; d <= dni; ++d) {
            // Two records a day: type 0 at 08:00 and type 1 at 16:00. `dni` days therefore give 2
            // × dni records.
            z.push_back({minuta(2004, 3, d, 8, 0), karta, 0});
            z.push_back({minuta(2004, 3, d, 16, 0), karta, 1});
        }
        czytnik(numer, z);
    }
    std::string baza() const { return (drzewo.path() / "TEMP" / "edycja").string(); }
    // The card's events added by hand in March, through the library's own writer.
    void reczne(int karta, const std::vector<std::pair<int32_t, uint8_t>>& zdarzenia)
    {
        // Each .ADD record is 8 bytes: a 4-byte minute, a 1-byte type and 3 zero bytes. SetDir
        // must point at the data folder before AddEvents applies the file to the card over all of
        // March.
        std::string b;
        for (auto [m, t] : zdarzenia) {
            platform::putI32(b, m);
            platform::putU8(b, t);
            b.append(3, '\0');
        }
        writeFile(baza() + ".ADD", b);
        ASSERT_EQ(libbind::SetDir(drzewo.dane().string()), 0);
        ASSERT_EQ(libbind::AddEvents(baza(), minuta(2004, 3, 1), minuta(2004, 3, 31, 23, 59), karta), 0);
    }
    // Deletion marks of the card's reader events, through the library's own writer.
    void usuniete(int karta, const std::vector<std::tuple<int32_t, uint8_t, uint8_t>>& zdarzenia)
    {
        // Each .DEL record is 8 bytes: a 4-byte minute, the type, the reader and 2 zero bytes. It
        // names the reader event to hide.
        std::string b;
        for (auto [m, t, r] : zdarzenia) {
            platform::putI32(b, m);
            platform::putU8(b, t);
            platform::putU8(b, r);
            b.append(2, '\0');
        }
        writeFile(baza() + ".DEL", b);
        ASSERT_EQ(libbind::SetDir(drzewo.dane().string()), 0);
        ASSERT_EQ(libbind::DelEvents(baza(), minuta(2004, 3, 1), minuta(2004, 3, 31, 23, 59), karta), 0);
    }

    WynikPrzebiegu uruchom() { return Uruchom(zadanie, otoczenie); }
};

// 30 days × 2 events × 2 readers give 120 lines. Events at the same minute come out card 7 before
// card 12. A second run with the default definition appends a second copy and uses a new temporary
// file, keeping the old one. With overwrite set to -1, the third run replaces the output.
TEST_F(Przebieg, HundredTwentyEventsGiveHundredTwentyLinesAndASecondRunAppends)
{
    dwaNaDzien(3, 7, 30);
    dwaNaDzien(5, 12, 30);
    const WynikPrzebiegu w = uruchom();
    ASSERT_EQ(w.wynik, Wynik::Gotowe);
    EXPECT_EQ(etapy, (std::vector<Etap>{Etap::Sortowanie, Etap::Odczyt, Etap::Zapis}));
    const std::string bajty = readFile(wyjscie());
    const auto l = linie(bajty);
    ASSERT_EQ(l.size(), 120u);
    EXPECT_EQ(l[0], "007 003 2004-03-01 08:00 WE");
    EXPECT_EQ(l[1], "012 005 2004-03-01 08:00 WE");
    EXPECT_EQ(l[119], "012 005 2004-03-30 16:00 WY");
    EXPECT_EQ(bajty.substr(bajty.size() - 4), "WY\r\n");

    // The library's records stay in TEMP under the run's own name.
    const fs::path tymczasowy = w.plikTymczasowy;
    EXPECT_EQ(tymczasowy.parent_path(), drzewo.path() / "TEMP");
    EXPECT_EQ(tymczasowy.extension(), ".tmp");
    const std::string rekordy = readFile(tymczasowy);
    // Each library record is 8 bytes: the minute at offset 0, the card as a u16 at offset 4, and
    // the reader in byte 7.
    ASSERT_EQ(rekordy.size(), 120u * 8);
    EXPECT_EQ(platform::getI32(rekordy.data()), minuta(2004, 3, 1, 8, 0));
    EXPECT_EQ(platform::getU16(rekordy.data() + 4), 7);
    EXPECT_EQ(rekordy[7], 3);

    const WynikPrzebiegu drugi = uruchom();
    ASSERT_EQ(drugi.wynik, Wynik::Gotowe);
    EXPECT_NE(drugi.plikTymczasowy, w.plikTymczasowy);
    EXPECT_TRUE(fs::exists(w.plikTymczasowy));
    EXPECT_EQ(readFile(wyjscie()), bajty + bajty);

    zadanie.definicja.overwrite = -1;
    ASSERT_EQ(uruchom().wynik, Wynik::Gotowe);
    EXPECT_EQ(readFile(wyjscie()), bajty);
}

// 100 lines fill exactly two of the 50-line writes seen in AFailedWriteLeavesWholeLines. The
// checks catch a doubled or dangling CR LF at that boundary.
TEST_F(Przebieg, HundredEventsGiveExactlyHundredLines)
{
    dwaNaDzien(3, 7, 25);
    dwaNaDzien(5, 12, 25);
    ASSERT_EQ(uruchom().wynik, Wynik::Gotowe);
    const std::string bajty = readFile(wyjscie());
    EXPECT_EQ(linie(bajty).size(), 100u);
    EXPECT_EQ(bajty.substr(bajty.size() - 4), "WY\r\n");
    EXPECT_EQ(bajty.find("\r\n\r\n"), std::string::npos);
}

// Reader 3's 16:00 exit for card 7 is marked deleted, so it never shows. The hand-added event of
// the 4th shows with reader 000. In the cases below, it passes a reader mask of 5 or 3 and is held
// back only when manualEvents is 0.
TEST_F(Przebieg, TheMasksDeletedEventsAndEventsAddedByHand)
{
    czytnik(3, {{minuta(2004, 3, 2, 8, 0), 7, 0}, {minuta(2004, 3, 2, 16, 0), 7, 1}});
    czytnik(5, {{minuta(2004, 3, 3, 8, 0), 12, 0}, {minuta(2004, 3, 3, 9, 0), 7, 2}});
    reczne(7, {{minuta(2004, 3, 4, 12, 0), 2}});
    usuniete(7, {{minuta(2004, 3, 2, 16, 0), 1, 3}});
    zadanie.format.definicja = "KKK$ $CCC$ $DD$ $gg";

    struct Przypadek {
        const char* opis;
        std::vector<int> karty, czytniki;
        bool reczne;
        std::vector<std::string> linie;
    };
    const Przypadek przypadki[] = {
        {"nic", {}, {}, false, {"007 003 02 08", "012 005 03 08", "007 005 03 09"}},
        {"nic, reczne", {}, {}, true, {"007 003 02 08", "012 005 03 08", "007 005 03 09", "007 000 04 12"}},
        {"czytnik 5", {}, {5}, false, {"012 005 03 08", "007 005 03 09"}},
        {"karta 7", {7}, {}, false, {"007 003 02 08", "007 005 03 09"}},
        {"karta 7, czytnik 3, reczne", {7}, {3}, true, {"007 003 02 08", "007 000 04 12"}},
        {"czytnik 5, reczne", {}, {5}, true, {"012 005 03 08", "007 005 03 09", "007 000 04 12"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each case resets the definition and overwrites the output, so the lines seen are this
        // case's alone.
        zadanie.definicja = {};
        zadanie.definicja.overwrite = -1;
        for (int k : p.karty)
            zadanie.definicja.cardFlags[static_cast<size_t>(k - 1)] = -1;
        for (int r : p.czytniki)
            zadanie.definicja.readerFlags[static_cast<size_t>(r)] = -1;
        zadanie.definicja.manualEvents = p.reczne ? -1 : 0;
        ASSERT_EQ(uruchom().wynik, Wynik::Gotowe);
        EXPECT_EQ(linie(readFile(wyjscie())), p.linie);
    }
}

TEST_F(Przebieg, TheMasksOfADefinition)
{
    // The default definition sets no flags. That gives 999 ones with karty[0] cleared, 251 reader
    // ones and no hand-added events. Once any flag is set, only the flagged entries are 1. A flag
    // of -1 and a flag of 1 both count: cardFlags[998] = 1 sets karty[999], and cardFlags[0] sets
    // karty[1].
    exportfile::ExportDefinition d;
    Maski m = zbudujMaski(d);
    EXPECT_EQ(m.karty[0], 0);
    EXPECT_EQ(std::count(m.karty.begin(), m.karty.end(), 1), 999);
    EXPECT_EQ(std::count(m.czytniki.begin(), m.czytniki.end(), 1), 251);
    EXPECT_FALSE(m.zReczymi);

    d.cardFlags[0] = -1;
    d.cardFlags[998] = 1;
    d.readerFlags[7] = -1;
    d.manualEvents = -1;
    m = zbudujMaski(d);
    EXPECT_EQ(std::count(m.karty.begin(), m.karty.end(), 1), 2);
    EXPECT_EQ(m.karty[1], 1);
    EXPECT_EQ(m.karty[999], 1);
    EXPECT_EQ(std::count(m.czytniki.begin(), m.czytniki.end(), 1), 2);
    EXPECT_EQ(m.czytniki[7], 1);
    EXPECT_TRUE(m.zReczymi);
}

TEST_F(Przebieg, NoEventsLeaveTheOutputAsItWas)
{
    writeFile(wyjscie(), "stare\r\n");
    zadanie.definicja.overwrite = -1;
    // Overwrite is on, yet BrakDanych leaves the old content.
    EXPECT_EQ(uruchom().wynik, Wynik::BrakDanych);
    // Only events added by hand, which the definition does not want.
    reczne(7, {{minuta(2004, 3, 4, 12, 0), 2}});
    const WynikPrzebiegu w = uruchom();
    EXPECT_EQ(w.wynik, Wynik::BrakDanych);
    // The library's file holds the one hand-added record (8 bytes), but the run filters it out.
    // With nothing left to write, the output stays as it was.
    EXPECT_EQ(readFile(w.plikTymczasowy).size(), 8u);
    EXPECT_EQ(readFile(wyjscie()), "stare\r\n");
}

TEST_F(Przebieg, CancelWhileWritingKeepsTheLinesUpToTheRecordInHand)
{
    dwaNaDzien(3, 7, 30);
    dwaNaDzien(5, 12, 30);
    // The fourth pump of the write stage raises anuluj. The 20 lines kept cover 1 to 5 March at
    // four lines a day.
    poPompie = [this](int) {
        if (!etapy.empty() && etapy.back() == Etap::Zapis && ++pompyZapisu == 4)
            anuluj = true;
    };
    EXPECT_EQ(uruchom().wynik, Wynik::Przerwano);
    // The write stage pumps once before the first line and then every ten lines.
    const auto l = linie(readFile(wyjscie()));
    ASSERT_EQ(l.size(), 20u);
    EXPECT_EQ(l.back(), "012 005 2004-03-05 16:00 WY");
}

TEST_F(Przebieg, CancelWhileReadingLeavesTheOutputUntouched)
{
    dwaNaDzien(3, 7, 30);
    dwaNaDzien(5, 12, 30);
    writeFile(wyjscie(), "stare\r\n");
    poPompie = [this](int) {
        if (!etapy.empty() && etapy.back() == Etap::Odczyt && ++pompyOdczytu == 2)
            anuluj = true;  // at the 101st record
    };
    EXPECT_EQ(uruchom().wynik, Wynik::Przerwano);
    EXPECT_EQ(readFile(wyjscie()), "stare\r\n");
}

TEST_F(Przebieg, CancelDuringTheLibrarysExportActsAtTheNextStage)
{
    dwaNaDzien(3, 7, 2);
    auto eksport = otoczenie.eksportuj;
    // Sets anuluj from inside the export call. The library still finishes its file of 2 days × 2
    // events = 4 records × 8 bytes. The run notices the flag at its next stage and never creates
    // the output.
    otoczenie.eksportuj = [&](const std::string& plik, int32_t od, int32_t do_, const uint8_t* k,
                              const uint8_t* c) {
        anuluj = true;  // the button, pressed while the library works
        return eksport(plik, od, do_, k, c);
    };
    const WynikPrzebiegu w = uruchom();
    EXPECT_EQ(w.wynik, Wynik::Przerwano);
    EXPECT_EQ(readFile(w.plikTymczasowy).size(), 4u * 8);  // the library finished its file
    EXPECT_FALSE(fs::exists(wyjscie()));
}

TEST_F(Przebieg, AFailedWriteLeavesWholeLines)
{
    dwaNaDzien(3, 7, 30);
    dwaNaDzien(5, 12, 30);
    int zapisy = 0;
    // The first write goes through whole. The second puts only half its bytes on disk and then
    // fails with ENOSPC.
    platform::setWriteHook([&](int fd, const void* buf, size_t n) -> ssize_t {
        if (++zapisy == 2) {
            // Half of the second 50 lines reach the disk, then it is full.
            const ssize_t czesc = ::write(fd, buf, n / 2);
            (void)czesc;
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, buf, n);
    });
    // 50 lines remain: 12 days × 4 lines plus the two 08:00 lines of the 13th. That is exactly the
    // first write, and the half line from the second is gone.
    EXPECT_EQ(uruchom().wynik, Wynik::BladZapisu);
    const std::string bajty = readFile(wyjscie());
    const auto l = linie(bajty);
    ASSERT_EQ(l.size(), 50u);
    EXPECT_EQ(l.back(), "012 005 2004-03-13 08:00 WE");
}

TEST_F(Przebieg, AnOutputThatCannotBeOpenedAndAnEmptyDefinition)
{
    dwaNaDzien(3, 7, 2);
    // The parent folder BRAK does not exist, so opening fails.
    zadanie.plikWyjsciowy = (drzewo.path() / "BRAK" / "wynik.txt").string();
    EXPECT_EQ(uruchom().wynik, Wynik::BladOtwarcia);
    zadanie.plikWyjsciowy = wyjscie().string();
    zadanie.format.definicja = "   ";
    // A definition of only blanks is rejected. No output file appears, so the format is checked
    // before the output is opened.
    EXPECT_EQ(uruchom().wynik, Wynik::BlednyFormat);
    EXPECT_FALSE(fs::exists(wyjscie()));
}

TEST_F(Przebieg, ADataDirectoryThatCannotBeMadeCurrentEndsTheRun)
{
    dwaNaDzien(3, 7, 2);
    zadanie.katalogDanych = (drzewo.path() / "BRAK").string();
    const WynikPrzebiegu w = uruchom();
    EXPECT_EQ(w.wynik, Wynik::BladKatalogu);
    // The failing system error, ENOENT here, comes back in kod alongside BladKatalogu.
    EXPECT_EQ(w.kod, ENOENT);
    EXPECT_FALSE(fs::exists(wyjscie()));
}

TEST_F(Przebieg, WithoutATemporaryFolderNothingRuns)
{
    zadanie.katalogTemp = (drzewo.path() / "BRAK").string();
    EXPECT_EQ(uruchom().wynik, Wynik::BladPlikuTymczasowego);
    // A missing temporary folder stops the run before any stage is reported.
    EXPECT_TRUE(etapy.empty());
}

} // namespace
