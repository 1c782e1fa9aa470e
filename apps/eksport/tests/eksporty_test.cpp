/*
 * Tests the numbered definition files in DANE/EKSPORTY. It checks the choice of the first free
 * number from 000 to 999 and the saving of a new definition under that number without overwriting
 * anything. It also checks the clearing of stale temporaries, the reading of a definition that is
 * short or held by another program, and the main list built from the files.
 */
#include "eksport_fixture.h"
#include "eksporty.h"
#include "formaty.h"
#include "frm_root.h"
#include "listy/listy.h"
#include "platform/file.h"
#include "textcode/textcode.h"

#include <QTreeWidget>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace eksport;
using namespace eksport_test;

namespace {

class Definicje : public EksportFixture {};

TEST_F(Definicje, TheFirstFreeNumberFillsAGap)
{
    // An empty folder gives 000. With 000 and 002 present the gap 001 is chosen, and the
    // lower-case 002.exp still counts as taken.
    EXPECT_EQ(PierwszyWolnyNumer(), "000");
    definicja("000.EXP", "A");
    definicja("002.exp", "B");
    EXPECT_EQ(PierwszyWolnyNumer(), "001");

    exportfile::ExportDefinition d;
    d.name = "C";
    EXPECT_EQ(ZapiszEksport(d), "001");
    EXPECT_EQ(readFile(eksporty("001.EXP")), exportfile::encodeDefinition(d));
    // With 000 to 002 now taken, the lowest free number is 003.
    EXPECT_EQ(PierwszyWolnyNumer(), "003");

    fs::remove_all(eksporty());
    // Without the EKSPORTY folder there is no number, and ZapiszEksport returns an empty string.
    EXPECT_EQ(PierwszyWolnyNumer(), "");
    EXPECT_EQ(ZapiszEksport(d), "");
}

TEST_F(Definicje, AllThousandTakenWritesNothing)
{
    for (int n = 0; n <= 999; ++n)
        writeFile(eksporty((n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n) + ".EXP"), "");
    EXPECT_EQ(PierwszyWolnyNumer(), "");
    EXPECT_EQ(ZapiszEksport(exportfile::ExportDefinition{}), "");
    // Counting the folder shows that the failed save added no file.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(eksporty()))
        ++files;
    EXPECT_EQ(files, 1000u);
}

TEST_F(Definicje, ANumberTakenMeanwhileMovesTheFileOnAndNothingIsOverwritten)
{
    definicja("000.EXP", "A");
    // Another program takes 001 while the new definition is being written.
    platform::setWriteHook([this](int fd, const void* buf, size_t n) -> ssize_t {
        if (!fs::exists(eksporty("001.EXP")))
            writeFile(eksporty("001.EXP"), "inny program");
        return ::write(fd, buf, n);
    });
    exportfile::ExportDefinition d;
    d.name = "Nowy";
    const QString numer = ZapiszEksport(d);
    platform::setWriteHook(nullptr);
    EXPECT_EQ(numer, "002");
    EXPECT_EQ(readFile(eksporty("001.EXP")), "inny program");
    EXPECT_EQ(readFile(eksporty("002.EXP")), exportfile::encodeDefinition(d));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(eksporty()))
        ++files;
    EXPECT_EQ(files, 3u);  // no temporary file left
}

