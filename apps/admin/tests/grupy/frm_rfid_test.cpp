/*
 * Tests the RFID card list window and its add/edit dialog on a temporary data tree. The fixture
 * writes RFID.DAT and employee files, opens the window through the program-window registry, and
 * scripts the dialog through a seam callback that runs when a dialog of that name opens. Dialog
 * tests build frmDodajRFID directly, fill its fields, press its buttons and keys, and check the
 * recorded message boxes and the dotted number it builds. Window tests click the window's buttons,
 * compare list rows joined with "|", and check what closing writes back to the file. A
 * parameterised suite checks that added or edited rows show their cells uncut.
 */
#include "rejestr_okien.h"
#include "grupy_fixture.h"
#include "testing/komorki_cale.h"
#include "testing/uklad_okna.h"
#include "kolumny.h"

#include "admindata/rfid.h"
#include "frm_rfid.h"
#include "okno_glowne.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <utility>
#include <vector>

using namespace admin;
using namespace grupy_test;

namespace {

// Adds to the data-tree fixture the RFID file path, a record builder and helpers that open the
// window and script the add dialog.
class Rfid : public DaneFixture {
protected:
    // The upper-case name that tests seed and read back; a window that creates the file anew
    // writes "rfid.dat" instead, as one test checks.
    fs::path plikRFID() const { return dane() / "GRP" / "RFID.DAT"; }
    // Delegates to admindata::rekordRFID, so test bytes use the record layout the window reads;
    // concatenated records make a whole file.
    static std::string rekord(int16_t card, std::array<uint8_t, 5> bytes) { return admindata::rekordRFID(card, bytes); }

