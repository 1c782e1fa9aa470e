/*
 * Exercises the list helpers against a plain tree registered under selector 3, and the builders
 * against lists in real windows. The helper cases write rows, cells, check boxes, tags and file
 * names through the selector and read them back, either by selector or straight from the tree. The
 * window cases show a list with three rows added out of order, then send real mouse clicks to a
 * column title or a row. This shows whether the click reaches the window, whether sorting happens,
 * and how many rows can be highlighted.
 */
#include "listy/listy.h"

#include "seams/scripted.h"
#include "testing/klik_tytulu.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace listy;

namespace {

class ListHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setColumnCount(3);
        // Registered in SetUp and removed in TearDown, so the registry never keeps a provider that
        // points at a destroyed fixture list.
        ZarejestrujListe(3, [this] { return &list; });
    }
    void TearDown() override { ZarejestrujListe(3, nullptr); }

    seams::ScriptedSeams seams;
    QTreeWidget list;
};

TEST_F(ListHelpers, CellsAreWrittenAndReadTrimmed)
{
    WpiszDoListy(1, 1, "  007  ", 3);
    WpiszDoListy(2, 1, " Wej\u015Bcie ", 3);
    // Inserting at row 1 pushes "007" down to row 2, so the list becomes 001, 007 and the cell
    // written above now belongs to row 2.
    WpiszDoListy(1, 1, "001", 3);  // a new top row
    ASSERT_EQ(LiczbaWierszy(3), 2);
    EXPECT_EQ(list.topLevelItem(1)->text(0), "007");
    // Column 2 of row 2 is sub-item index 1, the cell written before the new top row was inserted.
    EXPECT_EQ(CzytajZListy(2, 2, 3), "Wej\u015Bcie");
    EXPECT_EQ(CzytajZListy(1, 1, 3), "001");
    // Column index 2 is helper column 3; spaces set directly on the item are still trimmed on
    // reading.
    list.topLevelItem(0)->setText(2, "  Tak ");  // a cell set by its window
    EXPECT_EQ(CzytajZListy(3, 1, 3), "Tak");
    EXPECT_EQ(CzytajZListy(1, 9, 3), "");
}

TEST_F(ListHelpers, CheckBoxesAndTagsBelongToTheRow)
{
    for (int r = 1; r <= 3; ++r)
        WpiszDoListy(1, static_cast<int16_t>(r), QString::number(r), 3);
    // -1 is non-zero, so it ticks the box just as 7 does.
    UstawZaznaczenie(2, -1, 3);
    UstawZaznaczenie(3, 7, 3);
    EXPECT_FALSE(CzytajZaznaczenie(1, 3));
    EXPECT_TRUE(CzytajZaznaczenie(2, 3));
    EXPECT_TRUE(CzytajZaznaczenie(3, 3));
    UstawZaznaczenie(3, 0, 3);
    EXPECT_FALSE(CzytajZaznaczenie(3, 3));

    UstawZnacznik(1, 2, "001.EXP", 3);
    EXPECT_EQ(CzytajZnacznik(1, 2, 3), "001.EXP");
    // Row 1 never got a tag, so it reads back empty.
    EXPECT_EQ(CzytajZnacznik(1, 1, 3), "");
    EXPECT_EQ(list.topLevelItem(1)->data(0, kRolaZnacznika).toString(), "001.EXP");
}

TEST_F(ListHelpers, ARowKeepsItsFileNameByteForByte)
{
    for (int r = 1; r <= 2; ++r)
        WpiszDoListy(1, static_cast<int16_t>(r), QString::number(r), 3);
    // "Łódź" in the old code page: bytes that are no UTF-8 text.
    const std::string nazwa = "\xA3\xF3" "d\xBC.EXP";
    UstawPlikWiersza(WierszListy(2, 3), nazwa);
    EXPECT_EQ(PlikWiersza(WierszListy(2, 3)), nazwa);
    EXPECT_EQ(PlikWiersza(list.topLevelItem(1)), nazwa);
    EXPECT_EQ(PlikWiersza(WierszListy(1, 3)), "");
    // Only two rows exist, so row 3 is past the end; row 0 is below the first row, and selector 9
    // is not registered.
    EXPECT_EQ(WierszListy(3, 3), nullptr);
    EXPECT_EQ(WierszListy(0, 3), nullptr);
    EXPECT_EQ(WierszListy(1, 9), nullptr);
    UstawPlikWiersza(nullptr, nazwa);
    EXPECT_EQ(PlikWiersza(nullptr), "");
}