TEST_F(Definicje, ANewDefinitionClearsStaleTemporariesOfNewDefinitionsOnly)
{
    definicja("000.EXP", "A");
    const time_t now = time(nullptr);
    // Each case's file is dated `age` seconds back, or ahead when `age` is negative, before one
    // save runs. Of these files only the two-hour-old ones named like a new definition's
    // temporary, with an upper-case EXP, are expected to go.
    const struct {
        std::string name;
        time_t age;
        bool gone;
    } cases[] = {
        {"~zlv.001.EXP.aB3dE5.tmp~", 2 * 3600, true},
        {"~zlv.007.EXP.fG8hI9.tmp~", 2 * 3600, true},   // meant for a number taken meanwhile
        {"~zlv.001.EXP.jK1lM2.tmp~", 10 * 60, false},   // another program may be writing it
        {"~zlv.001.EXP.nO3pQ4.tmp~", -3600, false},
        {"~zlv.FORMAT.DAT.rS5tU6.tmp~", 2 * 3600, false},
        {"~zlv.001.exp.vW7xY8.tmp~", 2 * 3600, false},
        {"~zlvAb12Cd.tmp~", 2 * 3600, false},
        {".zapis-4242-1.tmp", 2 * 3600, false},
    };
    for (const auto& c : cases) {
        writeFile(eksporty(c.name), "pół");
        const struct timespec t[2] = {{now - c.age, 0}, {now - c.age, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, eksporty(c.name).c_str(), t, 0), 0);
    }
    std::string tymczasowy;
    // The hook reads through /proc/self/fd the name behind the descriptor being written, which is
    // the temporary's name.
    platform::setWriteHook([&](int fd, const void* buf, size_t n) -> ssize_t {
        std::error_code ec;
        tymczasowy = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).filename().string();
        return ::write(fd, buf, n);
    });
    exportfile::ExportDefinition d;
    d.name = "Nowy";
    const QString numer = ZapiszEksport(d);
    platform::setWriteHook(nullptr);
    EXPECT_EQ(numer, "001");
    EXPECT_EQ(readFile(eksporty("001.EXP")), exportfile::encodeDefinition(d));
    // Written under the name every save's temporary has, after its target.
    EXPECT_EQ(tymczasowy.rfind("~zlv.001.EXP.", 0), 0u) << tymczasowy;
    EXPECT_TRUE(platform::isRewriteTempName(tymczasowy));
    // Once the save is done, the temporary no longer exists.
    EXPECT_FALSE(fs::exists(eksporty(tymczasowy)));
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(eksporty(c.name)), !c.gone) << c.name;
}

TEST_F(Definicje, ReadingAHeldOrShortDefinition)
{
    exportfile::ExportDefinition d;
    d.name = "poprzedni";
    writeFile(eksporty("003.EXP"), std::string(3075, ' '));
    // A file of blanks this long counts as short: reading fails and leaves d as it was. A missing
    // 004.EXP fails the same way, and neither shows a box.
    EXPECT_FALSE(CzytajEksport("003.EXP", d));
    EXPECT_EQ(d.name, "poprzedni");
    EXPECT_FALSE(CzytajEksport("004.EXP", d));
    EXPECT_TRUE(seams.boxes.empty());

    definicja("005.EXP", "Kadry");
    {
        // While 005.EXP is held, the read waits five times, 5000 in all on the fake clock, with a
        // pump each time, then shows one critical box.
        InnyProgram inny(eksporty("005.EXP"));
        seams.answer(seams::Answer::Ok);
        EXPECT_FALSE(CzytajEksport("005.EXP", d));
    }
    EXPECT_EQ(clock.sleeps, 5u);
    EXPECT_EQ(clock.slept, 5000u);
    EXPECT_EQ(seams.pumps, 5);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text,
              "Dane eksporu są zablokowane przez inny program.\rPoczekaj chwilę i powtórz operację.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    // Once the holder is gone, the same file reads, and its blank-padded name trims to Kadry.
    EXPECT_TRUE(CzytajEksport("005.EXP", d));
    EXPECT_EQ(textcode::trimSpaces(d.name), "Kadry");
}

TEST_F(Definicje, TheListShowsNamesFormatsAndTagsAndAnUnreadableFileByItsName)
{
    frmRoot okno;
    format("RCP");
    definicja("000.EXP", "  Kadry", "rcp  ");
    definicja("001.EXP", "Brama", "Usunięty");
    writeFile(eksporty("002.EXP"), "krótki");
    writeFile(eksporty("notatka.txt"), "x");
    ListaEksportow();
    okno.ustawSortowanie(true);

    QStringList rows;
    for (int r = 1; r <= listy::LiczbaWierszy(kListaEksportow); ++r)
        rows << listy::CzytajZListy(1, r, kListaEksportow) + "|" + listy::CzytajZListy(2, r, kListaEksportow) +
                    "|" + QString::fromStdString(listy::PlikWiersza(listy::WierszListy(r, kListaEksportow)));
    // Rows sort by the first column. The name and the format show trimmed, with the case kept.
    // Usunięty is not in the table, so its format column stays empty. The short 002.EXP is shown
    // by its file name, and notatka.txt is not listed.
    EXPECT_EQ(rows, QStringList({"002.EXP||002.EXP", "Brama||001.EXP", "Kadry|rcp|000.EXP"}));
}

} // namespace
