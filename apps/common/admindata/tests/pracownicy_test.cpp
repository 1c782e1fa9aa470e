/*
 * Tests the loaders of employee files. WczytajPracownikow fills window lists, progress and tables
 * through the Wczytanie fakes. ZbudujListeKart builds the card table with its duplicate and damage
 * handling. CzytajNazwiskoKarty finds the names for a card. Wczytywanie inherits both DaneTest and
 * Wczytanie, so each test reaches the tree, the scripted seams, the fakes and the tables directly.
 * Scenarios cover sound and damaged files, the group window, empty and missing folders, a file
 * held by another program, interruption, and file names whose bytes look like paths.
 */
#include "admindata/pracownicy.h"
#include "listy.h"
#include "pomoc.h"

using namespace admindata;
using namespace admindata_test;

namespace {

class Wczytywanie : public DaneTest, protected Wczytanie {
protected:
    bool wczytaj(uint8_t selector)
    {
        // The callback counts its calls in zwolnienia. A missing folder must call it once before
        // the program ends.
        return WczytajPracownikow(k, selector, listy, postep, tabele, [this] { ++zwolnienia; });
    }

    int zwolnienia = 0;
};

TEST_F(Wczytywanie, SoundAndDamagedFilesGoToTheirLists)
{
    const fs::path przed = fs::current_path();
    // List columns show "Adam", "Ewa" and "Biuro" trimmed, while the group table keeps " Biuro "
    // as written.
    zapiszPracownika("ADAM.001", pracownik("Adam ", " Ewa", {{5, 1}}, "****", " Biuro "));
    zapiszPracownika("nowak.002", pracownik("Nowak", "Jan", {{5, 2}}, "NOCNA"));
    // The lowercase nocna.pln satisfies plan NOCNA, giving the sub-item tag "NOCNA". The "****"
    // plan gives "*Brak planu*".
    writeFile(dane("PLANY") / "nocna.pln", "x");
    // Damaged: card differs from the extension; plan file exists, group kept.
    zapiszPracownika("KOWAL.006", pracownik("Kowal", "Ola", {{5, 5}}, "NOCNA", "Hala"));
    // Damaged: card 1000, no plan ("****" is no plan file).
    zapiszPracownika("KOWAL.007", pracownik("Kowal", "Piotr", {{5, 1000}}));
    // Two files claim card 5: both damaged and marked repeated.
    zapiszPracownika("ABC.005", pracownik("Abc", "A", {{1, 5}}, "N*", "G"));
    zapiszPracownika("ABD.005", pracownik("Abd", "B", {{1, 5}}, "../PLANY/NOCNA", "G"));
    writeFile(dane("PLANY") / "NX.PLN", "x");
    // Damaged with a surname and a plan of characters the list cannot show.
    zapiszPracownika("ZLY.009", pracownik("Zly\x7f", "Ok", {{1, 8}}, "P\x7f", "Grupa"));

    // A stale row that must not survive the load.
    listy.listy[1] = {Wiersz{}};  // stale rows go
    ASSERT_TRUE(wczytaj(1));

    // Sound rows hold extension, surname, first name and group, then two empty cells.
    EXPECT_EQ(listy.teksty(1), QStringList({"001|Adam|Ewa|Biuro||", "002|Nowak|Jan|||"}));
    ASSERT_EQ(listy.listy[1].size(), 2u);
    EXPECT_EQ(listy.listy[1][0].nazwaPliku, "ADAM.001");
    EXPECT_EQ(listy.listy[1][0].znacznikPodpozycji, "*Brak planu*");
    EXPECT_EQ(listy.listy[1][1].nazwaPliku, "nowak.002");
    EXPECT_EQ(listy.listy[1][1].znacznikPodpozycji, "NOCNA");

    // Damaged rows hold file name, card, surname, first name, plan and group. Only KOWAL.006 shows
    // its plan; "N*" is not matched to NX.PLN and the path-like plan is not followed. Card 1000
    // and the 0x7f texts show blank.
    EXPECT_EQ(listy.teksty(4), QStringList({"ABC.005|5|Abc|A||G", "ABD.005|5|Abd|B||G",
                                            "KOWAL.006|5|Kowal|Ola|NOCNA|Hala", "KOWAL.007||Kowal|Piotr||",
                                            "ZLY.009|8||Ok||"}));
    QStringList tags;
    for (const Wiersz& w : listy.listy[4])
        tags << w.znacznik;
    // Tag "1" marks the two rows sharing card 5.
    EXPECT_EQ(tags, QStringList({"1", "1", "0", "0", "0"}));

    // Sized one past the sound rows: 2 rows give 3 entries.
    EXPECT_EQ(wybrani, std::vector<bool>(3, false));
    EXPECT_EQ(naprawiane, 1);
    EXPECT_EQ(listy.pokazanoUszkodzone, 1);
    EXPECT_TRUE(powtorzone[4]);
    EXPECT_EQ(postep.opis, "Trwa odczyt plików pracowników");
    EXPECT_FALSE(postep.widoczny);
    // Positions start at 0 and never go down.
    ASSERT_FALSE(postep.pozycje.empty());
    EXPECT_EQ(postep.pozycje.front(), 0);
    EXPECT_GE(postep.pozycje.back(), 99);  // the sum of single-precision steps
    EXPECT_LE(postep.pozycje.back(), 100);
    EXPECT_TRUE(std::is_sorted(postep.pozycje.begin(), postep.pozycje.end()));
    // The loader may change directory but must come back.
    EXPECT_EQ(fs::current_path(), przed);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Wczytywanie, GroupWindowGetsRowsInReverseAndTheGroupTable)
{
    zapiszPracownika("A.001", pracownik("A", "X", {{1, 1}}, "****", " Biuro "));
    zapiszPracownika("B.002", pracownik("B", "Y", {{1, 2}}));
    zapiszPracownika("C.003", pracownik("C", "Z", {{1, 3}}, "****", "Hala"));
    // Preset so the test can show that the group window leaves it alone.
    wybrani = {true};
    ASSERT_TRUE(wczytaj(6));
    // Files A, B and C arrive as rows C, B, A.
    EXPECT_EQ(listy.teksty(6), QStringList({"003|C|Z|Hala||", "002|B|Y|||", "001|A|X|Biuro||"}));
    // Indexed by card - 1, holding the raw group, or empty when the file has none.
    EXPECT_EQ(grupy[0], " Biuro ");
    EXPECT_EQ(grupy[1], "");
    EXPECT_EQ(grupy[2], "Hala");
    EXPECT_EQ(wybrani, std::vector<bool>({true}));  // not the group window's
    EXPECT_EQ(listy.pokazanoUszkodzone, 0);
    // The employee window's list and the damaged list are emptied whatever the selector.
    EXPECT_NE(std::find(listy.wyczyszczone.begin(), listy.wyczyszczone.end(), 1), listy.wyczyszczone.end());
    EXPECT_NE(std::find(listy.wyczyszczone.begin(), listy.wyczyszczone.end(), 4), listy.wyczyszczone.end());
}

TEST_F(Wczytywanie, EmptyFolderTouchesNothing)
{
    // A folder and a dot-file are no employee files, so nothing is cleared and no progress is
    // shown.
    fs::create_directories(dane("PERSONEL") / "SUB.001");
    writeFile(dane("PERSONEL") / ".ukryty.001", "x");
    listy.listy[1] = {Wiersz{}};
    EXPECT_TRUE(wczytaj(1));
    EXPECT_EQ(listy.listy[1].size(), 1u);
    EXPECT_TRUE(listy.wyczyszczone.empty());
    EXPECT_EQ(postep.pokazano, 0);
}

TEST_F(Wczytywanie, MissingFolderEndsTheProgram)
{
    fs::remove_all(dane("PERSONEL"));
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(wczytaj(1));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Nie odnazliono katalogu z danymi pracowników");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::None);
    EXPECT_EQ(zwolnienia, 1);
    // The program ends with code 1 after the message is answered.
    EXPECT_EQ(seams.ends, std::vector<int>({1}));
}

TEST_F(Wczytywanie, BusyFileIsTriedSixTimesThenReported)
{
    zapiszPracownika("A.001", pracownik("A", "X", {{1, 1}}));
    zapiszPracownika("B.002", pracownik("B", "Y", {{1, 2}}));
    // B.002 stays unreadable while inny lives. Six tries with five waits totalling 5000 ms means
    // 1000 ms per wait.
    InnyProgram inny(dane("PERSONEL") / "B.002");
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(wczytaj(1));
    EXPECT_EQ(clock.sleeps, 5u);
    EXPECT_EQ(clock.slept, 5000u);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text,
              "Dane pracowników są zablokowane przez inny program.\rPoczekaj chwilę i powtórz operację.");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
    EXPECT_EQ(listy.teksty(1), QStringList({"001|A|X|||"}));  // what was loaded so far
}

