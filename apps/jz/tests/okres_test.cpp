// The report period typed into the main window's pickers as a user types it.
#include "jz_fixture.h"
#include "testing/zakres_dat.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

class OkresJz : public jz_test::JzFixture {};

// Every range of the table typed as a user types it: the period the program
// keeps and writes at its end is the range typed, no day of it past today.
TEST_F(OkresJz, RangesTypedEndByEnd)
{
    using testing_support::dzien;
    for (const testing_support::PrzypadekZakresu& p : testing_support::przypadkiZakresu()) {
        SCOPED_TRACE(p.nazwa);
        const QDate dzis = dzien(p.dzis);
        clock.wall = {dzis.year(), dzis.month(), dzis.day(), 9, 0, 0, 0, 0};
        okno.reset();
        jz::resetGlobalne();
        instancja::Zwolnij("JZ");
        jz::frmRoot& w = uruchom();
        testing_support::ustawPoczatek(*w.dtpOd, *w.dtpDo, p);
        w.show();
        QApplication::setActiveWindow(&w);
        testing_support::wpiszZakres(*w.dtpOd, *w.dtpDo, p);
        EXPECT_EQ(w.dtpOd->date(), dzien(p.wynikOdDzis));
        EXPECT_EQ(w.dtpDo->date(), dzien(p.wynikDoDzis));
        seams.answer(seams::Answer::Yes);
        QTest::mouseClick(w.cmdZamknij, Qt::LeftButton);
        const std::string zapisany = testing_support::readFile(ini());
        const std::string okres = std::string("[OD]=") + p.wynikOdDzis + "\r\n[DO]=" + p.wynikDoDzis + "\r\n";
        EXPECT_NE(zapisany.find(okres), std::string::npos) << zapisany;
    }
}

} // namespace