    frmRFID& otworz()
    {
        // Opened with no parent; the registry then returns the loaded instance, and that reference
        // only lives while the window stays loaded, since TearDown unloads every window.
        frmRFID::Otworz(nullptr);
        return seams::programWindows().get<frmRFID>();
    }
    // The dialog gets these texts typed and "&OK" clicked; cancelled when OK refuses them.
    void wpisz(const QString& card, const QStringList& parts)
    {
        // Card and parts are captured by value because the callback runs later, when the window
        // opens the dialog; parts must hold at least five entries.
        seams.onDialog("frmDodajRFID", [card, parts](QDialog& d) {
            auto& dlg = static_cast<frmDodajRFID&>(d);
            dlg.txtNrKarty->setText(card);
            for (int i = 0; i < 5; ++i)
                dlg.txtNrRFID[static_cast<size_t>(i)]->setText(parts[i]);
            dlg.cmdOk_Click();
            // Cancelling after a refused OK gives the window a rejected dialog instead of one
            // still waiting for input.
            if (dlg.result() != QDialog::Accepted)
                dlg.cmdAnuluj_Click();
            return dlg.result();
        });
    }
};

TEST_F(Rfid, CardAndPartValidation)
{
    // A non-empty message expects exactly one information box with that text and focus back on the
    // named field; an empty one expects acceptance and the dotted number.
    struct Case {
        QString card;
        QStringList parts;
        QString message;  // empty: accepted
        int focusPart;    // the part named by the message, -1 the card
        QString number;
    };
    // Valid parts used where only the card is under test.
    const QStringList good{"12", "1", "255", "101", "7"};
    // Card 0, negatives, 1000, text and an empty card are refused while " 7 " is trimmed; parts of
    // 0, 256 or empty are refused; leading zeros are accepted and each part prints as three
    // digits, so 12 becomes 012 and 7 becomes 007.
    const Case cases[] = {
        {"0", good, "Błąd wpisu w polu numeru karty.", -1, {}},
        {"-3", good, "Błąd wpisu w polu numeru karty.", -1, {}},
        {"1000", good, "Błąd wpisu w polu numeru karty.", -1, {}},
        {"karta", good, "Błąd wpisu w polu numeru karty.", -1, {}},
        {"", good, "Błąd wpisu w polu numeru karty.", -1, {}},
        {" 7 ", good, {}, 0, "012.001.255.101.007"},
        {"5", {"12", "0", "255", "101", "7"}, "Błąd wpisu w polu numeru RFID.", 1, {}},
        {"5", {"12", "1", "255", "101", "256"}, "Błąd wpisu w polu numeru RFID.", 4, {}},
        {"5", {"", "1", "2", "3", "4"}, "Błąd wpisu w polu numeru RFID.", 0, {}},
        {"5", {"007", "7", "1", "2", "3"}, {}, 0, "007.007.001.002.003"},
        {"998.5", good, {}, 0, "012.001.255.101.007"},  // rounds to the even 998
    };
    QTreeWidget lista;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card.toStdString() + " / " + c.parts.join(',').toStdString());
        // A fresh dialog per case keeps one case's Anulowano, NumerRFID and focus from reaching
        // the next.
        frmDodajRFID dlg(&lista, false);
        // Chosen before typing, so the focus check compares against the field the message names.
        QLineEdit* focusTarget = c.focusPart < 0 ? dlg.txtNrKarty : dlg.txtNrRFID[static_cast<size_t>(c.focusPart)];
        // Shown and made active so hasFocus can report true after a refused OK.
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        dlg.txtNrKarty->setText(c.card);
        for (int i = 0; i < 5; ++i)
            dlg.txtNrRFID[static_cast<size_t>(i)]->setText(c.parts[i]);
        // Focus starts on OK, so a refused case proves the dialog moved it back to the bad field.
        dlg.cmdOk->setFocus();
        // Counting from here keeps earlier cases' boxes out of this case's checks.
        const size_t before = seams.boxes.size();
        // An answer is queued only where a box is expected.
        if (!c.message.isEmpty())
            seams.answer(seams::Answer::Ok);
        dlg.cmdOk_Click();
        if (c.message.isEmpty()) {
            EXPECT_EQ(seams.boxes.size(), before);
            EXPECT_FALSE(dlg.Anulowano);
            EXPECT_EQ(dlg.NumerRFID, c.number);
        } else {
            ASSERT_EQ(seams.boxes.size(), before + 1);
            EXPECT_EQ(seams.boxes.back().text, c.message);
            EXPECT_EQ(seams.boxes.back().icon, seams::Icon::Information);
            EXPECT_EQ(seams.boxes.back().title, "Administrator");
            // A refusal sets Anulowano but keeps the dialog visible, so the user can correct the
            // field.
            EXPECT_TRUE(dlg.Anulowano);
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_TRUE(focusTarget->hasFocus());
        }
    }
    // liczbaZPola rounds halves to even: 998.5 and 997.5 both give 998, which is why the 998.5
    // card case above is accepted; blanks around the number are trimmed.
    EXPECT_EQ(liczbaZPola("998.5"), 998);
    EXPECT_EQ(liczbaZPola("997.5"), 998);
    EXPECT_EQ(liczbaZPola(" 7 "), 7);
}

TEST_F(Rfid, TabFollowsTheScreenRowByRow)
{
    QTreeWidget lista;
    frmDodajRFID dlg(&lista, false);
    // The random fill stands beside the card field.
    EXPECT_EQ(testing_support::nazwyLancuchaTab(dlg, dlg.txtNrKarty),
              QStringList({"txtNrKarty", "cmdRND", "txtNrRFID", "txtNrRFID", "txtNrRFID", "txtNrRFID",
                           "txtNrRFID", "cmdOk", "cmdAnuluj"}));
    // Typed in that order, the values land in their fields.
    dlg.txtNrKarty->setFocus();
    // After the card, one Tab reaches the random button, so each loop turn's Tab moves on to the
    // next part before typing.
    QTest::keyClicks(dlg.txtNrKarty, "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (const char* czesc : {"12", "1", "255", "101", "7"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), czesc);
    }
    QStringList czesci;
    // Reading back all five parts shows each typed batch landed in a different field, in order.
    for (QLineEdit* pole : dlg.txtNrRFID)
        czesci << pole->text();
    EXPECT_EQ(dlg.txtNrKarty->text(), "5");
    EXPECT_EQ(czesci, QStringList({"12", "1", "255", "101", "7"}));
}