TEST_F(Wczytywanie, StopAfterTheCurrentFile)
{
    for (int c = 1; c <= 3; ++c)
        zapiszPracownika("A.00" + std::to_string(c), pracownik("A", "X", {{1, static_cast<uint16_t>(c)}}));
    // Raises the interrupt once a position above 0 has been reported, that is after the first
    // file, and the load still returns true.
    seams.onPump = [this](int) {
        if (!postep.pozycje.empty() && postep.pozycje.back() > 0)
            postep.przerwanie = true;
    };
    EXPECT_TRUE(wczytaj(1));
    EXPECT_TRUE(postep.przerwano());
    EXPECT_EQ(listy.teksty(1), QStringList({"001|A|X|||"}));
    // One row loaded gives 2 entries, one past the rows.
    EXPECT_EQ(wybrani.size(), 2u);
}

// A name on disk is one name whatever bytes it holds: a backslash is no
// separator, bytes that are no UTF-8 are kept, and a name that would lead
// out of the folder as a path is read as the file it names.
TEST_F(Wczytywanie, EveryOrdinaryFileIsReadUnderItsOwnName)
{
    const std::string ukosnik = "K\\OWALSKI.001";
    const std::string nieUtf8 = "\xd7\xca\xd5\xd9\xcc\xa9";
    // On this platform the backslashes are part of one file name. Read as a path, it would lead to
    // DANE/GRP/GRP.DAT, which holds card 9.
    const std::string podstep = "A\\..\\..\\GRP\\GRP.DAT";
    zapiszPracownika(ukosnik, pracownik("Kowalski", "Jan", {{1, 1}}));
    zapiszPracownika(nieUtf8, pracownik("Nowy", "Ed", {{1, 3}}));
    fs::create_directories(dane("PERSONEL") / "A");
    zapiszPracownika(podstep, pracownik("Podstęp", "Ola", {{1, 7}}));
    // What the last name leads to as a path reads as another employee.
    writeFile(dane("GRP") / "GRP.DAT", zapiszPlikPracownika(pracownik("Grupa", "G", {{1, 9}})));
    zapiszPracownika("B.002", pracownik("B", "Y", {{1, 2}}));
    // Dot-files are skipped, so only B.002 reaches the sound list.
    zapiszPracownika(".B.004", pracownik("B", "Y", {{1, 4}}));
    ASSERT_TRUE(wczytaj(1));

    EXPECT_EQ(listy.teksty(1), QStringList({"002|B|Y|||"}));
    std::vector<std::pair<std::string, std::string>> uszkodzone;
    for (const Wiersz& w : listy.listy[4])
        uszkodzone.emplace_back(w.nazwaPliku, w.kolumny.mid(1, 3).join('|').toStdString());
    // Each odd name lands in the damaged list with its own contents; Podstęp shows card 7, never
    // the 9 of GRP.DAT.
    EXPECT_EQ(uszkodzone, (std::vector<std::pair<std::string, std::string>>{
                              {podstep, "7|Podstęp|Ola"}, {ukosnik, "1|Kowalski|Jan"}, {nieUtf8, "3|Nowy|Ed"}}));
    EXPECT_EQ(listy.listy[4][1].kolumny[0], QString::fromStdString(ukosnik));
}

