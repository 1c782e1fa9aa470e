/*
 * These tests drive Kontekst and JednaKopia against scripted seams that record each box and each
 * program end. They cover file errors with their callback, the program's own boxes, library codes
 * under each kod13 and on-request setting, the context handed to data modules, and the single-copy
 * check. Every box a test expects needs a scripted answer queued before the call that shows it.
 */
#include "instancja/instancja.h"
#include "powloka/kontekst.h"
#include "powloka/start.h"
#include "seams/scripted.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using powloka::Kontekst;

TEST(Powloka, FileErrorsShowUnderTheProgramsTitleWithItsOwnText70)
{
    seams::ScriptedSeams seams;
    Kontekst k;
    k.TytulProgramu = "Edytor dni wolnych";
    k.tekst70 = komunikaty::kZablokowanyWTymMomencie;
    int zgloszenia = 0;
    // The counter counts each poZgloszeniu run.
    k.poZgloszeniu = [&] { ++zgloszenia; };

    // One queued answer is enough, since only the first call below shows a box.
    seams.answer(seams::Answer::Ok);
    EXPECT_TRUE(k.PokazBladPliku(70, "F", "T", true));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].title, "Edytor dni wolnych");
    EXPECT_EQ(seams.boxes[0].text,
              "Odmowa dostępu. Plik jest zablokowany w tym momencie przez inny program.\rT");
    EXPECT_FALSE(k.PokazBladPliku(5, "F", "T", true));  // not a file error of the table: no box
    EXPECT_TRUE(k.PokazBladPliku(53, "F", "T", false));
    EXPECT_EQ(seams.boxes.size(), 1u);
    // All three calls run the callback, even the unknown number 5 and number 53 with show false,
    // though neither shows a box.
    EXPECT_EQ(zgloszenia, 3);

    // The reporter is a copy: it keeps the title after the context is gone.
    // The file helpers give it names and texts in UTF-8.
    files::ReporterBledu reporter;
    {
        Kontekst krotki;
        krotki.TytulProgramu = "Vororiv";
        reporter = krotki.reporterBledu();
    }
    seams.answer(seams::Answer::Ok);
    // The non-ASCII name arrives intact, because the reporter reads it as UTF-8.
    EXPECT_TRUE(reporter(76, "łódź.dat", "B", true));
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[1].title, "Vororiv");
    EXPECT_EQ(seams.boxes[1].text, "Nie odnaleziono pliku łódź.dat\rB");
    EXPECT_FALSE(reporter(54, "x", "", true));  // no file error of the table: no box
    EXPECT_EQ(seams.boxes.size(), 2u);
}

TEST(Powloka, TheProgramsOwnBoxesShowUnderItsTitle)
{
    seams::ScriptedSeams seams;
    Kontekst k;
    k.TytulProgramu = "Edytor planu pracy";
    int zgloszenia = 0;
    k.poZgloszeniu = [&] { ++zgloszenia; };
    seams.answer(seams::Answer::Ok);
    // Without icon and buttons, Komunikat shows a Critical box with Ok, as the asserts below
    // require.
    EXPECT_EQ(k.Komunikat("Brak dostepu do plików planu pracy."), seams::Answer::Ok);
    seams.answer(seams::Answer::No);
    EXPECT_EQ(k.Komunikat("Czy kontynuować?", seams::Icon::Exclamation, seams::Buttons::YesNo), seams::Answer::No);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].title, "Edytor planu pracy");
    EXPECT_EQ(seams.boxes[0].text, "Brak dostepu do plików planu pracy.");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
    EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::Ok);
    EXPECT_EQ(seams.boxes[1].title, "Edytor planu pracy");
    EXPECT_EQ(seams.boxes[1].icon, seams::Icon::Exclamation);
    EXPECT_EQ(seams.boxes[1].buttons, seams::Buttons::YesNo);
    EXPECT_EQ(zgloszenia, 0);  // not an error report: nothing to clear after it
}