TEST_F(Rfid, ColumnsShowTheirHeadersAndContentsAtStart)
{
    {
        // Opened with no file: the list is empty, yet its columns must still be visible.
        frmRFID& pusta = otworz();
        EXPECT_EQ(pusta.lstRFID->topLevelItemCount(), 0);
        admin_test::expectKolumnyWidoczne(pusta.lstRFID);
        // Closed before the data is written, so the next otworz loads a new window that reads the
        // files.
        pusta.cmdWyjdz_Click();
    }
    zapiszPracownika("WIERZBICKOWSKIEWICZ.005",
                     pracownik("Wierzbickowskiewicz", "Maksymilianna", 5, std::nullopt));
    // Card 5 has a holder from the employee file written above; card 9 has none.
    writeFile(plikRFID(), rekord(5, {212, 201, 255, 101, 7}) + rekord(9, {9, 9, 9, 9, 9}));
    frmRFID& okno = otworz();
    ASSERT_EQ(okno.lstRFID->topLevelItemCount(), 2);
    // Row 0 is card 5's; its holder's surname fills column 3.
    EXPECT_EQ(okno.lstRFID->topLevelItem(0)->text(3), "Wierzbickowskiewicz");
    admin_test::expectKolumnyWidoczne(okno.lstRFID);
}

TEST_F(Rfid, AddingShowsTheRowWithItsHolder)
{
    zapiszPracownika("KOWALSKI.005", pracownik("Kowalski", "Jan", 5, std::nullopt));
    frmRFID& okno = otworz();
    EXPECT_EQ(okno.windowTitle(), "Administrator - lista kart RFID");
    // The dialog script is set again before each click with that click's values.
    wpisz("5", {"12", "1", "255", "101", "7"});
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    wpisz("3", {"1", "2", "3", "4", "5"});
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    // Rows are ordered by card, 003 before 005 though added later; a card with no employee file
    // shows question marks in both name columns, and a holder's first name fills column 2 and
    // surname column 3.
    EXPECT_EQ(wiersze(okno.lstRFID), QStringList({"003|001.002.003.004.005|??????????????|??????????????",
                                                  "005|012.001.255.101.007|Jan|Kowalski"}));
    // The row just added is the one left selected.
    ASSERT_EQ(okno.lstRFID->selectedItems().size(), 1);
    EXPECT_EQ(okno.lstRFID->selectedItems()[0]->text(0), "003");
}

TEST_F(Rfid, ADuplicateCardIsRefusedOnAddAndAcceptedOnEditOfItself)
{
    writeFile(plikRFID(), rekord(5, {1, 2, 3, 4, 5}) + rekord(9, {9, 9, 9, 9, 9}));
    frmRFID& okno = otworz();
    // Card "005" matches the stored card 5, so the add is refused with the longer duplicate
    // message and the list keeps two rows.
    wpisz("005", {"7", "7", "7", "7", "7"});
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    EXPECT_EQ(seams.boxes.back().text, "Błąd wpisu w polu numeru karty. Numer karty ma przydzielony numer RFID.");
    EXPECT_EQ(okno.lstRFID->topLevelItemCount(), 2);

    // Editing fills the dialog from the row; the row's own card is no duplicate.
    seams.onDialog("frmDodajRFID", [](QDialog& d) {
        auto& dlg = static_cast<frmDodajRFID&>(d);
        EXPECT_EQ(dlg.txtNrKarty->text(), "005");
        EXPECT_EQ(dlg.txtNrRFID[4]->text(), "5");
        // Only the first part changes; the dialog was filled from the row, so the other parts stay
        // 2 to 5.
        dlg.txtNrRFID[0]->setText("200");
        dlg.cmdOk_Click();
        return dlg.result();
    });
    const size_t boxes = seams.boxes.size();
    // Selection cleared so the 005 row alone is edited.
    okno.lstRFID->clearSelection();
    wiersz(okno.lstRFID, "005")->setSelected(true);
    QTest::mouseClick(okno.cmdEdytuj, Qt::LeftButton);
    // No new box: editing a row to its own card raises no duplicate message.
    EXPECT_EQ(seams.boxes.size(), boxes);
    EXPECT_EQ(wiersze(okno.lstRFID), QStringList({"005|200.002.003.004.005|??????????????|??????????????",
                                                  "009|009.009.009.009.009|??????????????|??????????????"}));

    // Changing a row to another row's card is accepted too.
    wpisz("9", {"1", "1", "1", "1", "1"});
    QTest::mouseClick(okno.cmdEdytuj, Qt::LeftButton);
    EXPECT_EQ(wiersze(okno.lstRFID), QStringList({"009|001.001.001.001.001|??????????????|??????????????",
                                                  "009|009.009.009.009.009|??????????????|??????????????"}));
}

