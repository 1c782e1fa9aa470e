// Deleting employees: their files, their rows, and their cards' rights in
// the listed readers.
#include "pracownicy_fixture.h"

namespace pracownicy_test {
namespace {

// Fixture with ten employees, ADAM.001 to JAWOR.010, each on the card of its number, so rows 1 to
// 10 match cards 1 to 10.
class Usuwanie : public PracownicyFixture {
protected:
    void SetUp() override
    {
        PracownicyFixture::SetUp();
        if (IsSkipped())
            return;
        const char* names[] = {"ADAM", "BOREK", "CEGLA", "DUDA", "EMIL", "FIGA", "GIL", "HUK", "IGLA", "JAWOR"};
        for (int i = 0; i < 10; ++i)
            pracownik(std::string(names[i]) + "." + QString::number(i + 1).rightJustified(3, '0').toStdString(),
                      names[i], "X", i + 1);
    }
    void usun()
    {
        // Yes is queued before the click, since the confirmation box takes its answer from the
        // queue.
        seams.answer(Answer::Yes);
        QTest::mouseClick(okno().cmdUsun, Qt::LeftButton);
    }
};

TEST_F(Usuwanie, ThreeOfTenGoWithTheirFilesAndTheOthersStayInOrder)
{
    otworz();
    // Rows 2, 5 and 9 go together with their files; the other seven keep their order, and the only
    // box is the question.
    zaznacz(lista(), {2, 5, 9});
    usun();
    EXPECT_EQ(kolumna(lista(), 1), QStringList({"001", "003", "004", "006", "007", "008", "010"}));
    EXPECT_EQ(pliki(), (std::vector<std::string>{"ADAM.001", "CEGLA.003", "DUDA.004", "FIGA.006", "GIL.007",
                                                 "HUK.008", "JAWOR.010"}));
    ASSERT_EQ(seams.boxes.size(), 1u);  // the question only
    EXPECT_EQ(seams.boxes[0].text, "Czy jesteś pewien, że chcesz usunąć zaznaczonych na liście pracowników?");
    EXPECT_TRUE(okno().isEnabled());
    EXPECT_TRUE(lista()->isVisible());
    // After the deletion, the temporary list is hidden and the main list is shown.
    EXPECT_FALSE(okno().lstListaPracownikowTemp->isVisible());
}

TEST_F(Usuwanie, NoSelectionOrNoAnswerDeletesNothing)
{
    otworz();
    lista()->clearSelection();
    // With no selection, a message answered Ok comes up; answering No to the question keeps all
    // ten files and rows.
    seams.answer(Answer::Ok);
    okno().cmdUsun_Click();
    EXPECT_EQ(lastBox().text, "Nie zaznaczono pracowników na liście.");
    zaznacz(lista(), {1});
    seams.answer(Answer::No);
    okno().cmdUsun_Click();
    EXPECT_EQ(pliki().size(), 10u);
    EXPECT_EQ(lista()->topLevelItemCount(), 10);
}

TEST_F(Usuwanie, AFileThatCannotBeDeletedKeepsItsRowAndGivesOneMessage)
{
    otworz();
    zaznacz(lista(), {2, 5, 9});
    // With EMIL.005 already gone, its deletion fails: its row stays, the other two go, and one
    // critical box follows the question.
    fs::remove(personel() / "EMIL.005");  // gone under the list
    seams.answer(Answer::Yes);
    seams.answer(Answer::Ok);
    okno().cmdUsun_Click();
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(lastBox().text, "Podczas usuwania plików pracowników wystąpił błąd.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(kolumna(lista(), 1), QStringList({"001", "003", "004", "005", "006", "007", "008", "010"}));
}

TEST_F(Usuwanie, ALockedFileStopsTheDeletionAfterFiveWaits)
{
    otworz();
    zaznacz(lista(), {2, 5, 9});
    // The file is held open with only read sharing, so its deletion fails while the handle lives.
    platform::File held = platform::File::open((personel() / "EMIL.005").string(), platform::Access::Read,
                                               platform::Share::Read, platform::Disposition::OpenExisting);
    ASSERT_TRUE(held.isOpen());
    seams.answer(Answer::Yes);
    seams.answer(Answer::Ok);
    okno().cmdUsun_Click();
    // The deletion waits five times, 1000 each and 5000 in all, before giving up with the lock
    // message and no further error box.
    EXPECT_EQ(zegar.sleeps, 5u);
    EXPECT_EQ(zegar.slept, 5000u);
    ASSERT_EQ(seams.boxes.size(), 2u);  // no error message after the lock message
    EXPECT_EQ(lastBox().text, "Próba usunięcia plików pracowników przerwana. Dane pracowników są zablokowane "
                              "przez inny program.\rPoczekaj chwilę i powtórz operację.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    // The first one went; the locked one and those after it stay.
    EXPECT_EQ(kolumna(lista(), 1), QStringList({"001", "003", "004", "005", "006", "007", "008", "009", "010"}));
    EXPECT_TRUE(fs::exists(personel() / "EMIL.005"));
    EXPECT_TRUE(fs::exists(personel() / "IGLA.009"));
}

TEST_F(Usuwanie, RightsAreRemovedFromTheReadersAndTheEndMessageNamesThoseThatKeptThem)
{
    polacz();
    czytnik(2, "Brama", {{2, 1}, {5, 3}, {9, 1}});
    czytnik(5, "Magazyn", {{2, 1}, {5, 1}});
    otworz();
    ASSERT_EQ(czytniki()->topLevelItemCount(), 2);
    // Reader 5 fails its SetCard, so card 2's right stays there; the answers are used in order:
    // Yes to delete, No to stop further reader messages, Ok for the closing list of readers that
    // kept rights.
    sim->addFault(5, readersim::Fault::deviceError(0, cmd::SetCard, 3));
    sim->clearLog();
    zaznacz(lista(), {2, 5, 9});
    seams.answer(Answer::Yes);
    seams.answer(Answer::No);  // no more messages about readers
    seams.answer(Answer::Ok);
    okno().cmdUsun_Click();
    ASSERT_EQ(seams.boxes.size(), 3u);
    EXPECT_EQ(seams.boxes[1].text, "Nieudana próba usunięcia uprawnienia pracownika o numerze karty: 2 z czytnika "
                                   "nr.: 5\rCzy wyświetlać komunikat dla innych prób usunięcia?");
    EXPECT_EQ(seams.boxes[1].buttons, seams::Buttons::YesNo);
    EXPECT_EQ(seams.boxes[2].text, "Uprawnienia usuniętych kart pozostały w czytnikach: 5");
    for (int card : {2, 5, 9})
        EXPECT_EQ(prawo(2, card), 0) << card;
    EXPECT_EQ(prawo(5, 2), 1);
    // Reader 2 gets one SetCard per deleted card, and the employees are removed even where a
    // reader kept a right.
    EXPECT_EQ(polecenia(2), (std::vector<uint8_t>{cmd::SetCard, cmd::SetCard, cmd::SetCard}));
    EXPECT_EQ(lista()->topLevelItemCount(), 7);
}

} // namespace
} // namespace pracownicy_test
