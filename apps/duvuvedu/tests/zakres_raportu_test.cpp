// The report period typed into the main window's pickers as a user types it.
#include "duvuvedu_fixture.h"

#include "testing/zakres_dat.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;

class ZakresRaportu : public DuvuveduFixture {
protected:
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}));
    }
};

// A click into the last day and a day of the next year typed: the first day
// keeps its day, the last is the day typed, and the period counts as changed.
TEST_F(ZakresRaportu, ALastDayTypedIntoTheNextYearIsTaken)
{
    ASSERT_TRUE(uruchom());
    okno->dtpOd->setDate(QDate(2026, 10, 1));
    okno->dtpDo->setDate(QDate(2026, 10, 31));
    okno->show();
    QApplication::setActiveWindow(okno.get());
    okno->Form_Activate();
    g().OkresZmieniony = false;

    auto* pole = okno->dtpDo->findChild<QLineEdit*>();
    QTest::mouseClick(pole, Qt::LeftButton, {}, QPoint(2, pole->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), okno->dtpDo);
    QTest::keyClicks(QApplication::focusWidget(), "31-01-2027");
    EXPECT_EQ(okno->dtpDo->date(), QDate(2026, 10, 31)) << "taken before it was finished";
    EXPECT_FALSE(g().OkresZmieniony);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    EXPECT_EQ(okno->dtpOd->date(), QDate(2026, 10, 1));
    EXPECT_EQ(okno->dtpDo->date(), QDate(2027, 1, 31));
    EXPECT_TRUE(g().OkresZmieniony);
    EXPECT_TRUE(seams.boxes.empty());
}

// Every range of the table typed as a user types it: the period is the range
// typed and counts as changed.
TEST_F(ZakresRaportu, RangesTypedEndByEnd)
{
    using testing_support::dzien;
    ASSERT_TRUE(uruchom());
    okno->show();
    QApplication::setActiveWindow(okno.get());
    for (const testing_support::PrzypadekZakresu& p : testing_support::przypadkiZakresu()) {
        SCOPED_TRACE(p.nazwa);
        testing_support::ustawPoczatek(*okno->dtpOd, *okno->dtpDo, p);
        okno->Form_Activate();
        g().OkresZmieniony = false;
        testing_support::wpiszZakres(*okno->dtpOd, *okno->dtpDo, p);
        EXPECT_EQ(okno->dtpOd->date(), dzien(p.wynikOd));
        EXPECT_EQ(okno->dtpDo->date(), dzien(p.wynikDo));
        EXPECT_TRUE(g().OkresZmieniony);
    }
    EXPECT_TRUE(seams.boxes.empty());
}

} // namespace
} // namespace duvuvedu_test