TEST_F(Rfid, CancellingTheDialogLeavesTheListUnchanged)
{
    writeFile(plikRFID(), rekord(5, {1, 2, 3, 4, 5}));
    frmRFID& okno = otworz();
    seams.onDialog("frmDodajRFID", [](QDialog& d) {
        auto& dlg = static_cast<frmDodajRFID&>(d);
        dlg.txtNrKarty->setText("7");
        // Escape cancels and sets Anulowano even though the card field was changed.
        QTest::keyClick(dlg.txtNrKarty, Qt::Key_Escape);
        EXPECT_TRUE(dlg.Anulowano);
        return dlg.result();
    });
    // The same cancelling script answers both the add and the edit.
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    wiersz(okno.lstRFID, "005")->setSelected(true);
    QTest::mouseClick(okno.cmdEdytuj, Qt::LeftButton);
    EXPECT_EQ(wiersze(okno.lstRFID), QStringList({"005|001.002.003.004.005|??????????????|??????????????"}));
}

TEST_F(Rfid, DeletingRemovesEverySelectedRow)
{
    writeFile(plikRFID(), rekord(1, {1, 1, 1, 1, 1}) + rekord(2, {2, 2, 2, 2, 2}) + rekord(3, {3, 3, 3, 3, 3}) +
                              rekord(4, {4, 4, 4, 4, 4}));
    frmRFID& okno = otworz();
    // With nothing selected the button removes no row.
    QTest::mouseClick(okno.cmdUsun, Qt::LeftButton);  // none selected
    EXPECT_EQ(okno.lstRFID->topLevelItemCount(), 4);
    for (const char* card : {"001", "003", "004"})
        wiersz(okno.lstRFID, card)->setSelected(true);
    // The Delete key on the list removes all three selected rows at once.
    QTest::keyClick(okno.lstRFID, Qt::Key_Delete);
    EXPECT_EQ(wiersze(okno.lstRFID), QStringList({"002|002.002.002.002.002|??????????????|??????????????"}));
}

