// Access rights per employee against the simulated readers: reading,
// display, pending changes, writing, clearing, closing, and the switch-off
// of the internal reader's emulation.
#include "rejestr_okien.h"
#include "dia_czytniki.h"
#include "dia_system.h"
#include "frm_progress.h"
#include "pracownicy_fixture.h"
#include "testing/komorki_cale.h"

#include <QApplication>
#include <QRadioButton>

namespace pracownicy_test {
namespace {

using admin::tablicaUprawnien;

// Fixture with four employees on cards 3, 4, 7 and 11 and three simulated readers; the tests open
// the window and act on those readers through the helpers below.
class Uprawnienia : public PracownicyFixture {
protected:
    void SetUp() override
    {
        PracownicyFixture::SetUp();
        // A skipped test returns here, before any employee or reader is set up.
        if (IsSkipped())
            return;
        // Card n gives a file named P<n> plus the number padded to three digits, with surname P<n>
        // and first name X; card 7, for example, gives P7.007.
        for (int card : {3, 4, 7, 11})
            pracownik("P" + std::to_string(card) + "." + QString::number(card).rightJustified(3, '0').toStdString(),
                      "P" + QString::number(card), "X", card);
        polacz();
        // Reader 2 holds right 1 for card 3 and right 3 for card 4, reader 3 holds right 3 for
        // both, and reader 5 holds nothing; the opening test reads these for card 3 as Karta,
        // Klawiatura and Brak.
        czytnik(2, "Brama", {{3, 1}, {4, 3}});
        czytnik(3, "Biuro", {{3, 3}, {4, 3}});
        czytnik(5, "Magazyn", {});
    }
    // Employee row of a card, reader row of a reader.
    int pracownikWiersz(int card) { return wiersz(lista(), QString::number(card).rightJustified(3, '0')); }
    // Rows are found by their three-digit number, reader 5 as 005, and are counted from 1, hence
    // the minus one wherever an item is taken.
    int czytnikWiersz(int reader) { return wiersz(czytniki(), QString::number(reader).rightJustified(3, '0')); }
    // Selects the employee rows of the given cards; the list must not be empty, since its first
    // element is read.
    void wybierzPracownika(std::initializer_list<int> cards)
    {
        lista()->clearSelection();
        for (int c : cards)
            lista()->topLevelItem(pracownikWiersz(c) - 1)->setSelected(true);
        // The current-row global is set from the first card given, so with several cards their
        // order decides which row counts as current.
        admin::globalne().BiezacyWiersz = pracownikWiersz(*cards.begin());
    }
    void wybierzCzytniki(std::initializer_list<int> readers)
    {
        czytniki()->clearSelection();
        for (int r : readers)
            czytniki()->topLevelItem(czytnikWiersz(r) - 1)->setSelected(true);
    }
    // Column 3 of a reader row holds the right shown for the employees selected.
    QString komorka(int reader) { return tekst(czytniki(), czytnikWiersz(reader), 3); }
    // Pending rights for cards 1..n in a reader, as the buttons set them.
    void oczekujace(uint8_t reader, int n, uint8_t right = 5)
    {
        // As the tests check it, a pending value is the right to be written plus four: 5 is
        // written as 1, 7 as 3, and 4 stands for none.
        for (int card = 1; card <= n; ++card)
            tablicaUprawnien()(card, reader) = right;
        // SAVE is the same tag the card button leaves on a changed reader row.
        czytniki()->topLevelItem(czytnikWiersz(reader) - 1)->setData(0, Qt::UserRole, "SAVE");
    }
};

TEST_F(Uprawnienia, OpeningReadsEveryReaderAndShowsTheFirstEmployeesRights)
{
    otworz();
    EXPECT_EQ(kolumna(czytniki(), 1), QStringList({"002", "003", "005"}));
    EXPECT_EQ(kolumna(czytniki(), 2), QStringList({"Brama", "Biuro", "Magazyn"}));
    EXPECT_EQ(czytniki()->topLevelItem(0)->data(0, Qt::UserRole + 1).toString(), "C002");
    EXPECT_EQ(kolumna(czytniki(), 3), QStringList({"Karta", "Klawiatura", "Brak"}));  // card 3
    // After the reading, the current reader is the first one listed, 2.
    EXPECT_EQ(admin::globalne().AdresCzytnika, 2);
    EXPECT_TRUE(okno().cmdKarty->isEnabled());
    // The progress window shown during the reading must be hidden once every reader has been read.
    EXPECT_FALSE(seams::programWindows().get<admin::frmProgress>().isVisible());
}

TEST_F(Uprawnienia, AReaderIgnoredAtTheReadingIsLeftOut)
{
    // Reader 3 answers the card-group read with a device error, so a box with Abort, Retry and
    // Ignore comes up; Ignore drops that reader from the list and leaves its rights in the table
    // at 0.
    sim->addFault(3, readersim::Fault::deviceError(4, cmd::GetCardGroup));
    seams.answer(Answer::Ignore);
    otworz();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Błąd numer 104");  // a result without a text of its own
    EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::AbortRetryIgnore);
    EXPECT_EQ(kolumna(czytniki(), 1), QStringList({"002", "005"}));
    EXPECT_EQ(tablicaUprawnien()(3, 3), 0);
}

TEST_F(Uprawnienia, CancelOfTheProgressWindowStopsTheReading)
{
    // The pump hook runs while the reading waits on events; it presses the progress window's
    // cancel while the first reader, 002, is shown, so only that reader reaches the list and the
    // window still opens.
    seams.onPump = [](int) {
        admin::frmProgress& p = seams::programWindows().get<admin::frmProgress>();
        if (p.isVisible() && p.lblCzytnik->text() == "002")
            QTest::mouseClick(p.cmdPrzerwij, Qt::LeftButton);
    };
    otworz();
    // Cleared so that later event pumps press nothing.
    seams.onPump = nullptr;
    EXPECT_EQ(kolumna(czytniki(), 1), QStringList({"002"}));
    EXPECT_TRUE(okno().isVisible());
}

TEST_F(Uprawnienia, CardsOnTwoReadersAreMarkedAndNothingIsSent)
{
    otworz();
    wybierzPracownika({7});
    wybierzCzytniki({2, 5});
    // The log is emptied after the opening's reads, so the frame check below sees only what the
    // button sends.
    sim->clearLog();
    // With card 7 current and readers 2 and 5 selected, the card button sets the pending value 5
    // for those readers only, shows Karta, tags them SAVE and sends nothing until the rights are
    // written.
    QTest::mouseClick(okno().cmdKarty, Qt::LeftButton);
    EXPECT_EQ(tablicaUprawnien()(7, 2), 5);
    EXPECT_EQ(tablicaUprawnien()(7, 5), 5);
    EXPECT_EQ(tablicaUprawnien()(7, 3), 0);
    EXPECT_EQ(komorka(2), "Karta");
    EXPECT_EQ(komorka(5), "Karta");
    EXPECT_EQ(komorka(3), "Brak");
    EXPECT_EQ(znacznik(czytniki(), czytnikWiersz(2)), "SAVE");
    EXPECT_EQ(znacznik(czytniki(), czytnikWiersz(5)), "SAVE");
    EXPECT_EQ(znacznik(czytniki(), czytnikWiersz(3)), "");
    EXPECT_TRUE(sim->frames().empty());
}

TEST_F(Uprawnienia, SeveralEmployeesShowACommonRightOrNothing)
{
    otworz();
    wybierzPracownika({3, 4});
    okno().WyswietlUprawnieniaDlaPracownika();
    // Cards 3 and 4 differ on reader 2 (1 against 3), so that cell is empty; on reader 3 both hold
    // 3.
    EXPECT_EQ(komorka(2), "");            // card and keypad
    EXPECT_EQ(komorka(3), "Klawiatura");  // both keypad
    tablicaUprawnien()(3, 5) = 4;         // pending none beside a written none
    okno().WyswietlUprawnieniaDlaPracownika();
    // Card 4 has nothing on reader 5 and card 3's pending 4 counts as none, so the two agree on
    // Brak.
    EXPECT_EQ(komorka(5), "Brak");
}

TEST_F(Uprawnienia, WritingSendsSixAtATimeAndTheRestOneByOne)
{
    otworz();
    // Thirteen cards are pending 7 on reader 5: two groups of six go with SetCardSelect and the
    // thirteenth alone with SetCard, between switching the reader off and on.
    oczekujace(5, 13, 7);
    wybierzCzytniki({5});
    sim->clearLog();
    QTest::mouseClick(okno().cmdZapiszUpr, Qt::LeftButton);
    EXPECT_EQ(polecenia(5), (std::vector<uint8_t>{cmd::ReaderOff, cmd::SetCardSelect, cmd::SetCardSelect,
                                                   cmd::SetCard, cmd::ReaderOn}));
    const auto frames = sim->frames();
    ASSERT_GE(frames.size(), 2u);
    // Frame 0 is ReaderOff, so frame 1 is the first group; its 18 bytes start with card 1, and
    // byte 2 holds the right as written, 3.
    const readersim::Bytes first = frames[1].payload();
    ASSERT_EQ(first.size(), 18u);
    EXPECT_EQ(first[0], 1);  // card 1, ascending
    EXPECT_EQ(first[2], 3);
    // Once written, the table holds the written value 3 instead of the pending 7, and the reader
    // row is tagged **** instead of SAVE.
    for (int card = 1; card <= 13; ++card) {
        EXPECT_EQ(prawo(5, card), 3) << card;
        EXPECT_EQ(tablicaUprawnien()(card, 5), 3) << card;
    }
    EXPECT_TRUE(wlaczony(5));
    EXPECT_EQ(znacznik(czytniki(), czytnikWiersz(5)), "****");
    EXPECT_TRUE(okno().isEnabled());
}

TEST_F(Uprawnienia, WritingToAReaderWithoutChangesOnlySwitchesItOffAndOn)
{
    otworz();
    wybierzCzytniki({2});
    sim->clearLog();
    // A reader without pending rights is only switched off and on; with no reader selected,
    // nothing is sent at all.
    okno().cmdZapiszUpr_Click();
    EXPECT_EQ(polecenia(2), (std::vector<uint8_t>{cmd::ReaderOff, cmd::ReaderOn}));
    czytniki()->clearSelection();
    sim->clearLog();
    okno().cmdZapiszUpr_Click();
    EXPECT_TRUE(sim->frames().empty());
}

TEST_F(Uprawnienia, AbortOfAGroupLeavesThemPendingAndSwitchesTheReaderOn)
{
    otworz();
    oczekujace(3, 7);
    oczekujace(5, 2);
    wybierzCzytniki({3, 5});
    // Seven pending cards on reader 3 make one group of six and one single card; the group write
    // fails, and after Abort the single card is never sent.
    sim->addFault(3, readersim::Fault::deviceError(0, cmd::SetCardSelect));
    sim->clearLog();
    seams.answer(Answer::Abort);
    okno().cmdZapiszUpr_Click();
    EXPECT_EQ(lastBox().text, "Poważny błąd czytnika.");
    // Even after Abort, reader 3 is switched back on, reader 5 gets nothing, and all seven cards
    // keep the pending 5 with the SAVE tag.
    EXPECT_EQ(polecenia(3), (std::vector<uint8_t>{cmd::ReaderOff, cmd::SetCardSelect, cmd::ReaderOn}));
    EXPECT_TRUE(polecenia(5).empty());  // the writing ended
    EXPECT_TRUE(wlaczony(3));
    for (int card = 1; card <= 7; ++card)
        EXPECT_EQ(tablicaUprawnien()(card, 3), 5) << card;
    EXPECT_EQ(znacznik(czytniki(), czytnikWiersz(3)), "SAVE");
}

TEST_F(Uprawnienia, IgnoreOfACardKeepsItPendingAndGoesOn)
{
    otworz();
    oczekujace(3, 8);
    oczekujace(5, 1);
    wybierzCzytniki({3, 5});
    // Eight cards on reader 3 go as one group of six, then card 7 alone fails; after Ignore, cards
    // 1 to 6 hold the written 1, cards 7 and 8 stay pending, and the writing moves on to reader 5.
    sim->addFault(3, readersim::Fault::deviceError(0, cmd::SetCard));
    sim->clearLog();
    seams.answer(Answer::Ignore);
    okno().cmdZapiszUpr_Click();
    EXPECT_EQ(polecenia(3), (std::vector<uint8_t>{cmd::ReaderOff, cmd::SetCardSelect, cmd::SetCard,
                                                   cmd::ReaderOn}));
    // One pending card on reader 5 goes alone with SetCard, not in a group.
    EXPECT_EQ(polecenia(5), (std::vector<uint8_t>{cmd::ReaderOff, cmd::SetCard, cmd::ReaderOn}));
    for (int card = 1; card <= 6; ++card)
        EXPECT_EQ(tablicaUprawnien()(card, 3), 1) << card;
    EXPECT_EQ(tablicaUprawnien()(7, 3), 5);  // ignored
    EXPECT_EQ(tablicaUprawnien()(8, 3), 5);  // not sent after the ignore
    // Reader 3 keeps SAVE because cards there are still pending; reader 5 becomes ****.
    EXPECT_EQ(znacznik(czytniki(), czytnikWiersz(3)), "SAVE");
    EXPECT_EQ(znacznik(czytniki(), czytnikWiersz(5)), "****");
    EXPECT_TRUE(wlaczony(3));
    EXPECT_EQ(prawo(5, 1), 1);
}

TEST_F(Uprawnienia, ClearingRemovesEveryRightOfTheChosenReaders)
{
    otworz();
    wybierzPracownika({4});
    wybierzCzytniki({2});
    sim->clearLog();
    // Yes answers the confirmation; ClearPrivilege goes only to the selected reader 2, and card
    // 4's right there drops to 0 in the reader and in the table, while reader 3 keeps Klawiatura.
    seams.answer(Answer::Yes);
    okno().cmdUsunUprCzyt_Click();
    EXPECT_EQ(seams.boxes[0].text, "Czy jesteś pewien, że chcesz usunąć uprawnienia z wybranych czytników?");
    EXPECT_EQ(polecenia(2), std::vector<uint8_t>{cmd::ClearPrivilege});
    EXPECT_TRUE(polecenia(3).empty());
    EXPECT_EQ(prawo(2, 4), 0);
    EXPECT_EQ(tablicaUprawnien()(4, 2), 0);
    EXPECT_EQ(komorka(2), "Brak");
    EXPECT_EQ(komorka(3), "Klawiatura");
    // With No, the clearing sends nothing.
    seams.answer(Answer::No);
    sim->clearLog();
    okno().cmdUsunUprCzyt_Click();
    EXPECT_TRUE(sim->frames().empty());
}

TEST_F(Uprawnienia, ClosingWithUnwrittenRightsAsksAndCancelKeepsTheWindow)
{
    QWidget glowne;
    // glowne stands for the main window, which is shown again once this window closes.
    otworz().ustawOknoGlowne(&glowne);
    wybierzPracownika({7});
    wybierzCzytniki({5});
    // Leaves card 7 pending on reader 5, so closing has unwritten rights to ask about.
    okno().cmdKarty_Click();
    sim->clearLog();
    seams.answer(Answer::Cancel);
    QTest::mouseClick(okno().cmdWyjdz, Qt::LeftButton);
    EXPECT_EQ(lastBox().text, "Zmiany uprawnień nie zostały zapisane do czytników. Czy zapisać uprawnienia do "
                              "czytników?");
    EXPECT_EQ(lastBox().buttons, seams::Buttons::YesNoCancel);
    EXPECT_TRUE(okno().isVisible());
    seams.answer(Answer::Cancel);
    // close() asks the same question and returns false on Cancel, so the window stays loaded and
    // nothing is sent.
    EXPECT_FALSE(okno().close());  // the close box likewise
    EXPECT_TRUE(admin::oknoPracownikowZaladowane());
    EXPECT_TRUE(sim->frames().empty());

    // Yes writes the pending right, so card 7 holds 1 in reader 5, and the main window is shown
    // again.
    seams.answer(Answer::Yes);
    okno().close();
    EXPECT_EQ(prawo(5, 7), 1);
    EXPECT_TRUE(glowne.isVisible());
    // The window counts as unloaded only once its posted deferred deletion has been processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(admin::oknoPracownikowZaladowane());
}

TEST_F(Uprawnienia, EmulationSwitchOffAsksTheEmulatedReaderOfTheSettings)
{
    otworz();
    // The settings name reader 5 as the emulated one, while the current reader is 2.
    admin::ustawieniaSystemu().txtNumerEmulowanego->setText("5");
    admin::globalne().AdresCzytnika = 2;
    readersim::withDeviceState(*sim, 255, [](readersim::Device&, readersim::DeviceState&) {});
    // With the switch-off at address 255 failing, reader 5 from the settings gets one GetConfig
    // and reader 2 gets nothing; reader 5 answers, so no box comes up.
    sim->addFault(255, readersim::Fault::deviceError(0, cmd::InternalOff));
    sim->clearLog();
    okno().OffEmulowanieWewnetrznego();
    EXPECT_EQ(polecenia(5), std::vector<uint8_t>{cmd::GetConfig});
    EXPECT_TRUE(polecenia(2).empty());
    EXPECT_TRUE(seams.boxes.empty());  // the emulated reader answered

    sim->addFault(255, readersim::Fault::deviceError(0, cmd::InternalOff));
    // With both the switch-off and the configuration read failing, two boxes come up, each taking
    // one queued Ok: the device error first, then the failed switch-off.
    sim->addFault(5, readersim::Fault::deviceError(0, cmd::GetConfig));
    seams.answer(Answer::Ok);
    seams.answer(Answer::Ok);
    okno().OffEmulowanieWewnetrznego();
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, "Poważny błąd czytnika.");
    EXPECT_EQ(seams.boxes[1].text, "Nie powiodło się wyłączenie emulacji czytnika wewnętrznego.");
}

} // namespace
} // namespace pracownicy_test

