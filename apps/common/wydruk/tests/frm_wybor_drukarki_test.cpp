/*
 * Tests the port-choice window. The tests cover binding it to a program's settings fields, how its
 * radio buttons and the other-port box write the port name and number back, and what Pokaz
 * returns. The fixture binds a fresh settings struct before each test. Its pokaz helper scripts
 * the modal dialog, so a test's actions run while the window is open and the dialog's result
 * becomes Pokaz's answer. The tests expect 1 after Drukuj and 3 after cancelling or closing, with
 * the channel field set to 3 at each showing.
 */
#include "seams/scripted.h"
#include "wydruk/frm_wybor_drukarki.h"

#include <QTest>

using namespace wydruk;

namespace {

// Stands in for the program's settings. These defaults are what ZastosujUstawienia loads, so port
// number 0 yields the name lpt1 in TitleAndControls.
struct Program {
    QString NazwaPortu;
    uint8_t NumerPortu = 0;
    uint8_t StandardOgonkow = 0;
    // The other-port text the box starts with; OtherThenLpt1DisablesTheBox sees it copied into
    // NazwaPortu as soon as Inny is clicked.
    QString Inny = "LPT4";
    uint8_t Kanal = 0;
};

class PortOkno : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Binding comes first, because ZastosujUstawienia sets the buttons and the box from the
        // bound fields.
        okno.Powiaz({&p.NazwaPortu, &p.NumerPortu, &p.StandardOgonkow, &p.Inny, &p.Kanal});
        okno.ZastosujUstawienia();
    }
    // Shows the window; `dzialanie` acts on it while it is open.
    uint8_t pokaz(std::function<void()> dzialanie)
    {
        // The handler stands in for the modal loop: it shows the dialog, runs the test's actions,
        // and returns whatever result they left on it.
        s.onDialog("frmWyborDrukarki", [&, dzialanie](QDialog& d) {
            EXPECT_EQ(p.Kanal, 3);  // every showing starts cancelled
            d.show();
            dzialanie();
            return d.result();
        });
        return okno.Pokaz();
    }

    seams::ScriptedSeams s;
    Program p;
    frmWyborDrukarki okno;
};

} // namespace

TEST_F(PortOkno, TitleAndControls)
{
    EXPECT_EQ(okno.windowTitle(), "Duvuvedu - wybór portu");
    EXPECT_EQ(okno.findChild<QRadioButton*>("optLPT(3)")->text(), "Inny");
    EXPECT_EQ(okno.findChild<QRadioButton*>("optFont(4)")->text(), "Bez polskich znaków");
    EXPECT_EQ(p.NazwaPortu, "lpt1");
    EXPECT_FALSE(okno.txtLpt->isEnabled());
}

TEST_F(PortOkno, OtherPortTypedWithBlanks)
{
    EXPECT_EQ(pokaz([&] {
                  okno.optLPT[3]->click();
                  EXPECT_TRUE(okno.txtLpt->isEnabled());
                  // Blanks around the typed path are trimmed before it is stored as both the port
                  // name and the other-port setting.
                  okno.txtLpt->setText("  /dev/usb/lp0  ");
                  QTest::mouseClick(okno.cmdDrukuj, Qt::LeftButton);
              }),
              1);
    EXPECT_EQ(p.NazwaPortu, "/dev/usb/lp0");
    EXPECT_EQ(p.NumerPortu, 3);
    EXPECT_EQ(p.Inny, "/dev/usb/lp0");
    EXPECT_FALSE(okno.isVisible());
}

TEST_F(PortOkno, Lpt2WhateverTheBoxHolds)
{
    // Text left in the box does not matter once LPT2 is chosen, because the name comes from the
    // button.
    okno.txtLpt->setText("COS");
    EXPECT_EQ(pokaz([&] {
                  okno.optLPT[1]->click();
                  QTest::mouseClick(okno.cmdDrukuj, Qt::LeftButton);
              }),
              1);
    EXPECT_EQ(p.NazwaPortu, "lpt2");
    EXPECT_EQ(p.NumerPortu, 1);
    EXPECT_FALSE(okno.txtLpt->isEnabled());
}

TEST_F(PortOkno, OtherThenLpt1DisablesTheBox)
{
    pokaz([&] {
        okno.optLPT[3]->click();
        EXPECT_EQ(p.NazwaPortu, "LPT4");  // the box's text, untrimmed
        okno.optLPT[0]->click();
        QTest::mouseClick(okno.cmdDrukuj, Qt::LeftButton);
    });
    EXPECT_EQ(p.NazwaPortu, "lpt1");
    EXPECT_FALSE(okno.txtLpt->isEnabled());
}

TEST_F(PortOkno, CancelledMazoviaStaysChosen)
{
    EXPECT_EQ(pokaz([&] {
                  // The charset option chosen before cancelling stays in StandardOgonkow;
                  // cancelling changes only the channel answer.
                  okno.optFont[3]->click();
                  QTest::mouseClick(okno.cmdAnuluj, Qt::LeftButton);
              }),
              3);
    EXPECT_EQ(p.StandardOgonkow, 3);
    EXPECT_EQ(p.Kanal, 3);
}

TEST_F(PortOkno, ClosingTheWindowCancels)
{
    // Starting from 1 shows that each showing resets the channel to 3, rather than keeping the
    // previous answer.
    p.Kanal = 1;
    EXPECT_EQ(pokaz([&] { okno.close(); }), 3);
    EXPECT_EQ(p.Kanal, 3);
    // and shown again, Drukuj prints
    EXPECT_EQ(pokaz([&] { QTest::mouseClick(okno.cmdDrukuj, Qt::LeftButton); }), 1);
}

TEST(PortOknoUstawienia, OtherPortFromTheSettingsPrintsThere)
{
    // Each pass builds its own seams, settings and window, so the two other-port values cannot
    // affect each other.
    for (const QString& inny : {QString("LPT4"), QString("LPT7")}) {
        seams::ScriptedSeams s;
        Program p;
        p.NumerPortu = 3;
        p.Inny = inny;
        p.StandardOgonkow = 2;
        frmWyborDrukarki okno;
        okno.Powiaz({&p.NazwaPortu, &p.NumerPortu, &p.StandardOgonkow, &p.Inny, &p.Kanal});
        okno.ZastosujUstawienia();
        EXPECT_TRUE(okno.optLPT[3]->isChecked());
        EXPECT_TRUE(okno.optFont[2]->isChecked());
        EXPECT_TRUE(okno.txtLpt->isEnabled());
        s.onDialog("frmWyborDrukarki", [&](QDialog& d) {
            d.show();
            QTest::mouseClick(okno.cmdDrukuj, Qt::LeftButton);
            return d.result();
        });
        // Printing without touching any control makes the stored other-port value the port name
        // and keeps charset choice 2.
        EXPECT_EQ(okno.Pokaz(), 1);
        EXPECT_EQ(p.NazwaPortu, inny);
        EXPECT_EQ(p.StandardOgonkow, 2);
    }
}
