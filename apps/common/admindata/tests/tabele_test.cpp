/*
 * Checks the filling of two tables: employees by card, and readers by number. WczytajPracownikow
 * takes each card number from an employee file's extension (0..999) and its fields from the first
 * file by name. WczytajCzytniki takes reader numbers (0..250) from folder names, plus a name and
 * an RCP flag from files inside each folder. Pasek is a fake progress bar that records each
 * position the loaders set.
 */
#include "admindata/tabele.h"
#include "pomoc.h"

using namespace admindata;
using namespace admindata_test;

namespace {

// wartosc returns the last position set, so a loader can advance from wherever the bar stands.
// historia keeps every step.
class Pasek : public PasekWczytywania {
public:
    int wartosc() const override { return pozycja; }
    void ustaw(int p) override
    {
        pozycja = p;
        historia.push_back(p);
    }
    int pozycja = 0;
    std::vector<int> historia;
};

class TabelaPracownikow : public DaneTest {
protected:
    EmployeeTable tabela;
    Pasek pasek;
};

TEST_F(TabelaPracownikow, CardsComeFromTheExtensionAndFieldsFromTheFirstFileByName)
{
    zapiszPracownika("AAAA.007", pracownik("Żółkiewski", "Stanisław", {{100, 7}}, "Plan A", "Biuro"));
    zapiszPracownika("BBBB.012", pracownik("Kowalski", "Jan", {{100, 12}}));  // no plan, no group
    zapiszPracownika("ZZZZ.007", pracownik("Zawada", "Adam", {{100, 7}}, "Plan Z", "Hala"));
    writeFile(dane("PERSONEL/CCCC.TXT"), "x");
    // A flag left over from before must be reset by the load.
    tabela[3].present = true;  // left from before: cleared

    // The folder was read, so the result is -1. A missing folder gives 0, as a later case shows.
    EXPECT_EQ(WczytajPracownikow(k, tabela, &pasek), -1);
    // Only cards 7 and 12 are present: CCCC.TXT has no card extension, and AAAA.007 comes before
    // ZZZZ.007 for card 7.
    for (int c = 0; c <= 999; ++c)
        EXPECT_EQ(tabela[c].present, c == 7 || c == 12) << c;
    EXPECT_EQ(tabela[7].nazwisko, "Żółkiewski");
    EXPECT_EQ(tabela[7].imie, "Stanisław");
    EXPECT_EQ(tabela[7].plan, "Plan A");
    EXPECT_EQ(tabela[7].grupa, "Biuro");
    EXPECT_EQ(tabela[12].nazwisko, "Kowalski");
    EXPECT_EQ(tabela[12].plan, "");
    EXPECT_EQ(tabela[12].grupa, "");
    // Four files: 12.5 per card read, from 0.
    EXPECT_EQ(pasek.historia, (std::vector<int>{0, 12, 25}));
    EXPECT_EQ(seams.pumps, 99);
    EXPECT_TRUE(bledy.empty());

    QString imie, nazwisko, plan, grupa;
    // A found card returns -1 and fills the strings. For card 8, with no file, the result is 0 and
    // the strings keep their earlier values.
    EXPECT_EQ(CzytajPlikPracownika(k, 7, imie, nazwisko, plan, grupa), -1);
    EXPECT_EQ(nazwisko, "Żółkiewski");
    EXPECT_EQ(grupa, "Biuro");
    EXPECT_EQ(CzytajPlikPracownika(k, 8, imie, nazwisko, plan, grupa), 0);
    EXPECT_EQ(nazwisko, "Żółkiewski");
}

// A listed name is read as it stands on disk: a backslash in it is no
// folder separator.
TEST_F(TabelaPracownikow, AFileIsReadUnderItsOwnNameEvenWithABackslash)
{
    writeFile(dane("PERSONEL/K\\OWALSKI.007"), zapiszPlikPracownika(pracownik("Kowalski", "Jan", {{100, 7}})));
    // A decoy file under a real subfolder K would give "Obcy" if the backslash were treated as a
    // separator.
    fs::create_directories(dane("PERSONEL/K"));
    writeFile(dane("PERSONEL/K/OWALSKI.007"), zapiszPlikPracownika(pracownik("Obcy", "Ktoś", {{100, 7}})));

    EXPECT_EQ(WczytajPracownikow(k, tabela, &pasek), -1);
    EXPECT_TRUE(tabela[7].present);
    EXPECT_EQ(tabela[7].nazwisko, "Kowalski");
    QString imie, nazwisko, plan, grupa;
    EXPECT_EQ(CzytajPlikPracownika(k, 7, imie, nazwisko, plan, grupa), -1);
    EXPECT_EQ(nazwisko, "Kowalski");
}

TEST_F(TabelaPracownikow, NoFolderNoFilesAndAnUnreadableFile)
{
    fs::remove_all(dane("PERSONEL"));
    EXPECT_EQ(WczytajPracownikow(k, tabela, &pasek), 0);

    // The folder is found in lower case; it is empty, so the result is -1 with no cards present.
    fs::create_directories(dane("personel"));
    EXPECT_EQ(WczytajPracownikow(k, tabela, &pasek), -1);
    EXPECT_FALSE(tabela[7].present);

    writeFile(dane("personel/AAAA.007"), zapiszPlikPracownika(pracownik("Nowak", "Ewa", {{100, 7}})));
    tabela[7].nazwisko = "stare";
    // While the file is held, card 7 is marked present but its old name stays. One error, 70, is
    // recorded with an empty file name and shown.
    InnyProgram inny(dane("personel/AAAA.007"));
    EXPECT_EQ(WczytajPracownikow(k, tabela, &pasek), -1);
    EXPECT_TRUE(tabela[7].present);
    EXPECT_EQ(tabela[7].nazwisko, "stare");
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_EQ(bledy[0].number, 70);
    EXPECT_EQ(bledy[0].fileName, "");
    EXPECT_TRUE(bledy[0].show);
}

class TabelaCzytnikow : public DaneTest {
protected:
    fs::path czytniki(const std::string& rel = {}) const { return dane("CZYTNIKI") / rel; }
    // Creates a reader folder, optionally with NAZWA.DAT (code page text ending in CRLF) and
    // RCP.FLG.
    void katalog(const std::string& name, const std::string& nazwa = {}, bool rcp = false)
    {
        fs::create_directories(czytniki(name));
        if (!nazwa.empty())
            writeFile(czytniki(name) / "NAZWA.DAT", cp(nazwa) + "\r\n");
        if (rcp)
            writeFile(czytniki(name) / "RCP.FLG", "Czytnik RCP\r\n");
    }
    ReaderTable tabela;
    Pasek pasek;
};

TEST_F(TabelaCzytnikow, ReadersGoToTheirNumbersAndOtherLengthsArePassedOver)
{
    katalog("Czytnik.001", "Brama", true);
    katalog("Czytnik.003", "Hala");
    katalog("Czytnik.010");
    katalog("Czytnik.1");     // 9 characters, listed before czytnik.020
    katalog("czytnik.020", "Magazyn", true);
    writeFile(czytniki("Inny.txt"), "x");
    tabela[5].present = true;  // left from before: cleared

    pasek.pozycja = 50;
    WczytajCzytniki(k, tabela, &pasek);
    for (int n = 0; n <= 250; ++n)
        EXPECT_EQ(tabela[n].present, n == 1 || n == 3 || n == 10 || n == 20) << n;
    // The number is padded to 3 characters and the name to 30. rcp reads "Tak" when RCP.FLG
    // exists, otherwise "Nie".
    EXPECT_EQ(tabela[1].numer, "1  ");
    EXPECT_EQ(tabela[1].nazwa, QString("Brama").leftJustified(30));
    EXPECT_EQ(tabela[1].rcp, "Tak");
    EXPECT_EQ(tabela[3].rcp, "Nie");
    EXPECT_EQ(tabela[10].numer, "10 ");
    EXPECT_EQ(tabela[10].nazwa, QString(30, ' '));
    EXPECT_EQ(tabela[20].nazwa, QString("Magazyn").leftJustified(30));
    EXPECT_EQ(tabela[20].rcp, "Tak");
    EXPECT_TRUE(tabela[5].numer.isEmpty());
    // Six entries in the folder: 50 / 7 per "czytnik.*" entry looked at, from 50.
    EXPECT_EQ(pasek.historia, (std::vector<int>{57, 64, 71, 78, 85}));
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(TabelaCzytnikow, MalformedNumbersAskAndNoKeepsTheFolder)
{
    katalog("Czytnik.300");
    katalog("Czytnik.0a1");
    katalog("Czytnik.002", "Dobry");
    // The answers are used in box order: No keeps Czytnik.0a1 and Yes removes Czytnik.300. A
    // number above 250 is treated like one that has letters in it.
    seams.answer(seams::Answer::No);
    seams.answer(seams::Answer::Yes);
    // No progress bar is given; the load runs without one.
    WczytajCzytniki(k, tabela, nullptr);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, "Wykryto nieprawidłową nazwę katalogu: Czytnik.0a1\rCzy usunąć katalog?");
    EXPECT_EQ(seams.boxes[1].text, "Wykryto nieprawidłową nazwę katalogu: Czytnik.300\rCzy usunąć katalog?");
    EXPECT_TRUE(fs::exists(czytniki("Czytnik.0a1")));
    EXPECT_FALSE(fs::exists(czytniki("Czytnik.300")));
    EXPECT_TRUE(tabela[2].present);
}

TEST_F(TabelaCzytnikow, NoMoreThanTwoHundredFiftyEntriesAreLookedAt)
{
    // 249 fillers plus two folders make 251 entries. czytnik.006 comes past the 250 looked at, so
    // card 6 stays absent.
    for (int i = 0; i < 249; ++i)
        writeFile(czytniki("Czytnik.x" + std::to_string(1000 + i)), "");
    katalog("czytnik.005", "Pi\u0105ty");
    katalog("czytnik.006", "Sz\u00f3sty");
    WczytajCzytniki(k, tabela, nullptr);
    EXPECT_TRUE(tabela[5].present);
    EXPECT_FALSE(tabela[6].present);
    EXPECT_EQ(seams.pumps, 25);
}

} // namespace