namespace pracownicy_test {
namespace {

TEST_F(Uprawnienia, ReaderOptionsGoThroughTheReaderListAndReadTheReaderAgain)
{
    otworz();
    // Two rows, the current reader not among them and none selected: nothing.
    admin::globalne().AdresCzytnika = 9;
    czytniki()->clearSelection();
    // With no row to go by, the options button opens no dialog.
    okno().cmdEdytujUpr_Click();
    EXPECT_TRUE(seams.dialogsOpened.isEmpty());

    uint8_t numerWOknie = 0;
    bool zOknaPracownikow = false;
    // The handler records the current reader and the employee-window flag as they stand when the
    // options open, then accepts.
    seams.onDialog("diaOptions", [&](QDialog&) {
        numerWOknie = admin::globalne().AdresCzytnika;
        zOknaPracownikow = admin::globalne().OpcjeZOknaPracownikow;
        return int(QDialog::Accepted);
    });
    wybierzCzytniki({3});
    sim->clearLog();
    // Selecting reader 3 makes it the current reader for the options; once they are accepted, the
    // reader is read again (a GetCardGroup reaches it) and the list keeps all three rows.
    okno().cmdEdytujUpr_Click();
    EXPECT_EQ(seams.dialogsOpened, QStringList({"diaOptions"}));
    EXPECT_EQ(numerWOknie, 3);
    EXPECT_TRUE(zOknaPracownikow);
    EXPECT_EQ(admin::globalne().AdresCzytnika, 3);
    const auto c = polecenia(3);
    EXPECT_NE(std::find(c.begin(), c.end(), cmd::GetCardGroup), c.end());
    EXPECT_EQ(kolumna(czytniki(), 1), QStringList({"002", "003", "005"}));
    EXPECT_TRUE(okno().isEnabled());

    // The reader list loaded for it goes with this window; the link stays.
    okno().close();
    // Deferred deletions are run so that the reader list window's removal can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(seams::programWindows().isLoaded<admin::diaCzytniki>());
    EXPECT_NE(admin::globalne().LinkHandle, nullptr);
}

// A reader renamed in its options shows its new name whole at once, as the
// rows the window opened with do: a name of the full 30 characters is not
// cut while the window can give it room.
TEST_F(Uprawnienia, AReaderRenamedInItsOptionsShowsItsNameWhole)
{
    const QString& nazwa = admin_test::kNazwaCzytnika30;
    numerSystemuWCzytniku(3);
    otworz();
    ASSERT_TRUE(okno().isVisible());
    // Events are processed so that the list is laid out before a row is clicked at its on-screen
    // rectangle.
    QApplication::processEvents();
    QTreeWidgetItem* biuro = czytniki()->topLevelItem(czytnikWiersz(3) - 1);
    // Here a real click on reader 3's row is what makes it current, not a selection set in code.
    QTest::mouseClick(czytniki()->viewport(), Qt::LeftButton, {}, czytniki()->visualItemRect(biuro).center());
    EXPECT_EQ(admin::globalne().AdresCzytnika, 3);
    nazwaWOpcjach(nazwa);
    QTest::mouseClick(okno().cmdEdytujUpr, Qt::LeftButton);
    EXPECT_EQ(seams.dialogsOpened, QStringList({"diaOptions"}));
    EXPECT_EQ(kolumna(czytniki(), 2), QStringList({"Brama", nazwa, "Magazyn"}));
    // The window takes the room its list asks for.
    QApplication::processEvents();
    // An empty joined list means no cell of the reader list is cut short.
    EXPECT_EQ(testing_support::ucieteKomorki(czytniki()).join("; ").toStdString(), "");
}

} // namespace
} // namespace pracownicy_test
