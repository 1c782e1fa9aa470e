/*
 * Tests the day-off record format and the locked read and save of WOLNE.DAT against the library
 * loaded from binDir. Message boxes go to ScriptedSeams: each expected box needs an Ok queued
 * beforehand with seams.answer, and seams.boxes records what was shown, which teksty lists. The
 * PlikDniWolnych fixture gives each test a temporary tree with DANE/PLANY. zajmijJakoInny plays
 * another program holding the data lock. Leftover temporaries, kept copies and letter case are
 * checked directly on disk.
 */
#include "dniwolne/dniwolne.h"
#include "powloka/kontekst.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "seams/scripted.h"
#include "testing/biblioteki.h"
#include "testing/temp_tree.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace dniwolne;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

const QString kTytul = "Edytor dni wolnych";
constexpr int32_t k25122004 = 2620800;  // 1820 days after 01-01-2000

// Builds through Zbuduj, then stores cykl as given, so a record can carry a value other than 0 or
// 1. ReadCases writes 2 and expects roczny() to be true.
std::string rekord(int32_t data, const QString& opis, uint8_t cykl)
{
    DzienWolny d = Zbuduj(data, opis, cykl != 0);
    d.cykl = cykl;
    return Koduj(d);
}

// "Boże Narodzenie" is 15 characters, so its bytes sit at offsets 4 to 18. The 65 bytes from 19 to
// 83 are spaces, followed by cykl 1 and seven zero reserved bytes, 92 bytes in all. The first 11
// bytes are compared against fixed expected bytes.
TEST(Rekord, ChristmasByteByByte)
{
    const std::string b = Koduj(Zbuduj(k25122004, "Boże Narodzenie", true));
    ASSERT_EQ(b.size(), kRozmiarRekordu);
    const std::string head("\x80\xFD\x27\x00\xDA\xF7\x27\xFD\x20\xD6\xF9", 11);
    EXPECT_EQ(b.substr(0, 11), head);
    EXPECT_EQ(b.substr(4 + 15), std::string(84 - 19, ' ') + std::string("\x01", 1) + std::string(7, '\0'));
    const DzienWolny d = Dekoduj(b);
    EXPECT_EQ(d.data, k25122004);
    EXPECT_TRUE(d.roczny());
    EXPECT_EQ(Opis(d), "Boże Narodzenie");
}

// Outer spaces are trimmed before the 80-byte cut, so a padded 80-character text survives whole
// and three extra characters are dropped. Byte 84 of a non-yearly record is cykl 0.
TEST(Rekord, DescriptionTrimmedCutAfter80BytesInnerSpacesKept)
{
    const QString eighty = QString("Dzień wolny ").repeated(7).left(80);
    ASSERT_EQ(eighty.size(), 80);
    const DzienWolny full = Zbuduj(0, "  " + eighty + "  ", false);
    EXPECT_EQ(Opis(full), eighty.trimmed());
    EXPECT_EQ(std::string(full.opis.data(), 80)[5], ' ');  // "Dzień wolny": the space after "Dzień"
    // The 80th character is not a space, so the text fills the field with no padding.
    EXPECT_NE(full.opis[79], ' ');
    EXPECT_EQ(Opis(Zbuduj(0, eighty + "XYZ", false)), eighty.trimmed());
    EXPECT_EQ(Koduj(Zbuduj(0, "a", false))[84], '\0');
}

TEST(Rekord, SprawdzRekord)
{
    DzienWolny spaces = Zbuduj(0, "x", false);
    // A raw field of spaces, set directly rather than through Zbuduj, is rejected like a blank
    // description.
    spaces.opis.fill(' ');
    const std::pair<DzienWolny, bool> cases[] = {
        {Zbuduj(0, "Nowy Rok", false), true},
        {Zbuduj(-1440, "Wczoraj", false), false},
        {Zbuduj(1440, "   ", false), false},
        {spaces, false},
    };
    for (const auto& [d, ok] : cases)
        EXPECT_EQ(SprawdzRekord(d), ok) << d.data;
}

fs::path binDir()
{
    // ZELVARO_BIN_DIR overrides the build-time ZELVARO_TEST_BIN directory the library is loaded
    // from.
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN);
}