TEST_F(Rfid, ClosingWritesTheFileInReverseListOrder)
{
    // Two whole records plus one extra byte; the extra byte shows no row.
    writeFile(plikRFID(), rekord(9, {9, 9, 9, 9, 9}) + rekord(3, {1, 2, 3, 4, 255}) + std::string(1, '\x07'));
    OknoGlowne glowne;
    glowne.show();
    // The main window's RFID button opens the list and hides the main window until it closes.
    QTest::mouseClick(glowne.cmdRFID, Qt::LeftButton);
    EXPECT_FALSE(glowne.isVisible());
    frmRFID& okno = seams::programWindows().get<frmRFID>();
    ASSERT_TRUE(okno.isVisible());
    EXPECT_EQ(wiersze(okno.lstRFID).size(), 2);
    // Card 3 shows first though stored second; part 255 prints as 255.
    EXPECT_EQ(wiersze(okno.lstRFID)[0], "003|001.002.003.004.255|??????????????|??????????????");

    // Unchanged: still written, the last row first (and without the stray byte).
    QTest::mouseClick(okno.cmdWyjdz, Qt::LeftButton);
    // List order 003, 009 reversed gives 9 then 3, the file's own record order, so an unchanged
    // file reads back equal apart from the extra byte.
    EXPECT_EQ(readFile(plikRFID()), rekord(9, {9, 9, 9, 9, 9}) + rekord(3, {1, 2, 3, 4, 255}));
    // Exiting unloads the window from the registry and shows the main window again, with no box.
    EXPECT_FALSE(seams::programWindows().isLoaded<frmRFID>());
    EXPECT_TRUE(glowne.isVisible());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Rfid, AdditionsReachTheFileWhenTheWindowIsClosedByItsFrame)
{
    frmRFID& okno = otworz();
    wpisz("7", {"1", "2", "3", "4", "255"});
    // Insert on the add button opens the dialog as a click does.
    QTest::keyClick(okno.cmdDodaj, Qt::Key_Insert);
    // Nothing is written while the window stays open.
    EXPECT_FALSE(fs::exists(plikRFID()));
    // close() acts as the frame's close button and writes the list as the exit button does.
    okno.close();
    // A new file takes the name "rfid.dat". 07 00, then 1.0, 2.0, 3.0, 4.0 and 255.0 as little-endian doubles.
    const std::string expected("\x07\x00"
                               "\x00\x00\x00\x00\x00\x00\xF0\x3F"
                               "\x00\x00\x00\x00\x00\x00\x00\x40"
                               "\x00\x00\x00\x00\x00\x00\x08\x40"
                               "\x00\x00\x00\x00\x00\x00\x10\x40"
                               "\x00\x00\x00\x00\x00\xE0\x6F\x40",
                               42);
    EXPECT_EQ(readFile(dane() / "GRP" / "rfid.dat"), expected);
}

TEST_F(Rfid, AFileLockedAtOpeningIsNotErasedAndTheWindowIsReadOnly)
{
    const std::string content = rekord(5, {1, 2, 3, 4, 5});
    writeFile(plikRFID(), content);
    {
        // InnyProgram holds the file for this scope, so opening the window meets a lock.
        InnyProgram inny(plikRFID());
        seams.answer(seams::Answer::Ok);
        frmRFID& okno = otworz();
        // Exactly one box: the lock message, whose two parts are joined by "\r".
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].text, "Dane RFID są zablokowane przez inny program.\rPoczekaj chwilę i powtórz operację.");
        EXPECT_TRUE(okno.isVisible());
        // Read-only means no rows loaded and the add, delete and edit buttons disabled while exit
        // stays enabled.
        EXPECT_TRUE(okno.tylkoDoOdczytu());
        EXPECT_EQ(okno.lstRFID->topLevelItemCount(), 0);
        EXPECT_FALSE(okno.cmdDodaj->isEnabled());
        EXPECT_FALSE(okno.cmdUsun->isEnabled());
        EXPECT_FALSE(okno.cmdEdytuj->isEnabled());
        EXPECT_TRUE(okno.cmdWyjdz->isEnabled());
        // Insert on the list is ignored too, shown by no dialog having opened.
        QTest::keyClick(okno.lstRFID, Qt::Key_Insert);  // no dialog opens
        EXPECT_TRUE(seams.dialogsOpened.isEmpty());
    }
    // The holder has let go by the time the window closes: still nothing is written.
    QTest::keyClick(seams::programWindows().get<frmRFID>().lstRFID, Qt::Key_Escape);
    EXPECT_FALSE(seams::programWindows().isLoaded<frmRFID>());
    EXPECT_EQ(readFile(plikRFID()), content);
    // Closing a read-only window raises no further box.
    EXPECT_EQ(seams.boxes.size(), 1u);
}

