/*
 * Clicks the main window's buttons over the simulated line. The readers button opens the link,
 * then the readers list, whose close button closes the link and clears the open-list pointer. When
 * the port cannot be opened, only the error box appears and the main window stays enabled. The
 * settings button shows the live settings window, whose OK stores the internal-reader mode in the
 * globals and ADMIN.INI.
 */
#include "okno_glowne.h"
#include "system_fixture.h"

using namespace admin;
using namespace system_test;

namespace {

using PrzyciskiOknaGlownego = SystemFixture;

TEST_F(PrzyciskiOknaGlownego, ReadersButtonOpensTheLinkThenTheListWhichClosesIt)
{
    czytnikWMagazynie(2, "Hala");
    OknoGlowne okno;
    QStringList wezly;
    seams.onDialog("diaCzytniki", [&](QDialog& w) {
        auto& d = static_cast<diaCzytniki&>(w);
        EXPECT_NE(globalne().LinkHandle, nullptr);
        EXPECT_EQ(otwartaListaCzytnikow(), &d);
        // The first child of the first tree node shows the number, two spaces and the name.
        wezly << d.TreeView1->topLevelItem(0)->child(0)->text(0);
        d.cmdZamknij->click();
        return QDialog::Accepted;
    });
    okno.cmdCzytniki->click();
    EXPECT_EQ(wezly, QStringList{"2  Hala"});
    EXPECT_EQ(globalne().LinkHandle, nullptr);
    EXPECT_EQ(otwartaListaCzytnikow(), nullptr);
}

TEST_F(PrzyciskiOknaGlownego, ReadersButtonOpensNothingWhenThePortIsBusy)
{
    // COM4 points at a missing path, so opening the link fails.
    setenv("ZELVARO_COM4", (prog / "brak-portu").c_str(), 1);
    globalne().ustawienia.port = "4";
    OknoGlowne okno;
    seams.answer(seams::Answer::Ok);
    okno.cmdCzytniki->click();
    unsetenv("ZELVARO_COM4");
    EXPECT_TRUE(lastBox().text.startsWith("Port COM4 jest zajęty przez inny program.\n"));
    EXPECT_TRUE(seams.dialogsOpened.isEmpty());
    EXPECT_TRUE(okno.isEnabled());
}

TEST_F(PrzyciskiOknaGlownego, SettingsButtonShowsTheLiveSettingsWindow)
{
    OknoGlowne okno;
    seams.onDialog("DiaSystem", [](QDialog& w) {
        auto& d = static_cast<DiaSystem&>(w);
        d.txtSystem->setText("1");
        d.optCzWewnetrzny[1]->click();
        d.OKButton->click();
        return d.result();
    });
    okno.ComSystem->click();
    EXPECT_EQ(globalne().ustawienia.trybWewnetrznego, "Rzeczywisty");
    EXPECT_EQ(trybCzytnikaWewnetrznego(), 1);
    EXPECT_NE(adminIni().find("[EMULACJA]=Rzeczywisty\r\n"), std::string::npos);
}

} // namespace