class PlikDniWolnych : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test early when the library is missing, since every file call takes its lock.
        ASSERT_TRUE(testing_support::zaladowane(binDir(), {libbind::Lib::Velbase}));
        // Saved here and restored in TearDown, so a change of directory in one test does not reach
        // the next.
        old_ = fs::current_path();
        fs::create_directories(dane() / "PLANY");
        seams.setUser("kierownik", "PC02");
    }
    void TearDown() override
    {
        // Clears a failing write hook even when a test ended before clearing it.
        platform::setWriteHook(nullptr);
        if (!old_.empty())
            fs::current_path(old_);
    }
    fs::path dane() const { return tree.path() / "DANE"; }
    fs::path plik() const { return dane() / "PLANY" / "WOLNE.DAT"; }
    Odczyt czytaj() { return CzytajDniWolne(kTytul, dane().string(), reporter); }
    WynikZapisu zapisz(const std::vector<DzienWolny>& dni)
    {
        return ZapiszDniWolne(kTytul, dane().string(), dni, reporter);
    }
    // Another program's hold of the data lock.
    ZgrLockHandle zajmijJakoInny(const char* owner)
    {
        libbind::SetDir(dane().string());
        // Uses the same lock names as the code under test, with a given owner that the refusal box
        // then names. Returns -1 when the lock is already taken.
        return libbind::CreateLock("EditFree", "FreeDays", owner);
    }
    std::vector<QString> teksty() const
    {
        std::vector<QString> t;
        for (const auto& b : seams.boxes)
            t.push_back(b.text);
        return t;
    }

    testing_support::TempDir tree;
    seams::ScriptedSeams seams;
    // The reporter passed to the code under test, built from a Kontekst with the title and
    // kZablokowanyWTymMomencie as tekst70. The texts it shows are compared in the tests.
    files::ReporterBledu reporter = [] {
        powloka::Kontekst k;
        k.TytulProgramu = kTytul;
        k.tekst70 = komunikaty::kZablokowanyWTymMomencie;
        return k.reporterBledu();
    }();
    fs::path old_;
};

TEST_F(PlikDniWolnych, ReadCases)
{
    const std::string dobry = rekord(k25122004, "Boże Narodzenie", 1);
    const QString bad = "Błędny plik. Odczyt danych dni wolnych anulowany.";
    struct Case {
        const char* name;
        std::string content;
        size_t days;
        bool box;
        bool cut;
    };
    const std::string spaces = [&] {
        std::string r = rekord(0, "x", 0);
        r.replace(4, 80, std::string(80, ' '));
        return r;
    }();
    // 100 bytes are one 92-byte record plus 8 spare, giving one day and cut. 183 bytes are one
    // record plus 91 spare. A lone 91-byte file holds no record. The -1440 record stops the read
    // at the second record. A record of 80 spaces fails at the first. Only these two invalid cases
    // show a box.
    const Case cases[] = {
        {"0 bytes", "", 0, false, false},
        {"100 bytes", dobry + std::string(8, 'x'), 1, false, true},
        {"a byte short of two records", dobry + dobry.substr(0, 91), 1, false, true},
        {"91 bytes", dobry.substr(0, 91), 0, false, true},
        {"second of -1440", dobry + rekord(-1440, "Zły", 0) + dobry, 1, true, false},
        {"80 spaces", spaces + dobry, 0, true, false},
    };
    for (const Case& c : cases) {
        writeFile(plik(), c.content);
        // An Ok is queued only when a box is expected. The box count is then compared with the
        // count taken before the read.
        if (c.box)
            seams.answer(seams::Answer::Ok);
        const size_t before = seams.boxes.size();
        const Odczyt o = czytaj();
        EXPECT_EQ(o.wynik, WynikOdczytu::Odczytano) << c.name;
        EXPECT_EQ(o.dni.size(), c.days) << c.name;
        EXPECT_EQ(o.bledny, c.box) << c.name;
        EXPECT_EQ(o.uciety, c.cut) << c.name;
        EXPECT_EQ(o.uszkodzony(), c.box || c.cut) << c.name;
        ASSERT_EQ(seams.boxes.size(), before + (c.box ? 1 : 0)) << c.name;
        if (c.box) {
            EXPECT_EQ(seams.boxes.back().text, bad);
            EXPECT_EQ(seams.boxes.back().title, kTytul);
            EXPECT_EQ(seams.boxes.back().icon, seams::Icon::Critical);
        }
    }
    writeFile(plik(), rekord(366 * 1440, "Drugi", 2));
    const Odczyt yearly = czytaj();
    ASSERT_EQ(yearly.dni.size(), 1u);
    EXPECT_TRUE(yearly.dni[0].roczny());
    EXPECT_EQ(Opis(yearly.dni[0]), "Drugi");

    fs::remove(plik());
    // With the file gone, the read reports BrakPliku rather than an empty list.
    EXPECT_EQ(czytaj().wynik, WynikOdczytu::BrakPliku);
    EXPECT_EQ(zajmijJakoInny("test z PC09") == -1, false);  // the reads gave the lock back
}