class ListaKart : public DaneTest {
protected:
    std::vector<PozycjaTabeliKart> tabela;
    std::array<bool, 999> powtorzone{};
};

TEST_F(ListaKart, ResultsZeroForNoFolderOrNoFiles)
{
    // An empty PERSONEL gives 0 with no box. A missing one also gives 0, but with one box.
    EXPECT_EQ(ZbudujListeKart(k, tabela, powtorzone), 0);
    fs::remove_all(dane("PERSONEL"));
    seams.answer(seams::Answer::Ok);
    EXPECT_EQ(ZbudujListeKart(k, tabela, powtorzone), 0);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Nie odnazliono katalogu z danymi pracowników");
}

TEST_F(ListaKart, SoundFilesGiveFixedWidthEntriesAndCountPlusOne)
{
    zapiszPracownika("NOWAK.007", pracownik("Nowak", "Jan", {{1, 7}}));
    zapiszPracownika("D_UGI.012",
                     pracownik("Długi" + std::string(30, 'x'), "Bartłomiej" + std::string(15, 'y'), {{1, 12}}));
    // The count is entries plus one, and slot 0 is not checked here. Two files give 3, with
    // D_UGI.012 at 1 and NOWAK.007 at 2.
    ASSERT_EQ(ZbudujListeKart(k, tabela, powtorzone), 3);
    ASSERT_EQ(tabela.size(), 3u);
    // Cards are padded to 4 characters, first names are cut or padded to 20 and surnames to 30.
    // "Bartłomiej" plus 15 y's (25 characters) keeps 20.
    EXPECT_EQ(tabela[1].karta, "12  ");
    EXPECT_EQ(tabela[1].imie, QString("Bartłomiej" + QString(10, 'y')));
    EXPECT_EQ(tabela[1].nazwisko, QString("Długi" + QString(25, 'x')));
    EXPECT_EQ(tabela[2].karta, "7   ");
    EXPECT_EQ(tabela[2].imie, QString("Jan").leftJustified(20));
    EXPECT_EQ(tabela[2].nazwisko, QString("Nowak").leftJustified(30));
}