TEST_F(ListHelpers, AWindowAppendsItsOwnRowsAsTheHelpersWriteThem)
{
    WpiszDoListy(1, 1, "002", 3);
    // The list already holds "002" at row 1, so the appended rows become rows 2 and 3, after it
    // rather than in sorted place.
    QTreeWidgetItem* a = DodajWiersz(&list, {" 001 ", "  Nowak", "Jan  "}, true);
    QTreeWidgetItem* b = DodajWiersz(&list, {"003"}, false);
    ASSERT_EQ(LiczbaWierszy(3), 3);
    EXPECT_EQ(list.topLevelItem(1), a);
    EXPECT_EQ(list.topLevelItem(2), b);
    EXPECT_EQ(CzytajZListy(1, 2, 3), "001");
    EXPECT_EQ(a->text(1), "Nowak");
    EXPECT_EQ(a->text(2), "Jan");
    EXPECT_TRUE(CzytajZaznaczenie(2, 3));
    EXPECT_FALSE(CzytajZaznaczenie(3, 3));
    EXPECT_EQ(b->checkState(0), Qt::Unchecked);
    // They sort with the helpers' rows in Polish order (Ł before M).
    list.clear();
    DodajWiersz(&list, {"Mak"}, false);
    DodajWiersz(&list, {"\u0141ugi"}, false);
    // Inserted at row 1, before Mak and Ługi; the explicit sort below then orders all three rows
    // whichever way they were made.
    WpiszDoListy(1, 1, "Kot", 3);
    list.sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(CzytajZListy(1, 1, 3), "Kot");
    // Ł sorts after L and before M, so Ługi falls between Kot and Mak.
    EXPECT_EQ(CzytajZListy(1, 2, 3), "\u0141ugi");
    EXPECT_EQ(CzytajZListy(1, 3, 3), "Mak");
}

