/*
 * Tests the hidden brick game window frmTMP and the key buffer that opens it. Most tests build a
 * fresh frmTMP, set the ball's position and direction fields directly, run a single Zegar_Timer
 * step, and then check the new direction and the position of optPila. The brick test calls
 * Form_Activate first so that the bricks are laid out, and the layout test also checks that the
 * bricks and paddle end up where expected. The key test feeds characters one at a time to
 * lstPracownicy_KeyPress. It uses ScriptedSeams to catch the frmTMP dialog and the message box, so
 * nothing waits for a user.
 */
#include "jz_gra/frm_tmp.h"
#include "seams/scripted.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using jz::frmTMP;

// Form_Activate makes 61 bricks. Brick 0 stays hidden and bricks 1..60 form 5 rows of 12, where
// brick 1+(r-1)*12+c sits at (32c, 17r). For example, r=2, c=3 gives brick 16 at (96, 34). Each
// brick is 33 wide on a 32 step, so neighbours overlap by one pixel.
TEST(Gra, BricksAtWidth390AreSixtyInFiveRows)
{
    frmTMP g;
    g.Form_Activate();
    ASSERT_EQ(g.width(), 390);
    ASSERT_EQ(g.cmdCegla.size(), 61u);
    EXPECT_TRUE(g.cmdCegla[0]->isHidden());
    const QColor kolory[] = {{187, 255, 187}, {187, 187, 255}, {255, 17, 238}, {255, 187, 187}, {255, 240, 119}};
    for (int r = 1; r <= 5; ++r) {
        for (int c = 0; c <= 11; ++c) {
            const QPushButton* b = g.cmdCegla[static_cast<size_t>(1 + (r - 1) * 12 + c)];
            EXPECT_EQ(b->geometry(), QRect(32 * c, 17 * r, 33, 17)) << r << " " << c;
            EXPECT_FALSE(b->isHidden());
            EXPECT_EQ(b->palette().color(QPalette::Button), kolory[r - 1]);
        }
    }
    // The paddle sits 20 above the window's bottom at 197, and it is 65 wide once the game is
    // activated.
    EXPECT_EQ(g.lblPaleta->y(), 197 - 20);
    EXPECT_EQ(g.szerokoscPalety, 65);
    EXPECT_FALSE(g.optPila->isChecked());
}

TEST(Gra, BallStartsUpAndToTheRight)
{
    frmTMP g;
    // Without Form_Activate, one tick moves the ball by (+1, -1), so the starting direction is up
    // and to the right. The tick also leaves the timer running at 10.
    EXPECT_EQ(g.x, 145);
    EXPECT_EQ(g.y, 128);
    g.Zegar_Timer();
    EXPECT_EQ(g.optPila->pos(), QPoint(146, 127));
    EXPECT_EQ(g.Zegar->interval(), 10);
    EXPECT_TRUE(g.Zegar->isActive());
}

TEST(Gra, EdgesAndPaddleReflect)
{
    struct Przypadek {
        const char* opis;
        double x, y;
        int16_t dx, dy;
        int16_t oczekiwaneDx, oczekiwaneDy;
    };
    // The paddle stands at left 100, top 177; the ball touches it at y 163.
    const Przypadek przypadki[] = {
        {"left edge", 0, 100, -1, 1, 1, 1},
        {"top edge", 200, 0, 1, -1, 1, 1},
        {"right edge", 376, 100, 1, 1, -1, 1},
        {"just inside the right edge", 375, 100, 1, 1, 1, 1},
        {"bottom edge", 300, 197, 1, 1, 1, -1},
        {"just inside the bottom edge", 300, 196, 1, 1, 1, 1},
        {"paddle, 14 left of it", 85, 162, 1, 1, 1, -1},
        {"paddle, 15 left of it", 84, 162, 1, 1, 1, 1},
        {"paddle, its right end", 164, 162, 1, 1, 1, -1},
        {"paddle, past its right end", 165, 162, 1, 1, 1, 1},
        {"paddle, one above", 120, 161, 1, 1, 1, 1},
        {"paddle, one below", 120, 163, 1, 1, 1, 1},
    };
    for (const Przypadek& p : przypadki) {
        // A fresh window for each case, so no direction or position carries over from the last
        // case.
        frmTMP g;
        g.lblPaleta->move(100, 177);
        g.szerokoscPalety = 65;
        g.x = p.x;
        g.y = p.y;
        g.dx = p.dx;
        g.dy = p.dy;
        g.Zegar_Timer();
        EXPECT_EQ(g.dx, p.oczekiwaneDx) << p.opis;
        EXPECT_EQ(g.dy, p.oczekiwaneDy) << p.opis;
        EXPECT_EQ(g.optPila->pos(), QPoint(static_cast<int>(p.x + p.dx), static_cast<int>(p.y + p.dy))) << p.opis;
    }
}