// A handle held with Share::None makes the whole-file read fail. The reporter's text is joined
// with the cancelled-read text, and no days are returned.
TEST_F(PlikDniWolnych, AFileHeldElsewhereCancelsTheRead)
{
    writeFile(plik(), rekord(0, "Nowy Rok", 1));
    platform::File held = platform::File::open(plik().string(), platform::Access::Write,
                                               platform::Share::None,
                                               platform::Disposition::OpenExisting);
    ASSERT_TRUE(held.isOpen());
    seams.answer(seams::Answer::Ok);
    const Odczyt o = czytaj();
    EXPECT_EQ(o.wynik, WynikOdczytu::BladOtwarcia);
    EXPECT_TRUE(o.dni.empty());
    EXPECT_EQ(teksty(), std::vector<QString>{"Odmowa dostępu. Plik jest zablokowany w tym momencie przez "
                                             "inny program.\rAnulowano odczyt pliku dni wolnych."});
    held.close();
    EXPECT_EQ(czytaj().dni.size(), 1u);  // the lock was given back
}

// Both the read and the empty save are refused, so two Ok answers are queued. Each box names the
// owner given to zajmijJakoInny, and the file stays.
TEST_F(PlikDniWolnych, ALockHeldElsewhereRefusesReadAndWrite)
{
    writeFile(plik(), rekord(0, "Nowy Rok", 1));
    const ZgrLockHandle h = zajmijJakoInny("operator z PC01");
    ASSERT_NE(h, -1);
    seams.answer(seams::Answer::Ok);
    seams.answer(seams::Answer::Ok);
    EXPECT_EQ(czytaj().wynik, WynikOdczytu::Odmowa);
    EXPECT_EQ(zapisz({}), WynikZapisu::Odmowa);
    const QString text = "Zapis danych niemożliwy.Dostęp do danych zablokowany przez: operator z PC01."
                         "\rPoczekaj aż zostanie zwolniony i spróbuj ponownie.";
    EXPECT_EQ(teksty(), (std::vector<QString>{text, text}));
    EXPECT_TRUE(fs::exists(plik()));
    // Deletes the foreign lock so later tests can take it.
    libbind::velbase().ZGRB_DeleteLock(h);
}