TEST(Powloka, LibraryResultsFollowEachProgramsRules)
{
    const QString nieznany = "Wystąpił błąd biblioteki numer: ";
    struct Przypadek {
        komunikaty::Kod13 kod13;
        bool tylkoNaZadanie;
        uint8_t code;
        bool show;
        bool wynik;
        // wynik is the expected return value; box is the expected text, or nullopt where no box
        // may show.
        std::optional<QString> box;
    };
    // Code 0 returns false in both settings. Codes 63 and 2 return true and show nothing. The text
    // for 13 depends on kod13: the Import table has its own text, while Ogolny falls back to the
    // numbered text.
    const Przypadek cases[] = {
        {komunikaty::Kod13::Ogolny, false, 0, true, false, std::nullopt},
        {komunikaty::Kod13::Ogolny, false, 63, true, true, std::nullopt},
        {komunikaty::Kod13::Ogolny, false, 13, true, true, nieznany + "13"},
        {komunikaty::Kod13::Import, false, 13, true, true,
         QString("Błędne dane importu. Import do bazy danych wstrzymany.")},
        {komunikaty::Kod13::Ogolny, false, 2, false, true, std::nullopt},
        // A code without a text of its own shows even when not asked to...
        {komunikaty::Kod13::Ogolny, false, 200, false, true, nieznany + "200"},
        // ...except in a program that shows library results only on request.
        {komunikaty::Kod13::Ogolny, true, 200, false, true, std::nullopt},
        {komunikaty::Kod13::Ogolny, true, 200, true, true, nieznany + "200"},
        {komunikaty::Kod13::Ogolny, true, 0, true, false, std::nullopt},
    };
    for (const Przypadek& c : cases) {
        // A fresh seams and context for each case keep boxes from one case out of the next.
        seams::ScriptedSeams seams;
        Kontekst k;
        k.TytulProgramu = "Duvuvedu";
        k.kod13 = c.kod13;
        k.bibliotekaTylkoNaZadanie = c.tylkoNaZadanie;
        // An answer is queued only when a box is expected.
        if (c.box)
            seams.answer(seams::Answer::Ok);
        EXPECT_EQ(k.PokazBladBiblioteki(c.code, c.show), c.wynik) << int(c.code);
        if (c.box) {
            ASSERT_EQ(seams.boxes.size(), 1u) << int(c.code);
            EXPECT_EQ(seams.boxes[0].title, "Duvuvedu");
            EXPECT_EQ(seams.boxes[0].text, *c.box);
        } else {
            EXPECT_TRUE(seams.boxes.empty()) << int(c.code);
        }
    }
}

TEST(Powloka, TheDataModulesGetTheRootTheFolderAndTheTable)
{
    Kontekst k;
    k.TytulProgramu = "Raderuri zuzuvuz";
    k.SciezkaDanych = "/dane/firma";
    k.KatalogDanych = "DANE";
    const admindata::Kontekst d = k.kontekstDanych();
    EXPECT_EQ(d.sciezkaDanych, "/dane/firma");
    EXPECT_EQ(d.katalogDanych, "DANE");
    EXPECT_EQ(d.tytul, "Raderuri zuzuvuz");
    seams::ScriptedSeams seams;
    seams.answer(seams::Answer::Ok);
    // The error raised through the data context shows under the program's title, so the context
    // carries the reporter with that title.
    EXPECT_TRUE(d.zglosBlad(53, "X"));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].title, "Raderuri zuzuvuz");
}

TEST(Powloka, ASecondCopyForTheSameUserSaysSoAndEnds)
{
    seams::ScriptedSeams seams;
    // The user name here is the one JednaKopia passes to instancja::Zajmij together with the
    // program name.
    seams.setUser("kowalski", "stanowisko");
    Kontekst k;
    k.TytulProgramu = "Edytor raportów";
    const QString program = "PowlokaTestJednejKopii";
    // The first claim for this program and user succeeds, showing no box and ending nothing.
    EXPECT_TRUE(powloka::JednaKopia(k, program, "Program jest już uruchomiony."));
    EXPECT_TRUE(seams.ends.empty());
    seams.answer(seams::Answer::Ok);
    // The second claim fails. It shows the given text under the title, records end code 1, and
    // returns false because the scripted end returns.
    EXPECT_FALSE(powloka::JednaKopia(k, program, "Program jest już uruchomiony."));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].title, "Edytor raportów");
    EXPECT_EQ(seams.boxes[0].text, "Program jest już uruchomiony.");
    EXPECT_EQ(seams.ends, std::vector<int>{1});
    // Releasing the claim frees the program name for later runs of the test.
    instancja::Zwolnij(program);
}

} // namespace