TEST(ListaZaznaczen, HighlightedRowsAreTickedOrUntickedTheOthersKeepTheirs)
{
    seams::ScriptedSeams seams;
    QWidget okno;
    QTreeWidget* l = ListaZaznaczen("lstCzytniki", {"Numer", "Nazwa"}, &okno);
    EXPECT_EQ(l->objectName(), "lstCzytniki");
    EXPECT_EQ(l->parent(), &okno);
    EXPECT_EQ(l->columnCount(), 2);
    EXPECT_EQ(l->headerItem()->text(1), "Nazwa");
    EXPECT_EQ(l->selectionMode(), QAbstractItemView::ExtendedSelection);
    for (const char* n : {"001", "002", "003"})
        DodajWiersz(l, {n}, n == std::string("003"));
    l->topLevelItem(0)->setSelected(true);
    l->topLevelItem(2)->setSelected(true);
    ZaznaczPodswietlone(l, true);
    EXPECT_EQ(l->topLevelItem(0)->checkState(0), Qt::Checked);
    // Row 1 was not highlighted, so it keeps its box unticked.
    EXPECT_EQ(l->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(l->topLevelItem(2)->checkState(0), Qt::Checked);
    l->topLevelItem(0)->setSelected(false);
    ZaznaczPodswietlone(l, false);
    // Row 0 is no longer highlighted, so the untick leaves it ticked while row 2 loses its tick.
    EXPECT_EQ(l->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(l->topLevelItem(2)->checkState(0), Qt::Unchecked);
}

// A report list shown in a window of its own, with three rows.
struct ListaWOknie {
    explicit ListaWOknie(const UstawieniaListy& ustawienia)
    {
        lista = ListaRaportu("lstLista", {"Numer", "Nazwisko"}, &okno, ustawienia);
        (new QVBoxLayout(&okno))->addWidget(lista);
        // Added out of order, so a sort triggered by a title click shows up as "001" moving to the
        // top.
        for (const char* n : {"003", "001", "002"})
            DodajWiersz(lista, {n, "Nowak"}, false);
        okno.show();
        // The clicks use on-screen geometry, so the window must be exposed before any test clicks.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&okno));
    }
    // A click on the title of column `c`, as the user's mouse gives it.
    ::testing::AssertionResult kliknijTytul(int c) { return testing_support::kliknijTytul(lista, c); }
    void kliknijWiersz(int r, Qt::KeyboardModifiers klawisze = {})
    {
        const QRect w = lista->visualItemRect(lista->topLevelItem(r));
        // Item rectangles are in viewport coordinates, so the click goes to the viewport at the
        // row's centre.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, klawisze, w.center());
    }
    int wybrane() const { return static_cast<int>(lista->selectedItems().size()); }

    seams::ScriptedSeams seams;
    QWidget okno;
    QTreeWidget* lista = nullptr;
};

TEST(ListaRaportu, AClickOnAColumnTitleReachesTheWindowAsTheHeaderIsSet)
{
    struct Przypadek {
        Naglowek naglowek;
        int klikniec;   // how many clicks reach the window
        bool strzalka;  // the sorted column's title shows the arrow
    };
    for (const Przypadek& p : {Przypadek{Naglowek::Staly, 0, false}, Przypadek{Naglowek::Klikany, 1, false},
                               Przypadek{Naglowek::ZeStrzalka, 1, true}}) {
        SCOPED_TRACE(static_cast<int>(p.naglowek));
        ListaWOknie l({.naglowek = p.naglowek});
        QHeaderView* h = l.lista->header();
        // No arrow before the window first sorts: the rows stand as they were added.
        EXPECT_EQ(h->isSortIndicatorShown() ? h->sortIndicatorSection() : -1, -1);
        QSignalSpy klikniecia(h, &QHeaderView::sectionClicked);
        // The slot sorts ascending by the clicked column, as a window receiving the click would.
        QObject::connect(h, &QHeaderView::sectionClicked, l.lista,
                         [&l](int c) { l.lista->sortItems(c, Qt::AscendingOrder); });
        // A fixed header lets the click go by.
        EXPECT_EQ(static_cast<bool>(l.kliknijTytul(0)), p.klikniec == 1);
        ASSERT_EQ(klikniecia.size(), p.klikniec);
        // The view never sorts by itself.
        EXPECT_EQ(l.lista->topLevelItem(0)->text(0), p.klikniec ? "001" : "003");
        // The slot's sort moves the indicator to column 0, but only the ZeStrzalka header shows
        // it.
        EXPECT_EQ(h->isSortIndicatorShown() && h->sortIndicatorSection() == 0, p.strzalka);
    }
}

TEST(ListaRaportu, SeveralRowsAreHighlightedOnlyWhereTheWindowAllowsIt)
{
    for (const auto tryb : {QAbstractItemView::SingleSelection, QAbstractItemView::ExtendedSelection}) {
        SCOPED_TRACE(static_cast<int>(tryb));
        ListaWOknie l({.zaznaczanie = tryb});
        l.kliknijWiersz(0);
        // A Ctrl-click adds to the highlight only under ExtendedSelection; under SingleSelection
        // it replaces row 0 with row 2.
        l.kliknijWiersz(2, Qt::ControlModifier);
        EXPECT_EQ(l.wybrane(), tryb == QAbstractItemView::ExtendedSelection ? 2 : 1);
        EXPECT_TRUE(l.lista->topLevelItem(2)->isSelected());
    }
}

TEST(ListaRaportu, AListWithoutTitlesHasNoColumnUntilItsWindowAddsThem)
{
    seams::ScriptedSeams seams;
    QWidget okno;
    QTreeWidget* bez = ListaRaportu("lstBez", {}, &okno);
    EXPECT_EQ(bez->objectName(), "lstBez");
    EXPECT_EQ(bez->parent(), &okno);
    EXPECT_EQ(bez->columnCount(), 0);
    // Empty titles leave no section, because the builder sets the column count to zero.
    EXPECT_EQ(bez->header()->count(), 0);
    QTreeWidget* z = ListaRaportu("lstZ", {"Data", "We."}, &okno);
    ASSERT_EQ(z->columnCount(), 2);
    EXPECT_EQ(z->headerItem()->text(0), "Data");
    EXPECT_EQ(z->headerItem()->text(1), "We.");
}

TEST_F(ListHelpers, AnUnknownSelectorReachesNoList)
{
    // Writes to unregistered selector 9 are dropped; the count of selector 3 staying 0 shows that
    // nothing landed on the registered list.
    WpiszDoListy(1, 1, "x", 9);
    UstawZaznaczenie(1, -1, 9);
    UstawZnacznik(1, 1, "t", 9);
    EXPECT_EQ(CzytajZListy(1, 1, 9), "");
    EXPECT_EQ(LiczbaWierszy(9), 0);
    EXPECT_EQ(lista(9), nullptr);
    EXPECT_EQ(LiczbaWierszy(3), 0);
}

} // namespace
