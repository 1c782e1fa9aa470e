/*
 * Tests of assorted helpers and main-window actions: building a file stem from a name, testing and
 * deleting files by wildcard, default column names and list layouts, the data and temporary
 * directory check, the print button and the close event. The fixture is DuvuveduFixture unchanged.
 * Window tests write employee files with pracownik before uruchom starts the main window okno, and
 * message boxes and program ends are recorded in seams.
 */
#include "duvuvedu_fixture.h"
#include "pozostale.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;
using testing_support::writeFile;

class Pozostale : public DuvuveduFixture {};

TEST_F(Pozostale, FileStemOfATextKeepsItsLength)
{
    // Each non-ASCII letter and the space become '_' and the rest is upper-cased, one character
    // out per character in. "Łódź 2" has six characters, so the result has six.
    EXPECT_EQ(duvuvedu::NazwaPlikuZTekstu("Łódź 2"), "__D__2");
    EXPECT_EQ(duvuvedu::NazwaPlikuZTekstu("Zielińska"), "ZIELI_SKA");
    EXPECT_EQ(duvuvedu::NazwaPlikuZTekstu(""), "");
}

TEST_F(Pozostale, PlikIstniejeAndUsunPlikTakeWildcards)
{
    writeFile(prog / "TEMP" / "77.RPT", "x");
    writeFile(prog / "TEMP" / "77.spc", "x");
    // The lower-case "temp" still finds files in "TEMP", so matching ignores case.
    const QString base = progDir() + "/temp/77";
    EXPECT_TRUE(duvuvedu::PlikIstnieje(base + ".*"));
    // "?" needs exactly one more character after 77, so nothing matches.
    EXPECT_FALSE(duvuvedu::PlikIstnieje(base + "?.*"));
    EXPECT_TRUE(duvuvedu::UsunPlik(base + ".*", false));
    EXPECT_FALSE(duvuvedu::PlikIstnieje(base + ".*"));
    // Once nothing matches, a second wildcard delete reports false, and so does the exact name.
    EXPECT_FALSE(duvuvedu::UsunPlik(base + ".*", false));
    EXPECT_FALSE(duvuvedu::UsunPlik(base + ".RPT", false));
}

TEST_F(Pozostale, DefaultNamesAndLayoutsLeaveLaterPositions)
{
    // A value preset past position 9 shows that the defaults fill positions 1..9 only.
    g().UkladListyPracownikow[10] = 5;
    duvuvedu::UstawKolumnyDomyslne();
    EXPECT_EQ(g().NazwyKolumn[14], "OMPrzr.");
    EXPECT_EQ(g().NazwyKolumn[6], "O.zal");
    EXPECT_EQ(g().NazwyKolumn[25], "Edt.");
    EXPECT_EQ(g().NazwyKolumn[26], "PP.wy.");
    // Names after position 26 stay empty.
    EXPECT_EQ(g().NazwyKolumn[27], "");
    const std::array<uint8_t, 10> obecnosc = {0, 1, 2, 3, 5, 8, 9, 10, 12, 16};
    for (int p = 1; p <= 9; ++p)
        EXPECT_EQ(g().UkladListyObecnosci[p], obecnosc[p]);
    EXPECT_EQ(g().UkladListyPracownikow[1], 19);
    EXPECT_EQ(g().UkladListyPracownikow[9], 22);
    EXPECT_EQ(g().UkladListyPracownikow[10], 5);
}

TEST_F(Pozostale, TheTemporaryDirectoryCheckedIsTheOneInUse)
{
    g().SciezkaDanych = progDir();
    g().PrefiksTemp = progDir() + "/";
    g().KatalogTemp = "Temp/";
    fs::create_directories(prog / "temp");  // the same folder, spelt otherwise: no second one
    ASSERT_TRUE(duvuvedu::SprawdzKatalogiDanych(true));
    EXPECT_TRUE(seams.boxes.empty());
    // The check uses the existing "temp" instead of creating "Temp", and afterwards the working
    // directory is DANE.
    EXPECT_FALSE(fs::exists(prog / "Temp"));
    EXPECT_EQ(fs::current_path(), fs::canonical(prog / "DANE"));

    // A file in its place cannot be the folder: the message, and the end.
    fs::remove_all(prog / "temp");
    // A plain file named Temp blocks creating the folder. One box is shown and one program end is
    // requested.
    writeFile(prog / "Temp", "");
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(duvuvedu::SprawdzKatalogiDanych(true));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Nieudana próba utworzenia katalogu plików tymczasowych");
    EXPECT_EQ(seams.ends.size(), 1u);
}

TEST_F(Pozostale, PrintMarksTheSelectedEmployeesThenPrintsTheList)
{
    pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}));
    pracownik("ADAMSKI.003", plikPracownika("Adamski", "Zenon", {{100, 3}}));
    ASSERT_TRUE(uruchom());
    std::vector<bool> drukowano;
    okno->DrukujListe = [&](bool obecnosci) { drukowano.push_back(obecnosci); };
    // An entry preset to -1 survives a print while the period is unchanged. It is reset to 0 once
    // OkresZmieniony is set.
    g().Raportowani[6] = -1;
    okno->zaznacz(1, true);
    okno->zaznacz(2, false);
    okno->cmdDrukuj_Click();
    // One print of the employee list; false means not the attendance list.
    EXPECT_EQ(drukowano, std::vector<bool>({false}));
    EXPECT_EQ(g().Raportowani[2], -1);
    EXPECT_EQ(g().Raportowani[6], -1);
    g().OkresZmieniony = true;
    okno->cmdDrukuj_Click();
    EXPECT_EQ(g().Raportowani[6], 0);
}

TEST_F(Pozostale, ClosingWritesTheSettingsUnlessTheWindowIsDisabled)
{
    pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}));
    ASSERT_TRUE(uruchom());
    // While the window is disabled, the close event is refused and no settings file is written.
    okno->setEnabled(false);
    QCloseEvent refused;
    QApplication::sendEvent(okno.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_FALSE(fs::exists(prog / "DUVUVEDU.INI"));
    okno->setEnabled(true);
    QCloseEvent accepted;
    // An accepted close writes DUVUVEDU.INI and asks for an end with code 0, without a box.
    QApplication::sendEvent(okno.get(), &accepted);
    EXPECT_TRUE(fs::exists(prog / "DUVUVEDU.INI"));
    EXPECT_EQ(seams.ends, std::vector<int>({0}));
    EXPECT_TRUE(seams.boxes.empty());
}

} // namespace
} // namespace duvuvedu_test
