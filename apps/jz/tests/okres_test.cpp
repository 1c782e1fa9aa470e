// The report period typed into the main window's pickers as a user types it.
#include "jz_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

class OkresJz : public jz_test::JzFixture {};

// A last day typed past today (the clock's 12-12-2026) becomes today once it is
// finished, and only then; the first day keeps its day.
TEST_F(OkresJz, ALastDayTypedPastTodayBecomesToday)
{
    jz::frmRoot& w = uruchom();
    w.dtpDo->setDate(QDate(2026, 10, 31));
    w.dtpOd->setDate(QDate(2026, 10, 1));
    w.show();
    QApplication::setActiveWindow(&w);
    auto* pole = w.dtpDo->findChild<QLineEdit*>();
    QTest::mouseClick(pole, Qt::LeftButton, {}, QPoint(2, pole->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), w.dtpDo);
    QTest::keyClicks(QApplication::focusWidget(), "31-01-2027");
    EXPECT_EQ(w.dtpDo->date(), QDate(2026, 10, 31)) << "taken before it was finished";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.dtpOd->date(), QDate(2026, 10, 1));
    EXPECT_EQ(w.dtpDo->date(), QDate(2026, 12, 12));
}

} // namespace
