/*
 * Tests the about box: its title and version texts, library lines that show only when filled, the
 * e-mail and web links, and OK. Other tests run the box through PokazOProgramie with a dialog hook
 * in place of exec, check version formatting and library lines, and check the frameless splash
 * window.
 */
#include "okna/frm_about.h"
#include "seams/scripted.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace okna;

namespace {

TEST(FrmAbout, TitleVersionAndOnlyTheFilledLibraryLines)
{
    seams::ScriptedSeams seams;
    frmAbout about("Edytor dni wolnych", {2, 0, 13});
    EXPECT_EQ(about.objectName(), "frmAbout");
    EXPECT_EQ(about.windowTitle(), "Informacje o programie Edytor dni wolnych");
    // The release number follows the minor without padding: {2, 0, 13} gives "2.0" then "13".
    EXPECT_EQ(about.lblTitle->text(), "Program wersja 2.013");
    about.lblBaseVersion->setText("Biblioteka podstawowa " + tekstWersjiBiblioteki(1, 2));
    about.show();
    // Visibility is decided at show time, so the test hides the box and shows it again after
    // filling the line.
    EXPECT_TRUE(about.lblCommVersion->isHidden());
    EXPECT_FALSE(about.lblBaseVersion->isHidden());
    about.hide();
    about.lblCommVersion->setText("Biblioteka komunikacyjna wersja 1.04");
    about.show();
    EXPECT_FALSE(about.lblCommVersion->isHidden());

    QTest::mouseClick(about.labEmail, Qt::LeftButton);
    QTest::mouseClick(about.labWWW, Qt::LeftButton);
    // With ScriptedSeams, the clicks are recorded in seams.urls instead of being opened.
    EXPECT_EQ(seams.urls, (QStringList{QString("mailto:") + frmAbout::kEmail,
                                       QString("http://") + frmAbout::kWww}));
    QTest::mouseClick(about.cmdOK, Qt::LeftButton);
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(FrmAbout, AProgramsBoxShowsItsPackageAndLibraryLines)
{
    seams::ScriptedSeams seams;
    QStringList widziane;
    seams.onDialog("frmAbout", [&](QDialog& d) {
        auto& about = static_cast<frmAbout&>(d);
        widziane << about.windowTitle() << about.lblTitle->text() << about.lblPakiet->text()
                 << about.lblCommVersion->text() << about.lblBaseVersion->text().left(22);
        return int(QDialog::Accepted);
    });
    PokazOProgramie(nullptr, "Vororiv", {2, 1, 0}, "Pakiet testowy", "Biblioteka edytora zdarzeń 1.02");
    // With no package text and no library line given, both labels are empty.
    PokazOProgramie(nullptr, "Edytor raportów", {2, 0, 0}, "");
    EXPECT_EQ(widziane, (QStringList{"Informacje o programie Vororiv", "Program wersja 2.10", "Pakiet testowy",
                                     "Biblioteka edytora zdarzeń 1.02", "Biblioteka podstawowa ",
                                     "Informacje o programie Edytor raportów", "Program wersja 2.00", "", "",
                                     "Biblioteka podstawowa "}));
}

TEST(FrmAbout, VersionTexts)
{
    EXPECT_EQ(tekstWersjiProgramu(2, 1, 5), "2.15");
    EXPECT_EQ(tekstWersjiProgramu(2, 0, 13), "2.013");
    EXPECT_EQ(tekstWersjiBiblioteki(1, 2), "1.02");
    // A library minor is padded to two digits: (1, 2) gives "1.02".
    EXPECT_EQ(tekstWersjiBiblioteki(1, 12), "1.12");
}

uint8_t wersja1_4(uint8_t* major, uint8_t* minor, int32_t* iface)
{
    *major = 1;
    *minor = 4;
    *iface = 2;
    return 0;
}

TEST(FrmAbout, ALibraryLineAsksTheLibrarysVersionFunction)
{
    EXPECT_EQ(wierszBiblioteki("Biblioteka podstawowa ", wersja1_4), "Biblioteka podstawowa 1.04");
    // With no version function, the line reads 0.00.
    EXPECT_EQ(wierszBiblioteki("Biblioteka raportu ", nullptr), "Biblioteka raportu 0.00");
}

} // namespace

#include "okna/frm_okno_poczatkowe.h"

namespace {

TEST(FrmOknoPoczatkowe, APictureNamedForTheProgramWithNoFrame)
{
    okna::frmOknoPoczatkowe splash("Edytor dni wolnych");
    EXPECT_EQ(splash.objectName(), "frmOknoPoczatkowe");
    EXPECT_EQ(splash.windowTitle(), "Edytor dni wolnych");
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(splash.Image1->pixmap().isNull());
    EXPECT_EQ(splash.Image1->accessibleName(), "Edytor dni wolnych");
}

} // namespace
