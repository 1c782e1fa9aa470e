// The main window's readout button: the link first, then the chooser in
// place of the main window until the chooser is unloaded.
#include "odczyt_fixture.h"
#include "okno_glowne.h"

using namespace odczyt_test;
using admin::globalne;

namespace {

class PrzyciskOdczytu : public OdczytFixture {
protected:
    void SetUp() override
    {
        OdczytFixture::SetUp();
        if (IsSkipped())
            return;
        czytnik(1, "Brama", true);
        // The pseudo-terminal opens on kPort, and the port setting is pointed at it so the
        // button's link opens against it.
        pty = std::make_unique<testing_support::PseudoTerminal>(kPort);
        ASSERT_TRUE(pty->ok());
        globalne().ustawienia.port = QString::number(kPort);
        // The main window is shown first, so hiding it can be checked.
        okno.show();
    }
    admin::OknoGlowne okno;
};

} // namespace

TEST_F(PrzyciskOdczytu, OpensTheLinkAndShowsTheChooserInPlaceOfTheMainWindow)
{
    QTest::mouseClick(okno.cmdOdczytZdarzen, Qt::LeftButton);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_NE(globalne().LinkHandle, nullptr);
    EXPECT_FALSE(okno.isVisible());
    ASSERT_TRUE(wyborZaladowany());
    EXPECT_TRUE(wybor().isVisible());
    // Only the one reader added to the store, "Brama", is listed.
    EXPECT_EQ(wybor().liczbaWierszy(), 1);

    QTest::mouseClick(wybor().cmdPowrot, Qt::LeftButton);
    EXPECT_FALSE(wyborZaladowany());
    EXPECT_TRUE(okno.isVisible());
}

TEST_F(PrzyciskOdczytu, ABusyPortKeepsTheMainWindow)
{
    // A link is opened on the same port before the click so that the port is busy. It is closed
    // afterwards.
    ZGRC_Link* inny = libbind::velcomm().ZGRC_Open(kPort);
    ASSERT_NE(inny, nullptr);
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdOdczytZdarzen, Qt::LeftButton);
    libbind::velcomm().ZGRC_Close(inny);

    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Port COM7 jest zajęty przez inny program.");
    // When the port is busy, no link handle is kept and the chooser is never loaded.
    EXPECT_EQ(globalne().LinkHandle, nullptr);
    EXPECT_TRUE(okno.isVisible());
    EXPECT_FALSE(wyborZaladowany());
}
