// The groups window on a screen of common width with the longest surname
// the administrator takes (32 letters): narrowed by the user through the
// window system it keeps that width, its lists fit their columns to the
// smaller room, and widened back the cells come back whole. With the
// platform's frame and with a window manager's wider frame told only once
// the window is on the screen.
#include "grupy/grupy_fixture.h"
#include "frm_grupy.h"
#include "okna/szerokosc_kolumn.h"
#include "testing/uklad_okna.h"

#include <QScreen>
#include <QTest>

using namespace grupy_test;

namespace {

class Zwezanie : public DaneFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(Zwezanie, TheGroupsWindowNarrowsAndItsListsKeepTheirColumnsInView)
{
    if (GetParam())
        seams.hooks().frameMargins = testing_support::ramkaOdOdsloniecia();
    zapiszGrupy({"Dział administracji"});
    zapiszPracownika("WWWWWWWW.001", pracownik(std::string(32, 'W'), "Maksymilian", 1, "Dział administracji"));
    zapiszPracownika("NOWAK.002", pracownik("Nowak", "Anna", 2, std::nullopt));
    admin::frmGrupy::Otworz(nullptr);
    admin::frmGrupy& okno = seams::programWindows().get<admin::frmGrupy>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QCoreApplication::processEvents();
    ASSERT_EQ(okno.screen()->availableGeometry().width(), 1280);
    ASSERT_EQ(wiersz(okno.lstListaPracownikow, "001")->text(1).toStdString(), std::string(32, 'W'));
    EXPECT_TRUE(testing_support::zwezaSieIRozszerza(okno, {okno.lstListaGrup, okno.lstListaPracownikow}, 150,
                                                    okna::SzerokoscPodstawy));
}

INSTANTIATE_TEST_SUITE_P(Ramki, Zwezanie, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "RamkaPoOdslonieciu" : "RamkaPlatformy");
                         });

} // namespace