TEST_F(PlikDniWolnych, ASaveClearsTheFilesLeftoversOnlyWhileItHoldsTheLock)
{
    const std::string old = rekord(0, "Nowy Rok", 1);
    writeFile(plik(), old);
    const fs::path plany = dane() / "PLANY";
    const time_t now = time(nullptr);
    // Temporaries named for WOLNE.DAT are stamped old, current and in the future. The others
    // belong to another file, to a kept copy, or to no file, and must survive every save.
    const struct {
        std::string name;
        time_t age;  // negative: stamped later than now
        bool ours;
    } leftovers[] = {
        {"~zlv.WOLNE.DAT.aB3dE5.tmp~", 2 * 3600, true},
        {"~zlv.WOLNE.DAT.fG8hI9.tmp~", 0, true},
        {"~zlv.WOLNE.DAT.jK1lM2.tmp~", -3600, true},
        {"~zlv.BIURO.PLN.nO3pQ4.tmp~", 2 * 3600, false},
        {"~zlv.WOLNE_USZKODZONY_1.DAT.rS5tU6.tmp~", 2 * 3600, false},
        {"~zlvAb12Cd.tmp~", 2 * 3600, false},
    };
    for (const auto& l : leftovers) {
        writeFile(plany / l.name, "pół");
        // Both the access and modification times are set to now minus age.
        const struct timespec t[2] = {{now - l.age, 0}, {now - l.age, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (plany / l.name).c_str(), t, 0), 0);
    }

    // Another program holds the days-off lock, perhaps in the middle of its
    // own save: nothing of the file's is touched.
    int taken[2];
    int release[2];
    ASSERT_EQ(pipe(taken), 0);
    ASSERT_EQ(pipe(release), 0);
    // A child process holds the lock. It takes it, reports Y or N through taken, then blocks
    // reading release until the parent closes its end.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(taken[0]);
        ::close(release[1]);
        const char c = zajmijJakoInny("operator z PC01") != -1 ? 'Y' : 'N';
        (void)!::write(taken[1], &c, 1);
        char r;
        (void)!::read(release[0], &r, 1);
        _exit(0);
    }
    ::close(taken[1]);
    ::close(release[0]);
    char status = 'N';
    ASSERT_EQ(::read(taken[0], &status, 1), 1);
    ::close(taken[0]);
    ASSERT_EQ(status, 'Y');
    seams.answer(seams::Answer::Ok);
    // Refused while the child holds the lock, and no leftover is removed.
    EXPECT_EQ(zapisz({Zbuduj(1440, "Nowy", false)}), WynikZapisu::Odmowa);
    for (const auto& l : leftovers)
        EXPECT_TRUE(fs::exists(plany / l.name)) << l.name;
    ::close(release[1]);
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);

    // Under the lock, any temporary of the file is a leftover, whatever its age.
    EXPECT_EQ(zapisz({Zbuduj(1440, "Nowy", false)}), WynikZapisu::Zapisano);
    EXPECT_EQ(readFile(plik()), Koduj(Zbuduj(1440, "Nowy", false)));
    for (const auto& l : leftovers)
        EXPECT_EQ(fs::exists(plany / l.name), !l.ours) << l.name;
}

