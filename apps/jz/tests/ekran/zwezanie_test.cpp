// The main window on a screen of common width with the longest surname the
// administrator takes (32 letters): narrowed by the user through the window
// system it keeps that width, its lists fit their columns to the smaller
// room, and widened back the cells come back whole. With the platform's
// frame and with a window manager's wider frame told only once the window
// is on the screen.
#include "eventstore/codec.h"
#include "jz_fixture.h"
#include "okna/szerokosc_kolumn.h"
#include "testing/uklad_okna.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace jz_test;

class Zwezanie : public JzFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(Zwezanie, TheMainWindowNarrowsAndItsListsKeepTheirColumnsInView)
{
    if (GetParam())
        seams.hooks().frameMargins = testing_support::ramkaOdOdsloniecia();
    const std::string nazwisko(32, 'W');
    pracownik(7, nazwisko, "Maksymilian", "Dział administracji");
    pracownik(12, "Ek", "Ola");
    czytnik(3, "Brama główna - wejście");
    // A passage of card 7 at reader 3 on 3 March 2004, so the report list
    // holds the surname too.
    const int32_t minuta = libbind::velbase().ZGRB_DateToLong(2004, 3, 3, 7, 45);
    const std::vector<eventstore::EventRecord> z = {{minuta, 7, 0}};
    writeFile(prog.dane() / "ODCZYTY" / eventstore::eventFileName(minuta, 3), eventstore::encodeEventRecords(z));
    jz::frmRoot& w = uruchom();
    w.dtpOd->setDate(QDate(2004, 3, 1));
    w.dtpDo->setDate(QDate(2004, 3, 31));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.cmdPrzelicz, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
    ASSERT_EQ(w.screen()->availableGeometry().width(), 1280);
    ASSERT_FALSE(w.lstPracownicy->findItems(QString::fromStdString(nazwisko), Qt::MatchExactly, 1).isEmpty());
    ASSERT_EQ(w.lstRaport->topLevelItemCount(), 1);

    // The check box's room is not the text's.
    auto poleWyboru = [](const QModelIndex& i) { return i.column() == 0 && i.data(Qt::CheckStateRole).isValid(); };
    EXPECT_TRUE(testing_support::zwezaSieIRozszerza(w, {w.lstCzytniki, w.lstPracownicy, w.lstRaport}, 150,
                                                    okna::SzerokoscPodstawy, poleWyboru));
}

INSTANTIATE_TEST_SUITE_P(Ramki, Zwezanie, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "RamkaPoOdslonieciu" : "RamkaPlatformy");
                         });

} // namespace
