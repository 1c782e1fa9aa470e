/*
 * Drives the day dialog frmEdycjaDnia over the main window's lstDniWolne, which the Wolnik fixture
 * builds. Rows are put in with dodajWiersz, and the dialog is either built directly or scripted
 * through naDialog when cmdDodaj or cmdEdytuj opens it. Afterwards the tests check the list rows,
 * the selection, the globals and the boxes that seams recorded. SprawdzDate is first tested on its
 * own for clashes, then come whole add and change runs, the fields' limits and the focus moves
 * made by Return, Up and Down. Every test that runs the dialog's real exec also sets a timer that
 * closes the dialog if it is still open, so a failure ends the test instead of blocking it.
 */
#include "wolnik_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace wolnik;
using namespace wolnik_test;

namespace {

// A row of the same day and month as the new day but of another year.
struct Zderzenie {
    // Whether the existing 25-12-2004 row is marked yearly.
    bool wierszRoczny;
    // The dialog's chkCykl state for the new day, 25-12-2006.
    bool nowyRoczny;
    // Adding with nothing selected, adding with the clashing row selected, or edit mode with
    // another row selected as the one being changed.
    enum Tryb { DodanieBezZaznaczenia, DodanieZZaznaczeniem, Zmiana } tryb;
    bool kolizja;
};

// The fixture's window and seams plus one Zderzenie per run.
class Kolizje : public Wolnik, public ::testing::WithParamInterface<Zderzenie> {};

TEST_P(Kolizje, SameDayAndMonthOfAnotherYear)
{
    const Zderzenie& z = GetParam();
    zaladuj();
    // The last argument marks the row selected; only the adding-with-selection mode selects it.
    dodajWiersz(25, 12, 2004, "Boże Narodzenie", z.wierszRoczny,
                z.tryb == Zderzenie::DodanieZZaznaczeniem);
    // In edit mode this second row holds the selection, so the 2004 row is not the one left out of
    // the check.
    if (z.tryb == Zderzenie::Zmiana)
        dodajWiersz(1, 1, 2006, "Zmieniany", false, true);  // the row being changed
    // The same flag is then given to SprawdzDate as its second argument.
    globalne().TrybEdycji = z.tryb == Zderzenie::Zmiana;
    frmEdycjaDnia d(okno.lstDniWolne);
    d.chkCykl->setChecked(z.nowyRoczny);
    // The expected value is whether SprawdzDate reports a clash with the 2004 row.
    EXPECT_EQ(d.SprawdzDate(dzien(25, 12, 2006), globalne().TrybEdycji), z.kolizja);
}

using Z = Zderzenie;
// The twelve combinations of the two yearly flags and the three modes. With nothing selected,
// every combination is expected to clash. Two rows expect a clash when the existing row is yearly:
// adding with it selected while the new day is not yearly, and edit mode whatever the new day is.
INSTANTIATE_TEST_SUITE_P(
    Macierz, Kolizje,
    ::testing::Values(Z{true, false, Z::DodanieBezZaznaczenia, true}, Z{true, false, Z::DodanieZZaznaczeniem, true},
                      Z{true, false, Z::Zmiana, true}, Z{true, true, Z::DodanieBezZaznaczenia, true},
                      Z{true, true, Z::DodanieZZaznaczeniem, false}, Z{true, true, Z::Zmiana, true},
                      Z{false, true, Z::DodanieBezZaznaczenia, true}, Z{false, true, Z::DodanieZZaznaczeniem, false},
                      Z{false, true, Z::Zmiana, true}, Z{false, false, Z::DodanieBezZaznaczenia, true},
                      Z{false, false, Z::DodanieZZaznaczeniem, false}, Z{false, false, Z::Zmiana, false}));

TEST_F(Wolnik, SameDateClashesAndTheChangedRowIsLeftOut)
{
    zaladuj();
    // A selected, non-yearly row with the very date that is checked next.
    dodajWiersz(3, 5, 2004, "Konstytucja", false, true);
    globalne().TrybEdycji = false;
    frmEdycjaDnia d(okno.lstDniWolne);
    // Without edit mode, a row clashes even while it is selected.
    EXPECT_TRUE(d.SprawdzDate(dzien(3, 5, 2004), false));  // even selected
    d.chkCykl->setChecked(true);
    // In edit mode the selected row is the one being changed and is skipped, so no other row is
    // left to clash.
    EXPECT_FALSE(d.SprawdzDate(dzien(3, 5, 2004), true));  // the only row, being changed

    okno.lstDniWolne->clearSelection();
    // The newly selected row becomes the one being changed, so 3-5-2004 is checked again. It is
    // not yearly and neither is the new day, so another year gives no clash.
    dodajWiersz(11, 11, 2004, "Niepodległość", false, true);
    d.chkCykl->setChecked(false);
    EXPECT_FALSE(d.SprawdzDate(dzien(3, 5, 2007), true));
}

TEST_F(Wolnik, AnAddedDayGoesBeforeTheFirstLaterRowAndIsSelected)
{
    zaladuj();
    dodajWiersz(1, 5, 2005, "Święto Pracy", false);
    dodajWiersz(3, 5, 2005, "Konstytucja", false);
    dodajWiersz(1, 11, 2005, "Wszystkich Świętych", false);
    naDialog([](frmEdycjaDnia& d) {
        d.dtpData->setDate(QDate(2005, 8, 15));
        // The spaces around the description are expected to be trimmed from the list cell.
        d.txtOpis->setText("  Wniebowzięcie  ");
        d.cmdOk->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    // The new row goes between 03-05 and 01-11, before the first row with a later date; "--------"
    // is the yearly column of a day that is not yearly.
    EXPECT_EQ(wiersze(), (QStringList{"01-05-2005|Święto Pracy|--------", "03-05-2005|Konstytucja|--------",
                                      "15-08-2005|Wniebowzięcie|--------",
                                      "01-11-2005|Wszystkich Świętych|--------"}));
    EXPECT_EQ(zaznaczone(), QStringList{"15-08-2005"});
    // The hidden data role holds the day's minute value, the same number dzien builds.
    EXPECT_EQ(okno.lstDniWolne->topLevelItem(2)->data(0, frmRoot::kRolaDaty).toInt(), dzien(15, 8, 2005));
    EXPECT_TRUE(globalne().Zmiana);
}

TEST_F(Wolnik, AChangedDayMovesToItsPlace)
{
    zaladuj();
    dodajWiersz(1, 5, 2005, "Święto Pracy", false);
    dodajWiersz(3, 5, 2005, "Konstytucja", false);
    // Only the last row is selected, so Edytuj opens it.
    dodajWiersz(1, 11, 2005, "Wszystkich Świętych", false, true);
    naDialog([](frmEdycjaDnia& d) {
        EXPECT_EQ(d.windowTitle(), "Edycja dnia wolnego");
        d.dtpData->setDate(QDate(2005, 1, 2));
        d.cmdOk->click();
    });
    QTest::mouseClick(okno.cmdEdytuj, Qt::LeftButton);
    // The changed row leaves the last position and goes to the top, because 02-01 comes before
    // every other date; the selection follows it.
    EXPECT_EQ(wiersze(), (QStringList{"02-01-2005|Wszystkich Świętych|--------",
                                      "01-05-2005|Święto Pracy|--------", "03-05-2005|Konstytucja|--------"}));
    EXPECT_EQ(zaznaczone(), QStringList{"02-01-2005"});
}

TEST_F(Wolnik, ADescriptionOfSpacesOrAClashKeepsTheDialogOpen)
{
    zaladuj();
    dodajWiersz(3, 5, 2004, "Konstytucja", false);
    // One Ok answer for each of the two boxes that the dialog raises.
    seams.answer(seams::Answer::Ok);
    seams.answer(seams::Answer::Ok);
    naDialog([](frmEdycjaDnia& d) {
        d.txtOpis->setText("   ");
        d.cmdOk->click();
        // result() still has its initial value, because the dialog is not done after a refused Ok.
        EXPECT_EQ(d.result(), QDialog::Rejected);  // still open: no result yet
        d.dtpData->setDate(QDate(2004, 5, 3));
        d.txtOpis->setText("Konstytucja");
        // Same date as the existing non-yearly row, so a clash box is shown and the dialog stays
        // open until Anuluj.
        d.cmdOk->click();
        d.cmdAnuluj->click();
    });
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    EXPECT_EQ(teksty(), (std::vector<QString>{"Brak opisu.", "Data istnieje na liście dni wolnych."}));
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Information);
    // Neither refused Ok nor the cancel adds a row or marks a change.
    EXPECT_EQ(wiersze().size(), 1);
    EXPECT_FALSE(globalne().Zmiana);
}

TEST_F(Wolnik, TheDialogsFields)
{
    zaladuj();
    frmEdycjaDnia d(okno.lstDniWolne);
    EXPECT_EQ(d.dtpData->displayFormat(), "dd-MM-yyyy");
    EXPECT_EQ(d.dtpData->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(d.dtpData->maximumDate(), QDate(2099, 12, 31));
    EXPECT_EQ(d.chkCykl->text(), "Dzień występuje cyklicznie");
    // One character more than the description's limit of 80, to show that the extra key is
    // dropped.
    QTest::keyClicks(d.txtOpis, QString(81, 'x'));
    EXPECT_EQ(d.txtOpis->text(), QString(80, 'x'));
    EXPECT_EQ(d.cmdOk->text(), "&Ok");
    EXPECT_EQ(d.cmdAnuluj->text(), "&Anuluj");
}

// The date typed into the focused picker as the dialog shows it, dashes and
// all, is the day listed and saved.
TEST_F(Wolnik, ATypedDateIsTheDaySaved)
{
    zaladuj();
    okno.show();
    QString fokus;
    // A zero timer fires once exec's own loop is running, so the clicks reach the real modal
    // dialog.
    QTimer::singleShot(0, [&fokus] {
        auto* d = qobject_cast<frmEdycjaDnia*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Key clicks go to the focus widget, which needs the dialog to be the active window.
        QApplication::setActiveWindow(d);
        auto klawisz = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        // The focus is read before any key is typed, to prove the date picker starts with it.
        fokus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::keyClicks(QApplication::focusWidget(), "01-11-2004");
        klawisz(Qt::Key_Return);  // -> chkCykl
        klawisz(Qt::Key_Return);  // -> txtOpis
        QTest::keyClicks(QApplication::focusWidget(), "Wszystkich Swietych");
        d->cmdOk->click();
        if (d->isVisible())
            d->reject();  // a refused Ok fails the test below, never hangs it
    });
    // The dialog runs its real exec instead of a scripted answer, so typed keys go through the
    // widgets.
    seams.onDialog("frmEdycjaDnia", [](QDialog& d) { return d.exec(); });
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    EXPECT_EQ(fokus, "dtpData");
    EXPECT_EQ(wiersze(), QStringList{"01-11-2004|Wszystkich Swietych|--------"});
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
    // The typed date and description reach the saved file as one non-yearly record.
    EXPECT_EQ(testing_support::readFile(plik()), rekord(dzien(1, 11, 2004), "Wszystkich Swietych", false));
}

TEST_F(Wolnik, EnterOnlyMovesTheFocus)
{
    zaladuj();
    frmEdycjaDnia d(okno.lstDniWolne);
    QStringList path;
    // Runs inside d.exec's loop, so the key presses go through the dialog's own handling.
    QTimer::singleShot(0, &d, [&] {
        // Called directly to put the focus where the dialog places it on showing.
        d.Form_Activate();
        auto step = [&](int key) {
            QWidget* w = d.focusWidget();
            // The dialog itself gets the key when no child has the focus.
            QTest::keyClick(w ? w : &d, static_cast<Qt::Key>(key));
            path << (d.focusWidget() ? d.focusWidget()->objectName() : "?");
        };
        path << (d.focusWidget() ? d.focusWidget()->objectName() : "?");
        step(Qt::Key_Return);  // date -> check box
        step(Qt::Key_Return);  // -> description
        step(Qt::Key_Up);      // -> date
        step(Qt::Key_Return);
        step(Qt::Key_Return);
        step(Qt::Key_Down);    // description -> Ok
        step(Qt::Key_Return);  // Ok -> Anuluj, nothing pressed
        step(Qt::Key_Return);  // Anuluj -> date
        // The 5 that exec returns proves the loop was still running, so Return never closed the
        // dialog.
        d.done(5);
    });
    // If a key had ended exec with any other code, the check on 5 fails; if the loop got stuck,
    // this still ends it after five seconds.
    QTimer::singleShot(5000, &d, [&] { d.done(6); });  // never hangs
    EXPECT_EQ(d.exec(), 5);
    EXPECT_EQ(path, (QStringList{"dtpData", "chkCykl", "txtOpis", "dtpData", "chkCykl", "txtOpis", "cmdOk",
                                 "cmdAnuluj", "dtpData"}));
    // No box and no row: Return on Ok or Anuluj pressed neither button.
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(okno.lstDniWolne->topLevelItemCount(), 0);
}

TEST_F(Wolnik, EscapeInTheDialogChangesNothingAndStartsNoExit)
{
    zaladuj();
    dodajWiersz(3, 5, 2004, "Konstytucja", false, true);
    // A pending change, so Escape on the main window would ask the exit question; this checks that
    // Escape in the dialog does not reach it.
    globalne().Zmiana = true;
    okno.show();
    okno.cmdDodaj->setFocus();
    bool closedByEsc = false;
    QTimer::singleShot(0, [this, &closedByEsc] {
        // The dialog is a child of the main window and is found there while its exec runs.
        auto* d = okno.findChild<frmEdycjaDnia*>();
        ASSERT_NE(d, nullptr);
        d->txtOpis->setText("Nowy");
        d->txtOpis->setFocus();
        // Checked first, so that the Escape that follows is the key that closes the dialog.
        QTest::keyClick(d->txtOpis, Qt::Key_Return);  // Enter only moves the focus
        EXPECT_TRUE(d->isVisible());
        QTest::keyPress(d->txtOpis, Qt::Key_Escape);
        QTest::keyRelease(d->txtOpis, Qt::Key_Escape);
        closedByEsc = !d->isVisible();
        if (d->isVisible())
            d->reject();  // a failed Esc fails the test below, never hangs it
    });
    seams.onDialog("frmEdycjaDnia", [](QDialog& d) { return d.exec(); });
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    EXPECT_TRUE(closedByEsc);
    EXPECT_EQ(wiersze(), QStringList{"03-05-2004|Konstytucja|--------"});
    EXPECT_TRUE(seams.boxes.empty());  // no exit question
    EXPECT_TRUE(seams.ends.empty());
}

} // namespace
