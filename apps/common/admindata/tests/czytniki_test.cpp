/*
 * Tests the reader store in DANE/CZYTNIKI: listing reader folders with their names and RCP marks,
 * the questions about badly named folders, and adding, renumbering and deleting readers. They also
 * cover the RCP flag, the digit key filter and the search for repeated card numbers in PERSONEL.
 * Each test builds folders with the fixture's katalog helper and queues box answers on seams
 * before the call. It then checks the files on disk together with the recorded boxes and the
 * file-error table bledy.
 */
#include "admindata/czytniki.h"
#include "pomoc.h"

using namespace admindata;
using namespace admindata_test;

namespace {

class Czytniki : public DaneTest {
protected:
    fs::path czytniki(const std::string& rel = {}) const { return dane("CZYTNIKI") / rel; }
    // Writes NAZWA.DAT only for a non-empty name, as cp bytes ended by CRLF, and RCP.FLG with its
    // fixed text only when asked.
    void katalog(const std::string& name, const std::string& nazwa = {}, bool rcp = false)
    {
        fs::create_directories(czytniki(name));
        if (!nazwa.empty())
            writeFile(czytniki(name) / "NAZWA.DAT", cp(nazwa) + "\r\n");
        if (rcp)
            writeFile(czytniki(name) / "RCP.FLG", "Czytnik RCP\r\n");
    }
    std::vector<ReaderEntry> lista;
};

TEST_F(Czytniki, ListsFoldersUnderAnyLetterCaseWithNameAndRcpMark)
{
    // Kept so the test can check that listing leaves the current folder unchanged.
    const fs::path przed = fs::current_path();
    katalog("Czytnik.001", "Brama", true);
    katalog("CZYTNIK.250", "Hala");
    // Card 17 gets a lowercase flag and no name file, and card 250's name moves to a lowercase
    // nazwa.dat, so both spellings must be found.
    fs::create_directories(czytniki("czytnik.017"));  // no name file
    writeFile(czytniki("czytnik.017") / "rcp.flg", "Czytnik RCP\r\n");
    writeFile(czytniki("CZYTNIK.250") / "nazwa.dat", "Magazyn\r\n");
    fs::remove(czytniki("CZYTNIK.250") / "NAZWA.DAT");

    // Three readers are counted while the list holds four: entry 0 is a leading row with an empty
    // number.
    ASSERT_EQ(WczytajListeCzytnikow(k, lista), 3);
    ASSERT_EQ(lista.size(), 4u);
    EXPECT_TRUE(lista[0].numer.isEmpty());
    // Directory order is by name bytes.
    EXPECT_EQ(lista[1].numer, "250");
    EXPECT_EQ(lista[1].nazwa, QString("Magazyn").leftJustified(30));
    EXPECT_EQ(lista[1].rcp, "Nie");
    // Numbers are padded to three characters and names to thirty.
    EXPECT_EQ(lista[2].numer, "1  ");
    EXPECT_EQ(lista[2].nazwa, QString("Brama").leftJustified(30));
    EXPECT_EQ(lista[2].rcp, "Tak");
    EXPECT_EQ(lista[3].numer, "17 ");
    // A reader without a name file gets thirty spaces.
    EXPECT_EQ(lista[3].nazwa, QString(30, ' '));
    EXPECT_EQ(lista[3].rcp, "Tak");
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(fs::current_path(), przed);
}

TEST_F(Czytniki, NameIsTheFirstItemCutToThirtyCharacters)
{
    // The name stops at the first comma, forty x's are cut to thirty, and a quoted item loses its
    // leading spaces and quotes but keeps its inner comma.
    katalog("Czytnik.002", "Wejście, główne");
    katalog("Czytnik.003", std::string(40, 'x'));
    katalog("Czytnik.004", "  \"Biuro, parter\" reszta");
    ASSERT_EQ(WczytajListeCzytnikow(k, lista), 3);
    EXPECT_EQ(lista[1].nazwa, QString("Wejście").leftJustified(30));
    EXPECT_EQ(lista[2].nazwa, QString(30, 'x'));
    EXPECT_EQ(lista[3].nazwa, QString("Biuro, parter").leftJustified(30));
}

TEST_F(Czytniki, MalformedNamesAskToDeleteOnlyElevenCharacterOnesAreExamined)
{
    // Four eleven-character names whose last three are not a number in 1..250: zero, 251, a letter
    // and a colon.
    for (const char* name : {"Czytnik.000", "Czytnik.251", "Czytnik.0A1", "Czytnik.0:1"})
        katalog(name);
    // Nine- and twelve-character names are passed over silently and stay.
    katalog("Czytnik.7");
    katalog("Czytnik.0007");
    katalog("Czytnik.005", "Dobry");
    // One Yes for each expected question.
    for (int i = 0; i < 4; ++i)
        seams.answer(seams::Answer::Yes);

    ASSERT_EQ(WczytajListeCzytnikow(k, lista), 1);
    EXPECT_EQ(lista[1].numer, "5  ");
    ASSERT_EQ(seams.boxes.size(), 4u);
    QStringList asked;
    for (const auto& b : seams.boxes) {
        EXPECT_EQ(b.title, "Administrator");
        EXPECT_EQ(b.buttons, seams::Buttons::YesNo);
        EXPECT_EQ(b.icon, seams::Icon::Exclamation);
        asked << b.text;
    }
    // Questions follow byte order: "000" first, then ':' (0x3A) before 'A' (0x41), then "251"; the
    // lines are joined with \r.
    EXPECT_EQ(asked, QStringList({"Wykryto nieprawidłową nazwę katalogu: Czytnik.000\rCzy usunąć katalog?",
                                  "Wykryto nieprawidłową nazwę katalogu: Czytnik.0:1\rCzy usunąć katalog?",
                                  "Wykryto nieprawidłową nazwę katalogu: Czytnik.0A1\rCzy usunąć katalog?",
                                  "Wykryto nieprawidłową nazwę katalogu: Czytnik.251\rCzy usunąć katalog?"}));
    // Yes removes each empty malformed folder.
    for (const char* gone : {"Czytnik.000", "Czytnik.251", "Czytnik.0A1", "Czytnik.0:1"})
        EXPECT_FALSE(fs::exists(czytniki(gone))) << gone;
    EXPECT_TRUE(fs::exists(czytniki("Czytnik.7")));
    EXPECT_TRUE(fs::exists(czytniki("Czytnik.0007")));
}

TEST_F(Czytniki, MalformedFolderWithFilesStaysAndNoKeepsItSilently)
{
    // With Yes, removal of a folder that still holds a file fails and goes to bledy as error 75
    // with the folder name; a No keeps its folder with no error.
    katalog("Czytnik.0A1", "Coś");  // holds a file: removal fails
    katalog("Czytnik.251");         // answered No
    seams.answer(seams::Answer::Yes);
    seams.answer(seams::Answer::No);
    EXPECT_EQ(WczytajListeCzytnikow(k, lista), 0);
    EXPECT_EQ(seams.boxes.size(), 2u);
    EXPECT_TRUE(fs::exists(czytniki("Czytnik.0A1") / "NAZWA.DAT"));
    EXPECT_TRUE(fs::exists(czytniki("Czytnik.251")));
    ASSERT_EQ(bledy.size(), 1u);  // the failed removal went to the file-error table
    EXPECT_EQ(bledy[0].number, 75);
    EXPECT_EQ(bledy[0].fileName, "Czytnik.0A1");
}

TEST_F(Czytniki, AddCreatesFolderNameAndFlagThenRefusesTheSameNumber)
{
    // An empty name writes only CRLF, and false writes no flag.
    ASSERT_TRUE(DodajCzytnik(k, 12, "Portiernia, wejście", true));
    EXPECT_EQ(readFile(czytniki("Czytnik.012") / "NAZWA.DAT"), cp("Portiernia, wejście") + "\r\n");
    EXPECT_EQ(readFile(czytniki("Czytnik.012") / "RCP.FLG"), "Czytnik RCP\r\n");
    ASSERT_TRUE(DodajCzytnik(k, 13, "", false));
    EXPECT_EQ(readFile(czytniki("Czytnik.013") / "NAZWA.DAT"), "\r\n");
    EXPECT_FALSE(fs::exists(czytniki("Czytnik.013") / "RCP.FLG"));
    EXPECT_TRUE(seams.boxes.empty());

    // After renaming to upper case the number is still found, so the existence check ignores
    // letter case: the add is refused with a box, and neither the old files nor a new lowercase
    // folder change.
    fs::rename(czytniki("Czytnik.012"), czytniki("CZYTNIK.012"));
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(DodajCzytnik(k, 12, "Inna", false));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Czytnik o numerze 12 już istnieje.");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Exclamation);
    EXPECT_EQ(readFile(czytniki("CZYTNIK.012") / "NAZWA.DAT"), cp("Portiernia, wejście") + "\r\n");
    EXPECT_FALSE(fs::exists(czytniki("Czytnik.012")));
}

TEST_F(Czytniki, AddIntoMissingStoreReportsTheFileError)
{
    fs::remove_all(czytniki());
    // Adding into a missing store fails and files error 76.
    EXPECT_FALSE(DodajCzytnik(k, 3, "X", true));
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_EQ(bledy[0].number, 76);
}

TEST_F(Czytniki, RenumberKeepsNameAndRefusesAnExistingNumber)
{
    katalog("Czytnik.012", "Stara", true);
    katalog("czytnik.020", "Zajęty");
    // An empty new name keeps the old name, and the flag moves with the folder.
    EXPECT_TRUE(ZmienCzytnik(k, 12, 13, ""));
    EXPECT_FALSE(fs::exists(czytniki("Czytnik.012")));
    EXPECT_EQ(readFile(czytniki("Czytnik.013") / "NAZWA.DAT"), "Stara\r\n");
    EXPECT_TRUE(fs::exists(czytniki("Czytnik.013") / "RCP.FLG"));

    // Onto an existing number: nothing changes, no message, reported as refused.
    EXPECT_FALSE(ZmienCzytnik(k, 13, 20, "Nowa"));
    EXPECT_EQ(readFile(czytniki("Czytnik.013") / "NAZWA.DAT"), "Stara\r\n");
    EXPECT_EQ(readFile(czytniki("czytnik.020") / "NAZWA.DAT"), cp("Zajęty") + "\r\n");

    // Same number: only the name, into the existing name file's spelling.
    fs::rename(czytniki("Czytnik.013") / "NAZWA.DAT", czytniki("Czytnik.013") / "nazwa.dat");
    EXPECT_TRUE(ZmienCzytnik(k, 13, 13, "Nowa"));
    EXPECT_EQ(readFile(czytniki("Czytnik.013") / "nazwa.dat"), "Nowa\r\n");
    EXPECT_FALSE(fs::exists(czytniki("Czytnik.013") / "NAZWA.DAT"));

    // Renumbering carries the lowercase name file over, and the new name goes into it.
    EXPECT_TRUE(ZmienCzytnik(k, 13, 14, "Hala"));
    EXPECT_EQ(readFile(czytniki("Czytnik.014") / "nazwa.dat"), "Hala\r\n");
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(bledy.empty());
}

TEST_F(Czytniki, RenumberOfAMissingReaderIsAFileError)
{
    // A missing source gives one file error and creates no target folder.
    EXPECT_FALSE(ZmienCzytnik(k, 40, 41, "X"));
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_FALSE(fs::exists(czytniki("Czytnik.041")));
}

TEST_F(Czytniki, DeleteRemovesFolderWithFilesAndSaysWhetherItIsGone)
{
    // A folder with files is removed and reported true; a second call finds nothing and returns
    // false.
    katalog("CZYTNIK.007", "Brama", true);
    writeFile(czytniki("CZYTNIK.007") / "UPRAW.DAT", "x");
    EXPECT_TRUE(UsunKatalogCzytnika(k, 7));
    EXPECT_FALSE(fs::exists(czytniki("CZYTNIK.007")));
    EXPECT_FALSE(UsunKatalogCzytnika(k, 7));  // nothing there

    // A folder holding a subfolder stays and is reported false, with no box or error.
    katalog("Czytnik.008", "Z podkatalogiem");
    fs::create_directories(czytniki("Czytnik.008") / "sub");
    EXPECT_FALSE(UsunKatalogCzytnika(k, 8));
    EXPECT_TRUE(fs::exists(czytniki("Czytnik.008") / "sub"));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(bledy.empty());
}

TEST_F(Czytniki, RcpFlagIsSetAndClearedOnlyInTheReadersFolder)
{
    katalog("czytnik.009", "A");
    UstawFlageRCP(k, 9, true);
    EXPECT_EQ(readFile(czytniki("czytnik.009") / "RCP.FLG"), "Czytnik RCP\r\n");
    UstawFlageRCP(k, 9, false);
    EXPECT_FALSE(fs::exists(czytniki("czytnik.009") / "RCP.FLG"));
    // Clearing an absent flag is silent.
    UstawFlageRCP(k, 9, false);  // already clear: no box, no error
    EXPECT_TRUE(bledy.empty());

    // No folder: no flag file anywhere.
    const auto before = fs::current_path();
    // Without the reader's folder no flag is written, neither in the current folder nor in the
    // store root.
    UstawFlageRCP(k, 10, true);
    EXPECT_FALSE(fs::exists(before / "RCP.FLG"));
    EXPECT_FALSE(fs::exists(czytniki("RCP.FLG")));
    EXPECT_TRUE(JestKatalogCzytnika(k, 9));
    EXPECT_FALSE(JestKatalogCzytnika(k, 10));
}

// Digits and the carriage return, backspace and tab codes pass unchanged; anything else, even '/'
// and ':' next to the digits, becomes 0.
TEST(FiltrujCyfry, LetsDigitsAndThreeControlKeysThrough)
{
    for (int16_t key : {int16_t('5'), int16_t('0'), int16_t('9'), int16_t(13), int16_t(8), int16_t(9)}) {
        int16_t k = key;
        FiltrujCyfry(k);
        EXPECT_EQ(k, key);
    }
    for (int16_t key : {int16_t('a'), int16_t('-'), int16_t(' '), int16_t('/'), int16_t(':'), int16_t(27)}) {
        int16_t k = key;
        FiltrujCyfry(k);
        EXPECT_EQ(k, 0) << key;
    }
}

TEST_F(Czytniki, RepeatedCardNumbersComeFromFileExtensions)
{
    // Only card 7 has two files. An extension that is not three digits, no extension, "ZZZ.1000",
    // "Q.009.x" and the folder KAT.009 all give no repeat, and XYZ.008 stands alone.
    for (const char* name : {"ABC.007", "ABD.007", "XYZ.008", "AAA.TMP", "AAB", "ZZZ.1000", "Q.009.x"})
        writeFile(dane("PERSONEL") / name, "x");
    fs::create_directories(dane("PERSONEL") / "KAT.009");
    std::array<bool, 999> table{};
    table[500] = true;  // stale flags are cleared
    ZnajdzPowtorzoneNumery(k, table);
    for (int c = 1; c <= 999; ++c)
        EXPECT_EQ(table[c - 1], c == 7) << c;
    // The search must pump events at least seven times.
    EXPECT_GE(seams.pumps, 7);
}

} // namespace
