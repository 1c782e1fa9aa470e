// The export period typed into the main window's pickers as a user types it.
#include "eksport_fixture.h"
#include "frm_root.h"
#include "plik_ini.h"
#include "testing/zakres_dat.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace eksport_test;

namespace {

class OkresEksportu : public EksportFixture {};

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
        QTest::mouseClick(okno.cmdWyjdz, Qt::LeftButton);
        EXPECT_EQ(readFile(prog / "EKSPORT.INI"),
                  eksport::trescPlikuINI(dzien(p.wynikOdDzis), dzien(p.wynikDoDzis)).toStdString());
    }
}

} // namespace