TEST(Gra, AHitHidesTheBrickUnderTheBall)
{
    frmTMP g;
    g.Form_Activate();
    g.lblPaleta->move(0, 177);
    // Into row 3 (tops 51..67), column 4 (lefts 128..160) from below.
    g.x = 139;
    g.y = 68;
    g.dx = 1;
    g.dy = -1;
    g.Zegar_Timer();
    EXPECT_EQ(g.dy, 1);
    // Row 3 and column 4 give index 1+(3-1)*12+4 = 29. Only that brick may be hidden after the
    // hit, and the ball must turn downward.
    const size_t trafiona = 1 + 2 * 12 + 4;
    for (size_t i = 1; i < g.cmdCegla.size(); ++i)
        EXPECT_EQ(g.cmdCegla[i]->isHidden(), i == trafiona) << i;
    // The same place again: the brick is gone, the ball goes on.
    g.x = 139;
    g.y = 68;
    g.dy = -1;
    g.Zegar_Timer();
    EXPECT_EQ(g.dy, -1);
}

TEST(Gra, KeyBufferOpensTheGameOnlyOnTheWholeWord)
{
    struct Przypadek {
        const char* opis;
        QString klawisze;
        bool otwiera;
        QString bufor;
    };
    // The buffer empties on Enter (13), on a match, and when it reaches 26 characters. With 26
    // q's, the buffer empties on the last q and "pirowent" then matches. With 25 q's, the "p" is
    // the 26th character, so the buffer empties there and "irowent" is left. The comparison is
    // case-sensitive.
    const Przypadek przypadki[] = {
        {"after Enter", "abc\rpirowent", true, ""},
        {"at a fresh start", "pirowent", true, ""},
        {"after a prefix", "xpirowent", false, "xpirowent"},
        {"in capitals", "\rPirowent", false, "Pirowent"},
        {"after 26 other characters", QString(26, 'q') + "pirowent", true, ""},
        {"after 25 other characters", QString(25, 'q') + "pirowent", false, "irowent"},
        {"Enter empties", "piro\r", false, ""},
    };
    for (const Przypadek& p : przypadki) {
        seams::ScriptedSeams seams;
        int gier = 0;
        // This stands in for the game dialog named "frmTMP". It counts how often the dialog opens,
        // checks its title and size, and closes it with Escape so the call returns Rejected.
        seams.onDialog("frmTMP", [&](QDialog& d) {
            ++gier;
            EXPECT_EQ(d.windowTitle(), "Form1");
            EXPECT_EQ(d.size(), QSize(390, 197));
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_EQ(d.result(), QDialog::Rejected);
            return d.result();
        });
        // The single message box that comes with opening the game gets a scripted Ok answer.
        if (p.otwiera)
            seams.answer(seams::Answer::Ok);
        QString bufor;
        for (QChar c : p.klawisze)
            jz::lstPracownicy_KeyPress(bufor, static_cast<int16_t>(c.unicode()));
        EXPECT_EQ(gier, p.otwiera ? 1 : 0) << p.opis;
        EXPECT_EQ(bufor, p.bufor) << p.opis;
        if (p.otwiera) {
            ASSERT_EQ(seams.boxes.size(), 1u) << p.opis;
            EXPECT_EQ(seams.boxes[0].text, "Arcanoid enabled");
            EXPECT_EQ(seams.boxes[0].title, "JZ");
            EXPECT_EQ(seams.boxes[0].icon, seams::Icon::None);
            EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::Ok);
        } else {
            EXPECT_TRUE(seams.boxes.empty()) << p.opis;
        }
    }
}

} // namespace
