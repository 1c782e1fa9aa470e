/*
 * Tests how employee files in the personnel folder are loaded into the fake list. Each file
 * becomes a row of number, surname, first name, plan and group. A damaged, misnamed, duplicated or
 * busy file raises its message box and either skips that file or stops the load, sometimes also
 * ending the program. Most tests write files with zapisz and pracownik, call WczytajPracownikow
 * with the fake progress bar, then check the rows, the recorded boxes and ends, and the globals.
 * The row helpers, the selection flags and the file-name conversion are tested last.
 */
#include "lista_fake.h"

#include <platform/le.h>

namespace grafikon_test {
namespace {

// Hint appended after the message of every damaged-file case that points the user to the
// administrator program.
const QString kPodpowiedz = "W celu usunięcia problemu proszę uruchomić program Administrator i wejść w edycję "
                            "pracowników w oknie głównym aplikacji.";

class Wczytywanie : public PracownicyFixture {
protected:
    // Expected text for one invalid file: the file name, then the folder path with a trailing
    // slash, then the hint, the parts separated by \r.
    QString nieprawidlowy(const std::string& nazwa) const
    {
        return "Wykryto nieprawidłowy plik " + QString::fromStdString(nazwa) + " w katalogu\r" +
               QString::fromStdString(personel().string()) + "/\r" + kPodpowiedz;
    }
    // The first column (card number) of each fake list row, in row order, so cases can compare
    // which files made it into the list.
    QStringList numery() const
    {
        QStringList out;
        for (const auto& w : lista.wiersze)
            out << w[0];
        return out;
    }
};

// The expected rows follow the file names' order, KOWALSKI, NOWAK, WI_NIEWS, _AK, not the card
// numbers, and every field comes back with its spaces trimmed.
TEST_F(Wczytywanie, ListsEveryEmployeeTrimmedWithItsPlanAndGroup)
{
    zapisz("KOWALSKI.005", pracownik("Kowalski  ", " Jan", 5, " RANO ", std::string(" Biuro ")));
    zapisz("NOWAK.012", pracownik("Nowak", "Anna", 12));
    zapisz("_AK.123", pracownik("Żak", "Łucja", 123, "NOC"));
    // A card history whose latest stamp names the current card.
    auto zmieniona = pracownik("Wiśniewski", "Piotr", 7);
    zmieniona.history = {{5000, 8}, {100, 3}};
    zapisz("WI_NIEWS.008", zmieniona);

    ASSERT_TRUE(grafikon::WczytajPracownikow(pasek)) << texts().join("|").toStdString();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(seams.ends.empty());
    ASSERT_EQ(lista.wiersze.size(), 4u);
    EXPECT_EQ(lista.wiersze[0], (QStringList{"005", "Kowalski", "Jan", "RANO", "Biuro"}));
    // Given no plan, the plan column shows <BRAK>; with no group, the group column is an empty
    // string.
    EXPECT_EQ(lista.wiersze[1], (QStringList{"012", "Nowak", "Anna", "<BRAK>", ""}));
    EXPECT_EQ(lista.wiersze[2], (QStringList{"008", "Wiśniewski", "Piotr", "<BRAK>", ""}));
    EXPECT_EQ(lista.wiersze[3], (QStringList{"123", "Żak", "Łucja", "NOC", ""}));
    // Four files give five progress values, from 0 in steps of 20.
    EXPECT_EQ(pasek.wartosci, (std::vector<int>{0, 20, 40, 60, 80}));
    // The selection flags hold one more entry than there are rows, because rows count from 1.
    EXPECT_EQ(grafikon::globalne().WybraniPracownicy, std::vector<bool>(5, false));
}

TEST_F(Wczytywanie, AnEmptyFolderGivesAnEmptyList)
{
    // A leftover row, to show that loading clears the list before filling it.
    lista.wiersze.push_back(QStringList(5));
    EXPECT_TRUE(grafikon::WczytajPracownikow(pasek));
    EXPECT_TRUE(lista.wiersze.empty());
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(grafikon::globalne().WybraniPracownicy, std::vector<bool>(1, false));
}

TEST_F(Wczytywanie, AMissingFolderEndsTheProgram)
{
    fs::remove_all(personel());
    EXPECT_FALSE(grafikon::WczytajPracownikow(pasek));
    EXPECT_EQ(texts(), QStringList{"Nie odnazliono katalogu z danymi pracowników.\rW celu skonfigurowania na nowo "
                                   "katalogu, uruchom program Administrator."});
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(lastBox().title, "Edytor planu pracy");
    // The program end is recorded with the value 1, and the load reports false.
    EXPECT_EQ(seams.ends, std::vector<int>{1});
}

// One tree per finding: a sound file first (listed when the finding does not
// end the program earlier), then the damaged one, then another sound file.
TEST_F(Wczytywanie, EachFindingGivesItsMessageAndOutcome)
{
    // Bytes of a sound employee file for the given surname and card.
    auto zKarta = [](const std::string& n, uint16_t karta) { return admindata::zapiszPlikPracownika(pracownik(n, "X", karta)); };
    std::string ujemny = zKarta("Mazur", 9);
    std::string le;
    // The header's first int32 is the history's 1-based position; setting it 10 bytes past the end
    // leaves a negative count of history bytes.
    platform::putI32(le, static_cast<int32_t>(ujemny.size()) + 10);
    ujemny.replace(0, 4, le);
    auto dwieKarty = pracownik("Mazur", "X", 9);
    dwieKarty.history = {{0, 3}, {1440, 9}};
    std::string rozdarty = admindata::zapiszPlikPracownika(dwieKarty);
    rozdarty.resize(rozdarty.size() - 2);  // 1.5 records: the count rounds up past the end
    std::string bezHistorii = zKarta("Mazur", 9);
    // Six bytes are one history record (int32 stamp and uint16 card), so none is left.
    bezHistorii.resize(bezHistorii.size() - 6);
    std::string wNazwach = zKarta("Mazur", 9).substr(0, 9);  // ends inside the surname

    const QString bledne = "Wykryto błędne pliki z danymi pracowników.\r" + kPodpowiedz;
    const QString inne = "Wykryto nieprawidłowe pliki zawierające dane pracowników.\r" + kPodpowiedz;
    // Each case gives the expected box text, whether the program ends, and the numbers expected in
    // the list. Cases that do not end skip the bad file and still list ZZZ.002; cases that end
    // stop before it.
    const struct {
        const char* opis;
        std::string nazwa;
        std::string bajty;
        QString komunikat;  // empty: none
        bool koniec;
        QStringList wiersze;
    } przypadki[] = {
        {"negative count", "MAZUR.009", ujemny, nieprawidlowy("MAZUR.009"), false, {"001", "002"}},
        {"torn last record", "MAZUR.009", rozdarty, nieprawidlowy("MAZUR.009"), false, {"001", "002"}},
        {"ends inside the names", "MAZUR.009", wNazwach, nieprawidlowy("MAZUR.009"), false, {"001", "002"}},
        {"short name", "B.09", zKarta("B", 9), "", false, {"001", "002"}},
        {"stem of another surname", "MAZUR.009", zKarta("Nowak", 9), bledne, true, {"001"}},
        {"no history record", "MAZUR.009", bezHistorii, bledne, true, {"001"}},
        {"card 0", "MAZUR.009", zKarta("Mazur", 0), nieprawidlowy("MAZUR.009"), true, {"001"}},
        {"card 1000", "MAZUR.009", zKarta("Mazur", 1000), nieprawidlowy("MAZUR.009"), true, {"001"}},
        {"extension of another card", "MAZUR.010", zKarta("Mazur", 9), inne, true, {"001"}},
        // Four digits leave the dot in the stem, which no surname gives.
        {"extension 1000", "MAZUR.1000", zKarta("Mazur", 9), bledne, true, {"001"}},
        {"no extension", "MAZURKIEWICZ", zKarta("Mazurkiewicz", 9), inne, true, {"001"}},
        {"five-letter stem of a longer surname", "MAZUR.009", zKarta("Mazurkiewicz", 9), "", false,
         {"001", "009", "002"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(personel());
        fs::create_directories(personel());
        seams.boxes.clear();
        seams.ends.clear();
        // Cleared so that no case sees the card numbers left by the previous load.
        grafikon::globalne().NapotkaneNumery = {};
        zapisz("AAA.001", pracownik("Aaa", "A", 1));
        zapisz(p.nazwa, p.bajty);
        zapisz("ZZZ.002", pracownik("Zzz", "Z", 2));

        const bool wynik = grafikon::WczytajPracownikow(pasek);
        // An empty komunikat means that no box may appear at all.
        EXPECT_EQ(texts(), p.komunikat.isEmpty() ? QStringList{} : QStringList{p.komunikat});
        EXPECT_EQ(seams.ends, p.koniec ? std::vector<int>{1} : std::vector<int>{});
        // The load reports failure exactly when the program was ended.
        EXPECT_EQ(wynik, !p.koniec);
        EXPECT_EQ(numery(), p.wiersze);
        for (const auto& b : seams.boxes)
            EXPECT_EQ(b.icon, seams::Icon::Critical);
    }
}

TEST_F(Wczytywanie, TheSecondFileOfADuplicatedCardEndsTheProgram)
{
    zapisz("KOWALSKI.005", pracownik("Kowalski", "Jan", 5));
    zapisz("NOWAK.005", pracownik("Nowak", "Anna", 5));
    // Its extension has four digits, so the duplicate check never counts this file, although its
    // card is 5.
    zapisz("ZAK.1005", pracownik("Zak", "Ola", 5));  // no card for the duplicate scan
    EXPECT_FALSE(grafikon::WczytajPracownikow(pasek));
    EXPECT_EQ(texts(), QStringList{"Niektóre numery kart pracowników są zdublowane. \r" + kPodpowiedz});
    EXPECT_EQ(seams.ends, std::vector<int>{1});
    EXPECT_EQ(numery(), QStringList{"005"});
    // Card 5 is flagged at index 4, so these flags count from card 1.
    EXPECT_TRUE(grafikon::globalne().PowtorzoneNumery[4]);
    EXPECT_FALSE(grafikon::globalne().PowtorzoneNumery[0]);
}

TEST_F(Wczytywanie, ABusyFileIsTriedSixTimesThenTheLoadStops)
{
    zapisz("AAA.001", pracownik("Aaa", "A", 1));
    zapisz("BBB.002", pracownik("Bbb", "B", 2));
    zapisz("CCC.003", pracownik("Ccc", "C", 3));
    InnyProgram inny(personel() / "BBB.002");
    EXPECT_FALSE(grafikon::WczytajPracownikow(pasek));
    // Six tries with five waits between them, 1000 each.
    EXPECT_EQ(zegar.sleeps, 5u);
    EXPECT_EQ(zegar.slept, 5000u);
    EXPECT_EQ(texts(), QStringList{"Dane pracowników są zablokowane przez inny program.\rPoczekaj chwilę i uruchom "
                                   "program ponownie."});
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    // A busy folder stops the load and returns false, but does not end the program.
    EXPECT_TRUE(seams.ends.empty());
    EXPECT_EQ(numery(), QStringList{"001"});
}

TEST_F(Wczytywanie, ListCellsAndSelection)
{
    // The first argument is the column and the second the row, both from 1. Writing column 1 one
    // row past the end appends a row; writing it on an existing row inserts before that row.
    grafikon::WpiszDoListy(1, 1, "001");
    grafikon::WpiszDoListy(1, 2, "002");
    grafikon::WpiszDoListy(1, 3, "003");
    grafikon::WpiszDoListy(1, 4, " 004 ");  // appended, stored untrimmed
    grafikon::WpiszDoListy(4, 2, " NOC ");
    grafikon::WpiszDoListy(1, 1, "000");    // inserted before the first row
    EXPECT_EQ(numery(), (QStringList{"000", "001", "002", "003", " 004 "}));
    // Inserting 000 moved the row written as row 2 down to row 3.
    EXPECT_EQ(grafikon::CzytajZListy(4, 3), " NOC ");
    EXPECT_EQ(grafikon::CzytajZListy(1, 3), "002");
    // Column 0 reads the number, just as column 1 does.
    EXPECT_EQ(grafikon::CzytajZListy(0, 5), " 004 ");

    lista.wybrane = {2, 5};
    // Selected rows 2 and 5 set those flags in a vector sized rows plus one; the list is disabled
    // while it is read and enabled again after.
    grafikon::ZaznaczonePozycje();
    EXPECT_EQ(grafikon::globalne().WybraniPracownicy, (std::vector<bool>{false, false, true, false, false, true}));
    EXPECT_EQ(lista.log, (QStringList{"Enabled 0", "Enabled 1"}));
}

TEST_F(Wczytywanie, NazwaPlikuZTekstuKeepsTheLengthAndReplacesOtherCharacters)
{
    // Letters are uppercased. Every other character, Polish letters included, becomes one
    // underscore, so the length stays the same: "Żółć 7" keeps its six characters.
    EXPECT_EQ(grafikon::NazwaPlikuZTekstu("Kowalska-Nowicka"), "KOWALSKA_NOWICKA");
    EXPECT_EQ(grafikon::NazwaPlikuZTekstu("Żółć 7"), "_____7");
    EXPECT_EQ(grafikon::NazwaPlikuZTekstu("Wiśniewska-Ząbek"), "WI_NIEWSKA_Z_BEK");
}

} // namespace
} // namespace grafikon_test