// A row added or edited shows its cells whole at once, as the window showed
// its rows when it opened: on a first use the columns opened as wide as
// their titles only, and an edit may bring a card's holder with a longer
// name.
struct Posiadacz {
    std::string plik;  // in PERSONEL
    std::string nazwisko, imie;
    // Written into the employee's history, linking the holder to the RFID row with this card.
    uint16_t karta;
};
struct WpisRFID {
    const char* nazwa;
    std::vector<std::pair<int16_t, std::array<uint8_t, 5>>> plik;  // RFID.DAT at opening; none: an empty file
    std::vector<Posiadacz> posiadacze;
    const char* przycisk;  // the button clicked
    QString wiersz;        // the card of the row clicked first; empty: none
    // Six texts: the card, then the five parts.
    QStringList pola;      // typed over the card and the five parts
    QString wynik;         // the row the list then shows
};

// Gives gtest the case name for failure output instead of the struct's bytes.
void PrintTo(const WpisRFID& w, std::ostream* os) { *os << w.nazwa; }

class RfidCale : public Rfid, public ::testing::WithParamInterface<WpisRFID> {
protected:
    // The dialog as the user fills it: the card field clicked, each field's
    // text typed over what it held with Enter after it, Enter on "&OK".
    void wypelnijDialog(const QStringList& pola)
    {
        // pola is captured by value because the callback runs when the window opens the dialog.
        seams.onDialog("frmDodajRFID", [pola](QDialog& d) {
            auto& dlg = static_cast<frmDodajRFID&>(d);
            dlg.show();
            QApplication::setActiveWindow(&dlg);
            // The dialog must be active for the mouse click and focus checks to hold.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
            QTest::mouseClick(dlg.txtNrKarty, Qt::LeftButton);
            // The order focus must follow: each field is checked to hold focus before typing,
            // since Enter should move it on.
            const std::array<QLineEdit*, 6> kolejne{dlg.txtNrKarty,  dlg.txtNrRFID[0], dlg.txtNrRFID[1],
                                                    dlg.txtNrRFID[2], dlg.txtNrRFID[3], dlg.txtNrRFID[4]};
            for (size_t i = 0; i < kolejne.size(); ++i) {
                EXPECT_EQ(QApplication::focusWidget(), kolejne[i]) << "field " << i;
                // Ctrl+A selects the old text so typing replaces it; in the edit case the dialog
                // opens filled from the row.
                QTest::keyClick(kolejne[i], Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(kolejne[i], pola[static_cast<int>(i)]);
                QTest::keyClick(kolejne[i], Qt::Key_Return);
            }
            EXPECT_EQ(QApplication::focusWidget(), dlg.cmdOk);
            QTest::keyClick(dlg.cmdOk, Qt::Key_Return);
            // A refusal fails the test, then cancels so the window is not left waiting on the
            // dialog.
            if (dlg.result() != QDialog::Accepted) {
                ADD_FAILURE() << "the dialog refused " << pola.join(',').toStdString();
                dlg.cmdAnuluj_Click();
            }
            return dlg.result();
        });
    }
};

TEST_P(RfidCale, TheRowShowsItsCellsWholeAtOnce)
{
    const WpisRFID& w = GetParam();
    std::string plik;
    // An empty w.plik writes an empty file.
    for (const auto& [karta, czesci] : w.plik)
        plik += rekord(karta, czesci);
    writeFile(plikRFID(), plik);
    for (const Posiadacz& p : w.posiadacze)
        zapiszPracownika(p.plik, pracownik(p.nazwisko, p.imie, p.karta, std::nullopt));
    frmRFID& okno = otworz();
    ASSERT_TRUE(okno.isVisible());
    // Lets the window finish its first layout, so column widths are those it opened with.
    QApplication::processEvents();
    if (!w.wiersz.isEmpty()) {
        QTreeWidgetItem* klikniety = wiersz(okno.lstRFID, w.wiersz);
        ASSERT_NE(klikniety, nullptr);
        // Clicked at the row's centre in the viewport, selecting it as a user would before the
        // edit button.
        QTest::mouseClick(okno.lstRFID->viewport(), Qt::LeftButton, {},
                          okno.lstRFID->visualItemRect(klikniety).center());
    }
    wypelnijDialog(w.pola);
    auto* przycisk = okno.findChild<QPushButton*>(w.przycisk);
    ASSERT_NE(przycisk, nullptr);
    QTest::mouseClick(przycisk, Qt::LeftButton);
    // Exactly one dialog opened during the whole test.
    EXPECT_EQ(seams.dialogsOpened, QStringList({"frmDodajRFID"}));
    EXPECT_EQ(wiersze(okno.lstRFID), QStringList({w.wynik}));
    // The window takes the room its list asks for.
    QApplication::processEvents();
    // ucieteKomorki lists cells whose text does not fit; an empty join means every cell is whole.
    EXPECT_EQ(testing_support::ucieteKomorki(okno.lstRFID).join("; ").toStdString(), "");
}

// The name lambda uses nazwa as the test name suffix, so each nazwa must be a valid, unique
// identifier.
INSTANTIATE_TEST_SUITE_P(
    DodajIEdytuj, RfidCale,
    ::testing::Values(
        // A first use: the columns opened as wide as their titles.
        WpisRFID{"AddOnAnEmptyFile", {}, {}, "cmdDodaj", {}, {"1", "200", "1", "1", "1", "1"},
                 "001|200.001.001.001.001|??????????????|??????????????"},
        // The card changed to one whose holder's names are longer than the row's.
        WpisRFID{"EditToACardWithALongerHolder",
                 {{1, {200, 1, 1, 1, 1}}},
                 {{"CHRZ_SZCZY_EWOSZYCKA.002", "Chrząszczyżewoszycka", "Maksymilianna-Bogumiła", 2}},
                 "cmdEdytuj", "001", {"2", "200", "1", "1", "1", "1"},
                 "002|200.001.001.001.001|Maksymilianna-Bogumiła|Chrząszczyżewoszycka"}),
    [](const ::testing::TestParamInfo<WpisRFID>& i) { return std::string(i.param.nazwa); });

TEST_F(Rfid, RandomValuesLieInTheirRanges)
{
    QTreeWidget lista;
    frmDodajRFID dlg(&lista, false);
    // Fifty draws, each checked: the card within 0 to 998 and each part within 0 to 254.
    for (int i = 0; i < 50; ++i) {
        dlg.cmdRND_Click();
        // A text that liczbaZPola cannot parse fails the ASSERT and ends the test.
        const std::optional<int32_t> card = liczbaZPola(dlg.txtNrKarty->text());
        ASSERT_TRUE(card);
        EXPECT_GE(*card, 0);
        EXPECT_LE(*card, 998);
        for (QLineEdit* part : dlg.txtNrRFID) {
            const std::optional<int32_t> v = liczbaZPola(part->text());
            ASSERT_TRUE(v);
            EXPECT_GE(*v, 0);
            EXPECT_LE(*v, 254);
        }
    }
}

TEST_F(Rfid, EnterMovesThroughTheFieldsToOk)
{
    QTreeWidget lista;
    frmDodajRFID dlg(&lista, false);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.txtNrKarty->setFocus();
    // Enter on the card moves to the first part, skipping the random button that Tab reaches.
    QTest::keyClick(dlg.txtNrKarty, Qt::Key_Return);
    EXPECT_TRUE(dlg.txtNrRFID[0]->hasFocus());
    for (size_t i = 0; i < 4; ++i)
        QTest::keyClick(dlg.txtNrRFID[i], Qt::Key_Return);
    EXPECT_TRUE(dlg.txtNrRFID[4]->hasFocus());
    // Enter in the last part only moves to OK without pressing it: the dialog stays open and no
    // box shows.
    QTest::keyClick(dlg.txtNrRFID[4], Qt::Key_Return);
    EXPECT_TRUE(dlg.cmdOk->hasFocus());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(seams.boxes.empty());
}

} // namespace
