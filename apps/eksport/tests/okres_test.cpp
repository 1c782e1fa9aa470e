// The export period typed into the main window's pickers as a user types it.
#include "eksport_fixture.h"
#include "frm_root.h"
#include "plik_ini.h"
#include "testing/zakres_dat.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace eksport_test;

namespace {

class OkresEksportu : public EksportFixture {};

// A click into the last day and a day of the next year typed, on two todays:
// the first day keeps its day; the last is the day typed, or today when the
// day typed lies later.
TEST_F(OkresEksportu, ALastDayTypedIntoTheNextYear)
{
    struct Przypadek {
        platform::LocalDateTime dzis;
        QDate wynik;
    };
    const Przypadek przypadki[] = {
        {{2027, 2, 15, 9, 0, 0, 0, 1}, QDate(2027, 1, 31)},
        {{2026, 12, 12, 10, 0, 0, 0, 6}, QDate(2026, 12, 12)},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.wynik.toString("dd-MM-yyyy").toStdString());
        clock.wall = p.dzis;
        eksport::frmRoot okno;
        okno.dtpDo->setDate(QDate(2026, 10, 31));
        okno.dtpOd->setDate(QDate(2026, 10, 1));
        okno.show();
        QApplication::setActiveWindow(&okno);

        auto* pole = okno.dtpDo->findChild<QLineEdit*>();
        QTest::mouseClick(pole, Qt::LeftButton, {}, QPoint(2, pole->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), okno.dtpDo);
        QTest::keyClicks(QApplication::focusWidget(), "31-01-2027");
        EXPECT_EQ(okno.dtpDo->date(), QDate(2026, 10, 31)) << "taken before it was finished";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        EXPECT_EQ(okno.dtpOd->date(), QDate(2026, 10, 1));
        EXPECT_EQ(okno.dtpDo->date(), p.wynik);
        EXPECT_EQ(okno.dtpDo->text(), p.wynik.toString("dd-MM-yyyy"));
    }
    EXPECT_TRUE(seams.boxes.empty());
}

// Every range of the table typed as a user types it: the period the program
// keeps and writes at its end is the range typed, no day of it past today.
TEST_F(OkresEksportu, RangesTypedEndByEnd)
{
    using testing_support::dzien;
    for (const testing_support::PrzypadekZakresu& p : testing_support::przypadkiZakresu()) {
        SCOPED_TRACE(p.nazwa);
        const QDate dzis = dzien(p.dzis);
        clock.wall = {dzis.year(), dzis.month(), dzis.day(), 9, 0, 0, 0, 0};
        eksport::frmRoot okno;
        testing_support::ustawPoczatek(*okno.dtpOd, *okno.dtpDo, p);
        okno.show();
        QApplication::setActiveWindow(&okno);
        testing_support::wpiszZakres(*okno.dtpOd, *okno.dtpDo, p);
        EXPECT_EQ(okno.dtpOd->date(), dzien(p.wynikOdDzis));
        EXPECT_EQ(okno.dtpDo->date(), dzien(p.wynikDoDzis));
        seams.answer(seams::Answer::Yes);
        okno.cmdWyjdz->click();
        EXPECT_EQ(readFile(prog / "EKSPORT.INI"),
                  eksport::trescPlikuINI(dzien(p.wynikOdDzis), dzien(p.wynikDoDzis)).toStdString());
    }
}

} // namespace