TEST_F(ListaKart, DuplicateCardTakesTheFirstFileAndWarnsOnce)
{
    zapiszPracownika("ABC.005", pracownik("Abc", "A", {{1, 5}}));
    zapiszPracownika("ABD.005", pracownik("Abd", "B", {{1, 5}}));
    zapiszPracownika("ABE.005", pracownik("Abe", "C", {{1, 5}}));
    seams.answer(seams::Answer::Ok);
    // Only ABC.005 enters, giving 1 + 1 = 2, and the three claims of card 5 produce a single
    // warning.
    ASSERT_EQ(ZbudujListeKart(k, tabela, powtorzone), 2);
    EXPECT_EQ(tabela[1].nazwisko.trimmed(), "Abc");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_TRUE(seams.boxes[0].text.startsWith("Niektóre numery kart pracowników są zdublowane."));
    EXPECT_TRUE(seams.boxes[0].text.contains("\rW celu usunięcia problemu proszę"));
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
}

TEST_F(ListaKart, FirstDamagedFileStopsWithMinusOneUnlessSkipped)
{
    zapiszPracownika("ABC.001", pracownik("Abc", "A", {{1, 1}}));
    zapiszPracownika("ABC.002", pracownik("Abc", "B", {{1, 3}}));  // card differs
    zapiszPracownika("ABC.004", pracownik("Abc", "D", {{1, 4}}));
    seams.answer(seams::Answer::Ok);
    // ABC.002 holds card 3 under extension 002, so the build stops at it after ABC.001, with slot
    // 0 and one entry filled.
    EXPECT_EQ(ZbudujListeKart(k, tabela, powtorzone), -1);
    ASSERT_EQ(tabela.size(), 2u);  // the entries filled so far stay
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_TRUE(seams.boxes[0].text.startsWith("Wykryto błędne pliki pracowników."));

    // The skipping form goes on past damaged and unreadable files and says so.
    zapiszPracownika("ABC.003", pracownik("Abc", "C", {{1, 3}}));
    InnyProgram inny(dane("PERSONEL") / "ABC.003");
    bool czesciowa = false;
    // Pomin skips damaged ABC.002 and held ABC.003 without waiting. ABC.001 and ABC.004 give 2 + 1
    // = 3, with no new box.
    EXPECT_EQ(ZbudujListeKart(k, tabela, powtorzone, UszkodzonePliki::Pomin, &czesciowa), 3);
    EXPECT_TRUE(czesciowa);
    ASSERT_EQ(tabela.size(), 3u);
    EXPECT_EQ(tabela[2].karta, "4   ");
    EXPECT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(clock.sleeps, 0u);

    fs::remove(dane("PERSONEL") / "ABC.002");
    EXPECT_EQ(ZbudujListeKart(k, tabela, powtorzone, UszkodzonePliki::Pomin, &czesciowa), 3);
    EXPECT_TRUE(czesciowa);  // ABC.003 is still held
}

TEST_F(ListaKart, UnreadableFileIsAFileErrorWithoutRetries)
{
    zapiszPracownika("ABC.003", pracownik("Abc", "C", {{1, 3}}));
    InnyProgram inny(dane("PERSONEL") / "ABC.003");
    // Without skipping, a held file is reported as file error 70 through raportujBlad with no
    // retry sleeps, and the result is 0.
    EXPECT_EQ(ZbudujListeKart(k, tabela, powtorzone), 0);
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_EQ(bledy[0].number, 70);
    EXPECT_EQ(clock.sleeps, 0u);
}

TEST_F(DaneTest, NamesOfACardFromTheFirstFileWithItsExtension)
{
    const fs::path przed = fs::current_path();
    // The lowercase file name still matches card 7.
    zapiszPracownika("kowal.007", pracownik("Kowalska", "Zofia Anna", {{1, 7}}));
    std::string cut = zapiszPlikPracownika(pracownik("Cut", "Przerwane", {{1, 8}}));
    // 6 header bytes, "Cut" with its terminator and 4 bytes of the first name, so the name reads
    // "Prze".
    writeFile(dane("PERSONEL") / "CUT.008", cut.substr(0, 6 + 4 + 4));
    QString imie, nazwisko;
    ASSERT_TRUE(CzytajNazwiskoKarty(k, 7, imie, nazwisko));
    EXPECT_EQ(imie, "Zofia Anna");
    EXPECT_EQ(nazwisko, "Kowalska");
    ASSERT_TRUE(CzytajNazwiskoKarty(k, 8, imie, nazwisko));
    EXPECT_EQ(nazwisko, "Cut");
    EXPECT_EQ(imie, "Prze");
    // No file holds card 9, and card 1000 is refused.
    EXPECT_FALSE(CzytajNazwiskoKarty(k, 9, imie, nazwisko));
    EXPECT_FALSE(CzytajNazwiskoKarty(k, 1000, imie, nazwisko));
    EXPECT_EQ(fs::current_path(), przed);
}

} // namespace
