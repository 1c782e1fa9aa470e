/*
 * Tests the list helpers, which write and read cells of lists chosen by a selector number, bold
 * cells and copy a list's selection into global arrays, together with the loading progress window.
 * The fixture registers eight of its own tree widgets under selectors 1 to 8 through
 * ZarejestrujListe, and TearDown unregisters them before the widgets are destroyed. Rows and
 * columns passed to the helpers count from 1, while Qt's item indexes count from 0.
 */
#include "admin_fixture.h"
#include "frm_progress.h"
#include "lista.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace admin;
using admin_test::AdminFixture;

namespace {

class ListHelpers : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        for (uint8_t sel = 1; sel <= 8; ++sel) {
            lists[sel].setColumnCount(4);
            lists[sel].setSelectionMode(QAbstractItemView::MultiSelection);
            // The callback captures `this`, which is why TearDown must clear every registration
            // before the fixture's widgets are destroyed.
            ZarejestrujListe(sel, [this, sel] { return &lists[sel]; });
        }
    }
    void TearDown() override
    {
        for (uint8_t sel = 1; sel <= 8; ++sel)
            ZarejestrujListe(sel, nullptr);
        AdminFixture::TearDown();
    }
    void fill(uint8_t sel, int rows)
    {
        // Writing to column 1 at positions 1 to N appends rows "r1" to "rN" in order.
        for (int r = 1; r <= rows; ++r)
            WpiszDoListy(1, static_cast<int16_t>(r), QString("r%1").arg(r), sel);
    }
    QTreeWidget lists[9];
};

TEST_F(ListHelpers, FirstColumnInsertsTrimmedRowAtThePosition)
{
    fill(6, 3);
    // With three rows, inserting at position 1 gives four rows: the trimmed "007" is row 1 and
    // "r1" moves to row 2.
    WpiszDoListy(1, 1, "  007  ", 6);
    ASSERT_EQ(lists[6].topLevelItemCount(), 4);
    EXPECT_EQ(CzytajZListy(1, 1, 6), "007");
    EXPECT_EQ(CzytajZListy(1, 2, 6), "r1");
    WpiszDoListy(1, 99, "end", 6);  // past the end: appended
    EXPECT_EQ(CzytajZListy(1, 5, 6), "end");
}

TEST_F(ListHelpers, OtherColumnsSetCellsOfExistingRows)
{
    fill(1, 3);
    WpiszDoListy(3, 2, "Jan ", 1);
    // Only spaces are trimmed, so the tab survives, and setting a cell in another column adds no
    // row.
    WpiszDoListy(4, 2, " \tGrupa", 1);  // only spaces are trimmed
    EXPECT_EQ(CzytajZListy(3, 2, 1), "Jan");
    EXPECT_EQ(lists[1].topLevelItem(1)->text(2), "Jan");
    EXPECT_EQ(CzytajZListy(4, 2, 1), "\tGrupa");
    EXPECT_EQ(lists[1].topLevelItemCount(), 3);
    fill(4, 5);
    EXPECT_EQ(CzytajZListy(1, 5, 4), "r5");
}

TEST_F(ListHelpers, BoldCellsAndPumpsOnce)
{
    fill(1, 2);
    // Row and column 0 change nothing and pump no events; a real cell pumps exactly once.
    PogrubWiersz(0, 0, true, 1);
    EXPECT_EQ(seams.pumps, 0);
    // Column 2 of row 2 is item 1, text index 1, and only that cell becomes bold.
    PogrubWiersz(2, 2, true, 1);
    EXPECT_TRUE(lists[1].topLevelItem(1)->font(1).bold());
    EXPECT_FALSE(lists[1].topLevelItem(1)->font(0).bold());
    EXPECT_EQ(seams.pumps, 1);
    PogrubWiersz(2, 2, false, 1);
    EXPECT_FALSE(lists[1].topLevelItem(1)->font(1).bold());
}

TEST_F(ListHelpers, SelectedRowsFillTheSelectionArrays)
{
    fill(1, 10);
    lists[1].topLevelItem(1)->setSelected(true);
    lists[1].topLevelItem(6)->setSelected(true);
    EXPECT_EQ(ZaznaczonePozycje(&lists[1]), 2);
    const auto& sel = globalne().WybraniPracownicy;
    // Ten rows give eleven entries: index 0 is unused, and items 1 and 6 mark rows 2 and 7.
    ASSERT_EQ(sel.size(), 11u);
    for (size_t r = 0; r <= 10; ++r)
        EXPECT_EQ(sel[r], r == 2 || r == 7) << r;

    fill(2, 3);
    lists[2].topLevelItem(2)->setSelected(true);
    ZaznaczoneCzytniki(&lists[2]);
    // Three readers give four entries, and item 2 sets index 3.
    EXPECT_EQ(globalne().WybraneCzytniki, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(lists[2].isEnabled());
}

TEST_F(ListHelpers, ProgressWindowCancelAndCloseSetTheStopFlag)
{
    frmProgress p;
    EXPECT_EQ(p.windowTitle(), "Administrator - odczyt danych");
    EXPECT_EQ(p.lblOpis->text(), "Trwa odczyt uprawnień z czytników ");
    p.show();
    QTest::mouseClick(p.findChild<QPushButton*>("cmdPrzerwij"), Qt::LeftButton);
    EXPECT_TRUE(globalne().PrzerwanieWczytywania);
    EXPECT_TRUE(p.isVisible());
    // The flag is reset between the two checks, so the second one proves that closing sets it too.
    globalne().PrzerwanieWczytywania = false;
    p.close();
    EXPECT_TRUE(globalne().PrzerwanieWczytywania);
    EXPECT_FALSE(p.isVisible());
}

// The employee and groups windows show their loading the same way: the
// reader lines and their captions are no part of it.
TEST_F(ListHelpers, TheLoadersProgressHidesTheReaderLines)
{
    frmProgress& p = seams::programWindows().get<frmProgress>();
    // The reader labels are shown first, so the check that only `lblOpis` stays visible proves
    // that `pokaz` hides them.
    etykietyCzytnika(p, true);
    PostepOknaWczytywania postep;
    postep.pokaz("Trwa odczyt plików pracowników");
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.lblOpis->text(), "Trwa odczyt plików pracowników");
    EXPECT_TRUE(p.lblOpis->font().bold());
    for (QLabel* l : p.findChildren<QLabel*>())
        EXPECT_EQ(l->isVisible(), l == p.lblOpis) << l->text().toStdString();
    EXPECT_EQ(p.prgBar->value(), 0);
    postep.ustaw(40);
    EXPECT_EQ(p.prgBar->value(), 40);

    QTest::mouseClick(p.cmdPrzerwij, Qt::LeftButton);
    // The cancel click is seen through `przerwano` until `wyczyscPrzerwanie` clears it.
    EXPECT_TRUE(postep.przerwano());
    postep.wyczyscPrzerwanie();
    EXPECT_FALSE(postep.przerwano());
    postep.ukryj();
    EXPECT_FALSE(p.isVisible());
}

} // namespace
