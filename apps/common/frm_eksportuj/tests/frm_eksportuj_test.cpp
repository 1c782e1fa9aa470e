/*
 * Checks the progress window's controls and caption, and that cancelling or closing sets only the
 * flag. It also checks that the window stays enabled while the main window is disabled, and that
 * its window state is copied onto the main window. The library handle's bar positions and pumps
 * are checked, and PostepOkna is checked to show a previously minimised window normal with a fresh
 * status and bar.
 */
#include "frm_eksportuj/frm_eksportuj.h"
#include "frm_eksportuj/postep_okna.h"

#include "seams/scripted.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using frm_eksportuj::frmEksportuj;

TEST(frmEksportuj, ItsControlsAndCaption)
{
    frmEksportuj okno;
    EXPECT_EQ(okno.windowTitle(), "Vororiv");
    EXPECT_EQ(okno.findChild<QPushButton*>("cmdPrzerwij")->text(), "&Przerwij");
    ASSERT_TRUE(okno.findChild<QLabel*>("lblStatus"));
    auto* bar = okno.findChild<QProgressBar*>("prgBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    frmEksportuj jz("Generowanie raportu");
    EXPECT_EQ(jz.windowTitle(), "Generowanie raportu");
}

TEST(frmEksportuj, PrzerwijAndClosingOnlySetTheFlag)
{
    // The scripted seams are in place for the test's whole scope.
    seams::ScriptedSeams s;
    frmEksportuj okno;
    okno.show();
    EXPECT_FALSE(okno.przerwano());
    QTest::mouseClick(okno.cmdPrzerwij, Qt::LeftButton);
    EXPECT_TRUE(okno.przerwano());
    // Cancelling leaves the window open; only the run reacts to the flag.
    EXPECT_TRUE(okno.isVisible());
    okno.wyczyscPrzerwanie();
    EXPECT_FALSE(okno.przerwano());
    okno.close();
    EXPECT_TRUE(okno.przerwano());
    EXPECT_FALSE(okno.isVisible());
}

TEST(frmEksportuj, StaysUsableWhileTheMainWindowIsDisabledAndCarriesItsState)
{
    seams::ScriptedSeams s;
    QMainWindow glowne;
    glowne.show();
    frmEksportuj okno;
    okno.ustawGlowneOkno(&glowne);
    // No Qt parent, so disabling the main window cannot disable this one.
    EXPECT_EQ(okno.parentWidget(), nullptr);
    glowne.setEnabled(false);
    okno.show();
    EXPECT_TRUE(okno.isEnabled());
    QTest::mouseClick(okno.cmdPrzerwij, Qt::LeftButton);
    EXPECT_TRUE(okno.przerwano());

    // changeEvent passes the minimised state on to the main window; going back to no state
    // restores it.
    okno.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(glowne.windowState() & Qt::WindowMinimized);
    okno.setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(glowne.windowState() & Qt::WindowMinimized);
}

TEST(frmEksportuj, TheLibraryDrivesTheBarAndPumpsThroughTheSeams)
{
    seams::ScriptedSeams s;
    frmEksportuj okno;
    VelProgress* p = okno.pasekBiblioteki();
    platform::progressRange(p, 0, 100);
    platform::progressPosition(p, 40);
    EXPECT_EQ(okno.prgBar->value(), 40);
    // A position past the range's top shows as the maximum, 100.
    platform::progressPosition(p, 140);
    EXPECT_EQ(okno.prgBar->value(), 100);
    platform::progressPump(p);
    // Each progressPump call counts one pump of the scripted seams.
    EXPECT_EQ(s.pumps, 1);
    // ustawPasek works on the same bar after the library set its range.
    okno.ustawPasek(7);
    EXPECT_EQ(okno.prgBar->value(), 7);
}

// Either way a run brings up the window minimised by the last one in its
// normal state, with the new status and the bar back at 0.
TEST(frmEksportuj, ARunShowsTheWindowNormalWithItsStatusAndAnEmptyBar)
{
    for (const auto pokazanie : {frm_eksportuj::Pokazanie::BezStanu, frm_eksportuj::Pokazanie::Normalnie}) {
        seams::ScriptedSeams s;
        frmEksportuj okno;
        frm_eksportuj::PostepOkna postep(okno, pokazanie);
        okno.ustawStatus("poprzedni");
        okno.ustawPasek(60);
        // Leaves the window minimised and hidden, as a finished earlier run would, with old status
        // and a bar at 60.
        okno.showMinimized();
        okno.hide();
        postep.pokaz("Odczyt");
        EXPECT_TRUE(okno.isVisible());
        EXPECT_FALSE(okno.windowState() & Qt::WindowMinimized);
        EXPECT_EQ(okno.lblStatus->text(), "Odczyt");
        EXPECT_EQ(okno.prgBar->value(), 0);
        QTest::mouseClick(okno.cmdPrzerwij, Qt::LeftButton);
        EXPECT_TRUE(postep.przerwano());
        postep.wyczyscPrzerwanie();
        EXPECT_FALSE(postep.przerwano());
        postep.ukryj();
        EXPECT_FALSE(okno.isVisible());
    }
}

} // namespace