TEST_F(PlikDniWolnych, WritesInOrderAndAnEmptyListRemovesTheFile)
{
    // Folder and file exist only in lower case, so the save must follow the existing spelling
    // instead of creating PLANY/WOLNE.DAT.
    fs::remove_all(dane() / "PLANY");
    fs::create_directories(dane() / "plany");
    writeFile(dane() / "plany" / "wolne.dat", rekord(0, "Stary", 0));
    // Records are written in list order, not sorted by date: 1440 comes before 0.
    const std::vector<DzienWolny> dni = {Zbuduj(1440, "Drugi", false), Zbuduj(0, "Pierwszy", true)};
    EXPECT_EQ(zapisz(dni), WynikZapisu::Zapisano);
    // The existing spelling is kept: one file, the new content.
    EXPECT_EQ(readFile(dane() / "plany" / "wolne.dat"), Koduj(dni[0]) + Koduj(dni[1]));
    EXPECT_EQ(std::distance(fs::directory_iterator(dane() / "plany"), fs::directory_iterator{}), 1);

    EXPECT_EQ(zapisz({}), WynikZapisu::Zapisano);
    EXPECT_FALSE(fs::exists(dane() / "plany" / "wolne.dat"));
    EXPECT_EQ(zapisz({}), WynikZapisu::Zapisano);  // no file: nothing to remove
    // None of these saves showed a box.
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(PlikDniWolnych, AFullDiskKeepsTheOldFile)
{
    const std::string old = rekord(0, "Nowy Rok", 1);
    writeFile(plik(), old);
    // Every write fails with ENOSPC, so rewriteFile cannot finish and the original file stays as
    // it was.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    seams.answer(seams::Answer::Ok);
    EXPECT_EQ(zapisz({Zbuduj(1440, "Nowy", false)}), WynikZapisu::BladZapisu);
    EXPECT_EQ(teksty(), std::vector<QString>{"Dysk jest pełny \r"});
    EXPECT_EQ(readFile(plik()), old);
    platform::setWriteHook(nullptr);
    EXPECT_EQ(zapisz({Zbuduj(1440, "Nowy", false)}), WynikZapisu::Zapisano);  // lock was released
    EXPECT_EQ(readFile(plik()), Koduj(Zbuduj(1440, "Nowy", false)));
}

TEST_F(PlikDniWolnych, AnOldFileHeldElsewhereIsNeitherReplacedNorRemoved)
{
    const std::string old = rekord(0, "Nowy Rok", 1);
    writeFile(plik(), old);
    // Held with Share::None by another handle, so the save's exclusive open fails, both for a
    // rewrite and for removal by an empty list.
    platform::File held = platform::File::open(plik().string(), platform::Access::Read,
                                               platform::Share::None,
                                               platform::Disposition::OpenExisting);
    ASSERT_TRUE(held.isOpen());
    seams.answer(seams::Answer::Ok);
    seams.answer(seams::Answer::Ok);
    EXPECT_EQ(zapisz({Zbuduj(1440, "Nowy", false)}), WynikZapisu::BrakDostepu);
    EXPECT_EQ(zapisz({}), WynikZapisu::BrakDostepu);
    const QString text = "Nieudana próba dostępu do pliku dni wolnych.";
    EXPECT_EQ(teksty(), (std::vector<QString>{text, text}));
    EXPECT_EQ(readFile(plik()), old);
}

TEST_F(PlikDniWolnych, ADamagedFileIsKeptUnderAFreeNameBeforeItIsReplaced)
{
    const fs::path plany = dane() / "PLANY";
    // The third record lies after the invalid second one, so a read never returns it; only the
    // kept copy preserves it.
    const std::string stary = rekord(0, "Nowy Rok", 1) + rekord(-1440, "Zły", 0) + rekord(1440, "Za złym", 0);
    const std::vector<DzienWolny> nowe = {Zbuduj(0, "Nowy Rok", true)};
    writeFile(plik(), stary);
    // An earlier kept copy, in another letter case, is never replaced.
    writeFile(plany / "wolne_uszkodzony_1.dat", "wcześniejsza kopia");
    std::string kopia;
    EXPECT_EQ(ZapiszDniWolne(kTytul, dane().string(), nowe, reporter, true, &kopia), WynikZapisu::Zapisano);
    // The lower-case _1 counts as taken, so the copy is numbered 2 and the earlier copy is left
    // unchanged.
    EXPECT_EQ(kopia, (plany / "WOLNE_USZKODZONY_2.DAT").string());
    EXPECT_EQ(readFile(plany / "WOLNE_USZKODZONY_2.DAT"), stary);
    EXPECT_EQ(readFile(plany / "wolne_uszkodzony_1.dat"), "wcześniejsza kopia");
    EXPECT_EQ(readFile(plik()), Koduj(nowe[0]));
    EXPECT_TRUE(platform::findFiles(plany.string(), "*.PLN").empty());
    EXPECT_TRUE(seams.boxes.empty());

    // The old file held by a reader elsewhere: the copy is made, the file
    // cannot be held for the write, and the copy is taken back with it.
    writeFile(plik(), stary);
    {
        // The reader's handle makes the exclusive open fail after copy _3 was made. That path
        // removes the copy and leaves kopia empty.
        platform::File czytelnik = platform::File::openForReading(plik().string());
        ASSERT_TRUE(czytelnik.isOpen());
        seams.answer(seams::Answer::Ok);
        EXPECT_EQ(ZapiszDniWolne(kTytul, dane().string(), nowe, reporter, true, &kopia),
                  WynikZapisu::BrakDostepu);
    }
    EXPECT_TRUE(kopia.empty());
    EXPECT_EQ(teksty(), std::vector<QString>{"Nieudana próba dostępu do pliku dni wolnych."});
    EXPECT_FALSE(fs::exists(plany / "WOLNE_USZKODZONY_3.DAT"));
    EXPECT_EQ(readFile(plik()), stary);

    // No old file: nothing to keep.
    fs::remove(plik());
    // With no old file, the copy step is skipped and _3 stays free.
    EXPECT_EQ(ZapiszDniWolne(kTytul, dane().string(), nowe, reporter, true, &kopia), WynikZapisu::Zapisano);
    EXPECT_TRUE(kopia.empty());
    EXPECT_FALSE(fs::exists(plany / "WOLNE_USZKODZONY_3.DAT"));

    // A caller that does not ask where still gets the copy kept.
    writeFile(plik(), stary);
    // With no kopia pointer the copy is still kept as _3, and the empty list removes the old file.
    EXPECT_EQ(ZapiszDniWolne(kTytul, dane().string(), {}, reporter, true), WynikZapisu::Zapisano);
    EXPECT_EQ(readFile(plany / "WOLNE_USZKODZONY_3.DAT"), stary);
    EXPECT_FALSE(fs::exists(plik()));
}

} // namespace
