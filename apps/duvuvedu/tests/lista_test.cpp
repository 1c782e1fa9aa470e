/*
 * Exercises the employee list window, which keeps a visible list and a hidden twin list (the Temp
 * one), both with rows and columns counted from 1. The tests cover the column layout, cell
 * writing, reading and colouring, per-row result states, the group table and filtering, selection
 * moved between the twins, and the period pickers. The fixture sets the default column layout
 * first, then builds the window and its columns. Helpers fill visible rows and copy each row's
 * group into GrupyKart, so that ZbudujGrupy and the filter see the same groups the rows show.
 */
#include "duvuvedu_fixture.h"
#include "grupy.h"
#include "pozostale.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;

class Lista : public DuvuveduFixture {
protected:
    // The default layout is set before the window is built and its columns are created; this is
    // the state the header test checks on both lists.
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        duvuvedu::UstawKolumnyDomyslne();
        okno = std::make_unique<duvuvedu::frmListaPracownikow>();
        okno->TworzKolumnyListy();
    }
    // Visible rows: card, surname, first name; report cells "00:00", group last.
    void wiersze(std::initializer_list<std::pair<int, QString>> rows)
    {
        // Starting one past the last row makes each call append: with 5 rows the next row written
        // is 6, which ListWrite appends rather than inserts.
        int16_t r = static_cast<int16_t>(okno->liczbaWierszy() + 1);
        for (const auto& [karta, grupa] : rows) {
            // The card is zero-padded to three digits, so card 7 reads back as "007".
            okno->ListWrite(1, r, QString("%1").arg(karta, 3, 10, QChar('0')));
            okno->ListWrite(2, r, QString("Nazwisko%1").arg(karta));
            okno->ListWrite(3, r, "Jan");
            // Columns 4 to 11 hold the report cells; column 12 holds the group.
            for (int16_t c = 4; c <= 11; ++c)
                okno->ListWrite(c, r, "00:00");
            okno->ListWrite(12, r, grupa);
            // GrupyKart is indexed by card minus one, so card 1 goes to entry 0; ZbudujGrupy
            // builds its table from this array.
            g().GrupyKart[karta - 1] = grupa;
            ++r;
        }
    }
    QStringList karty() const
    {
        QStringList out;
        for (int16_t r = 1; r <= okno->liczbaWierszy(); ++r)
            out << okno->ListRead(1, r);
        return out;
    }
    QStringList zaznaczone() const
    {
        QStringList out;
        // zaznaczony takes the 1-based row, so the result lists the cards of the selected rows in
        // row order.
        for (int16_t r = 1; r <= okno->liczbaWierszy(); ++r)
            if (okno->zaznaczony(r))
                out << okno->ListRead(1, r);
        return out;
    }
    // The selection of a hidden row (from 1).
    void zaznaczTemp(int16_t row, bool selected)
    {
        // topLevelItem counts from 0, hence row - 1; the row must exist, since a null item is not
        // checked here.
        okno->lstListaPracownikowTemp->topLevelItem(row - 1)->setSelected(selected);
    }
    bool zaznaczonyTemp(int16_t row) const
    {
        const QTreeWidgetItem* it = okno->lstListaPracownikowTemp->topLevelItem(row - 1);
        // Qt returns null for an index outside the list, so a missing row reads as unselected.
        return it && it->isSelected();
    }
};

TEST_F(Lista, DefaultColumnsInTheirOrderOnBothLists)
{
    // Headers are collected in Qt column order, which must equal the default layout's names.
    QStringList naglowki;
    for (int c = 0; c < okno->lstListaPracownikow->columnCount(); ++c)
        naglowki << okno->lstListaPracownikow->headerItem()->text(c);
    EXPECT_EQ(naglowki, QStringList({"Numer", "Nazwisko", "Imię", "Nrm.", "Przep.", "Zalicz.", "Rz.zal.", "S.wy",
                                     "Spz.", "P.wy.", "Nad.", "Grupa"}));
    // The hidden list gets the same twelve columns.
    EXPECT_EQ(okno->liczbaKolumnTemp(), 12);
    EXPECT_EQ(g().UkladListyPracownikow[10], 0);
}

TEST_F(Lista, ListWriteInsertsOrAppendsAndListReadTakesColumnZeroAsOne)
{
    wiersze({{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}});
    // Row 6 is one past the end of 5 rows, so it is appended.
    okno->ListWrite(1, 6, "006");
    // Column 1 on an existing row inserts a new row: "099" lands at row 3 and pushes "003" to
    // "005" down by one.
    okno->ListWrite(1, 3, "099");
    EXPECT_EQ(karty(), QStringList({"001", "002", "099", "003", "004", "005", "006"}));
    // Any other column on an existing row overwrites that cell.
    okno->ListWrite(2, 3, "Nowy");
    EXPECT_EQ(okno->ListRead(2, 3), "Nowy");
    // Column 0 is read as column 1.
    EXPECT_EQ(okno->ListRead(0, 4), "003");
    EXPECT_EQ(okno->ListRead(1, 4), "003");
}

TEST_F(Lista, ListColorMarksClearsAndIgnoresZero)
{
    wiersze({{1, ""}});
    // A zero column or a zero row is ignored, so every cell of row 1 stays black and not bold.
    okno->ListColor(0, 1, true);
    okno->ListColor(4, 0, true);
    for (int16_t c = 1; c <= 12; ++c) {
        EXPECT_EQ(okno->kolor(c, 1), duvuvedu::kCzarny) << c;
        EXPECT_FALSE(okno->pogrubiony(c, 1)) << c;
    }
    // true paints the cell kPodejrzane and makes it bold.
    okno->ListColor(5, 1, true);
    EXPECT_EQ(okno->kolor(5, 1), duvuvedu::kPodejrzane);
    EXPECT_TRUE(okno->pogrubiony(5, 1));
    // Qt column 0 is list column 1; greying it directly lets the false call below show that it
    // resets the cell to black.
    okno->lstListaPracownikow->topLevelItem(0)->setForeground(0, duvuvedu::kSzary);
    okno->ListColor(1, 1, false);
    EXPECT_EQ(okno->kolor(1, 1), duvuvedu::kCzarny);
    EXPECT_EQ(okno->kolor(5, 1), duvuvedu::kPodejrzane);  // only the first cell reset
    okno->ListColor(5, 1, false);
    EXPECT_EQ(okno->kolor(5, 1), duvuvedu::kCzarny);
    EXPECT_FALSE(okno->pogrubiony(5, 1));
}

TEST_F(Lista, CzyscTagiTempTakesTheLatestRunOrEverything)
{
    for (int16_t r = 1; r <= 4; ++r)
        okno->ListWriteTemp(1, r, QString::number(r));
    for (bool all : {false, true}) {
        // Rows 1 to 4 get states 0, 1, 2 and 3.
        for (int16_t r = 1; r <= 4; ++r)
            okno->UstawStanWyniku(r, static_cast<int16_t>(r - 1));
        okno->CzyscTagiTEMP(all);
        // With all false, states 0, 1, 2, 3 become 0, 0, 2, 2; with all true every state becomes
        // 0.
        const std::vector<int16_t> expected = all ? std::vector<int16_t>{0, 0, 0, 0} : std::vector<int16_t>{0, 0, 2, 2};
        for (int16_t r = 1; r <= 4; ++r)
            EXPECT_EQ(okno->StanWyniku(r), expected[r - 1]) << all << " " << r;
    }
}

TEST_F(Lista, PlanPracyTempFirstExactMatch)
{
    // Names and copies are parallel lists; the lookup returns the copy at the name's first match.
    g().NazwyPlanowRaportu = {"X", "Biuro", "Hala", "Biuro"};
    g().KopiePlanowRaportu = {"0", "111", "222", "333"};
    // Biuro matches at index 1 before index 3, so the result is "111" and not "333".
    EXPECT_EQ(okno->PlanPracyTemp("Biuro"), "111");
    // Matching is case-sensitive.
    EXPECT_EQ(okno->PlanPracyTemp("biuro"), "");
    // X is only at index 0, yet no copy comes back, so entry 0 yields nothing.
    EXPECT_EQ(okno->PlanPracyTemp("X"), "");
}

TEST_F(Lista, Invert2GreysRowsWithoutAReport)
{
    wiersze({{1, "A"}, {2, "B"}});
    // Emptying a report cell in row 2 shows that Invert2 leaves empty cells uncoloured.
    okno->ListWrite(5, 2, "");
    okno->ListColor(6, 2, true);
    okno->ListColor(6, 1, true);
    // Only row 1 is marked as reported, with -1.
    g().Raportowani[0] = -1;
    okno->Invert2();
    // Invert2 copies the marks per visible row into RaportowaniWidoczni.
    EXPECT_EQ(g().RaportowaniWidoczni[0], -1);
    EXPECT_EQ(g().RaportowaniWidoczni[1], 0);
    // The reported row keeps its colours, while every non-empty cell of the unreported row turns
    // grey and loses bold, including the marked column 6.
    EXPECT_EQ(okno->kolor(1, 1), duvuvedu::kCzarny);
    EXPECT_EQ(okno->kolor(6, 1), duvuvedu::kPodejrzane);
    for (int16_t c : {1, 2, 3, 4, 6, 12})
        EXPECT_EQ(okno->kolor(c, 2), duvuvedu::kSzary) << c;
    EXPECT_FALSE(okno->pogrubiony(6, 2));
    EXPECT_EQ(okno->kolor(5, 2), duvuvedu::kCzarny);  // empty cell untouched
}

TEST_F(Lista, WyszarzWierszeGreysEveryRowButKeepsBold)
{
    wiersze({{1, ""}});
    okno->ListColor(4, 1, true);
    g().FlagiWierszy.assign(2, false);
    okno->WyszarzWiersze();
    // Non-empty cells turn grey, and bold set earlier stays.
    EXPECT_EQ(okno->kolor(1, 1), duvuvedu::kSzary);
    EXPECT_EQ(okno->kolor(4, 1), duvuvedu::kSzary);
    EXPECT_TRUE(okno->pogrubiony(4, 1));
    EXPECT_EQ(okno->kolor(12, 1), duvuvedu::kCzarny);  // the empty group cell
}

TEST_F(Lista, DodajKolumneFirstIsAlwaysLeftAndUsunKolumneShiftsCells)
{
    duvuvedu::frmListaPracownikow w;
    // Both columns pass the same alignment value 2, yet the first header comes out left-aligned
    // and the second centred.
    w.DodajKolumne(1, "A", "A", 40, 2);
    w.DodajKolumne(2, "", "B", 48, 2);
    EXPECT_EQ(w.lstListaPracownikow->headerItem()->textAlignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(w.lstListaPracownikow->headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    w.ListWrite(1, 1, "a");
    w.ListWrite(2, 1, "b");
    // Removing column 1 shifts "b" from column 2 into column 1.
    w.UsunKolumne(1);
    EXPECT_EQ(w.liczbaKolumn(), 1);
    EXPECT_EQ(w.ListRead(1, 1), "b");
}

TEST_F(Lista, ZbudujGrupyFoldsCaseAndBlanks)
{
    struct Case {
        std::vector<std::pair<int, QString>> grupy;
        std::vector<QString> tablica;
    };
    // In each case, entry 0 is "" and the distinct groups follow in card order, trimmed and
    // compared without case, keeping the first spelling met; for example, cards 1 "hala", 3 "
    // Biuro ", 7 "BIURO" and 9 "Hala  " give "hala" then "Biuro". Blanks and any-case "Bez grupy"
    // fall to the closing "Bez przydzielonej grupy", while a card literally carrying that name
    // gets its own entry before it.
    const Case cases[] = {
        {{}, {"", "Bez przydzielonej grupy"}},
        {{{3, "  Biuro "}, {1, "hala"}, {7, "BIURO"}, {9, "Hala  "}},
         {"", "hala", "Biuro", "Bez przydzielonej grupy"}},
        {{{1, "bez GRUPY"}, {2, " Bez grupy "}, {3, ""}, {4, "   "}}, {"", "Bez przydzielonej grupy"}},
        {{{5, "Bez przydzielonej grupy"}}, {"", "Bez przydzielonej grupy", "Bez przydzielonej grupy"}},
    };
    for (const Case& c : cases) {
        // Every card starts as "Bez grupy", so only the listed cards add groups.
        g().GrupyKart.fill("Bez grupy");
        for (const auto& [karta, grupa] : c.grupy)
            g().GrupyKart[karta - 1] = grupa;
        duvuvedu::ZbudujGrupy();
        EXPECT_EQ(g().TablicaGrup, c.tablica);
        // FlagiGrup is sized to the table, one flag per group.
        EXPECT_EQ(g().FlagiGrup.size(), c.tablica.size());
    }
    // After the last case the name stands at 1 and at 2; the first index is returned.
    EXPECT_EQ(duvuvedu::IndeksGrupy("Bez przydzielonej grupy"), 1);
    EXPECT_EQ(duvuvedu::IndeksGrupy(""), 0);
}

TEST_F(Lista, FilterKeepsGroupsAndStatusesComeBackOnARebuildWithMarks)
{
    wiersze({{1, "A"}, {2, ""}, {3, "B"}, {4, "a"}});
    // Groups A, "", B and a fold into the table "", A, B and the closing entry, so flag 1 is A and
    // flag 2 is B.
    duvuvedu::ZbudujGrupy();
    // This call fills the hidden list, which then holds all four rows.
    duvuvedu::FiltrujPracownikow(*okno, 0, false);
    ASSERT_EQ(okno->liczbaWierszyTemp(), 4);
    // Row 4's "a" maps to group 1, like row 1's "A"; row 2's blank group maps to 0.
    EXPECT_EQ(okno->IndeksGrupyWiersza(1), 1);
    EXPECT_EQ(okno->IndeksGrupyWiersza(2), 0);
    EXPECT_EQ(okno->IndeksGrupyWiersza(4), 1);
    duvuvedu::WpiszGrupy(*okno);
    duvuvedu::FiltrGrup();
    EXPECT_TRUE(okno->cmdGrupy->isEnabled());

    // Hidden rows 2 to 4 get states 1, 2 and 3, which the rebuild with marks shows back.
    okno->UstawStanWyniku(2, 1);
    okno->UstawStanWyniku(3, 2);
    okno->UstawStanWyniku(4, 3);
    duvuvedu::WyczyscListe(*okno, 0);
    // The visible list is rebuilt from the hidden one; with true, state 1 comes back as a
    // selection, state 2 as a kPodejrzane column 4, and state 3 as both a selection and a
    // kPodejrzane column 5.
    duvuvedu::FiltrujPracownikow(*okno, -1, true);
    EXPECT_EQ(karty(), QStringList({"001", "002", "003", "004"}));
    EXPECT_EQ(zaznaczone(), QStringList({"002", "004"}));  // the first row not in WybraneKarty
    EXPECT_EQ(okno->kolor(4, 3), duvuvedu::kPodejrzane);
    EXPECT_EQ(okno->kolor(3, 3), duvuvedu::kCzarny);
    EXPECT_EQ(okno->kolor(5, 4), duvuvedu::kPodejrzane);

    // Without marks nothing comes back; group "B" hidden, no group hidden.
    g().FlagiGrup[2] = false;
    // With the no-group entry hidden as well, only rows whose group is neither B nor blank remain:
    // 001 and 004.
    g().ostatniaGrupaWidoczna = false;
    // -1 at WybraneKarty entry 0 brings card 001's selection back even without marks.
    g().WybraneKarty[0] = -1;
    duvuvedu::WyczyscListe(*okno, 0);
    duvuvedu::FiltrujPracownikow(*okno, -1, false);
    EXPECT_EQ(karty(), QStringList({"001", "004"}));
    EXPECT_EQ(zaznaczone(), QStringList({"001"}));
    EXPECT_EQ(okno->kolor(5, 2), duvuvedu::kCzarny);
    EXPECT_TRUE(okno->cmdDrukuj->isEnabled());

    // Only groups no listed employee has: an empty list, the buttons off.
    g().FlagiGrup[1] = false;
    // With A hidden too, no listed row remains, so the list and its action buttons are disabled
    // while cmdGrupy stays usable.
    duvuvedu::WyczyscListe(*okno, 0);
    duvuvedu::FiltrujPracownikow(*okno, -1, true);
    EXPECT_EQ(okno->liczbaWierszy(), 0);
    for (QWidget* w : {static_cast<QWidget*>(okno->cmdDrukuj), static_cast<QWidget*>(okno->cmdTyp),
                       static_cast<QWidget*>(okno->cmdWyswietl), static_cast<QWidget*>(okno->cmdAutomatycznie),
                       static_cast<QWidget*>(okno->lstListaPracownikow)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(okno->cmdGrupy->isEnabled());
}

TEST_F(Lista, ASingleRebuiltRowStaysSelected)
{
    wiersze({{7, ""}});
    duvuvedu::ZbudujGrupy();
    duvuvedu::FiltrujPracownikow(*okno, 0, false);
    duvuvedu::WpiszGrupy(*okno);
    duvuvedu::FiltrGrup();
    EXPECT_FALSE(okno->cmdGrupy->isEnabled());  // only "Bez przydzielonej grupy"
    duvuvedu::WyczyscListe(*okno, 0);
    duvuvedu::FiltrujPracownikow(*okno, -1, true);
    // The only row is selected again after the rebuild.
    EXPECT_EQ(zaznaczone(), QStringList({"007"}));
}

TEST_F(Lista, SelectionTablesAndTheTwinsSelection)
{
    wiersze({{1, ""}, {2, ""}, {3, ""}});
    duvuvedu::FiltrujPracownikow(*okno, 0, false);
    okno->zaznacz(1, false);
    okno->zaznacz(2, true);
    okno->zaznacz(3, true);
    // -1 marks a row as reported.
    g().Raportowani[0] = -1;
    // With false, only selected rows are set to -1, and row 1's earlier mark stays.
    okno->DopiszRaportowanych(false);
    EXPECT_EQ(g().Raportowani[0], -1);
    EXPECT_EQ(g().Raportowani[1], -1);
    okno->zaznacz(2, false);
    // With true, every entry is rewritten from the selection, so only row 3 stays -1.
    okno->DopiszRaportowanych(true);
    EXPECT_EQ(g().Raportowani[0], 0);
    EXPECT_EQ(g().Raportowani[1], 0);
    EXPECT_EQ(g().Raportowani[2], -1);

    g().WybraneKarty[0] = -1;
    // WybraneKarty is rewritten from the visible selection the same way: entry 0 (row 1) is
    // cleared and entry 2 (row 3) is set.
    duvuvedu::ZaznaczWybranychPracownikow(*okno);
    EXPECT_EQ(g().WybraneKarty[0], 0);
    EXPECT_EQ(g().WybraneKarty[2], -1);

    // Hidden row 1 is selected first, to show that the transfer also clears selections.
    zaznaczTemp(1, true);
    // The hidden twin's selection now follows the visible rows, so only row 3 stays selected.
    duvuvedu::PrzeniesZaznaczenie(*okno);
    EXPECT_FALSE(zaznaczonyTemp(1));
    EXPECT_FALSE(zaznaczonyTemp(2));
    EXPECT_TRUE(zaznaczonyTemp(3));
}

TEST_F(Lista, RowsSelectedTogetherReadBackAsRowByRow)
{
    wiersze({{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}});
    okno->zaznacz(4, true);
    // Runs of neighbours, a repeat, unordered, and rows outside the list.
    okno->zaznaczWiersze({8, 1, 2, 3, 0, 6, 2, 9, -1});
    // Out-of-range rows and repeats are skipped, and row 4, selected earlier, stays selected.
    EXPECT_EQ(zaznaczone(), QStringList({"001", "002", "003", "004", "006", "008"}));
    const std::vector<bool> naraz = okno->zaznaczoneWiersze();
    // There is one entry per row plus an unused entry 0, so 8 rows give 9.
    ASSERT_EQ(naraz.size(), 9u);
    EXPECT_FALSE(naraz[0]);
    for (int16_t r = 1; r <= 8; ++r)
        EXPECT_EQ(naraz[static_cast<size_t>(r)], okno->zaznaczony(r)) << r;
}

TEST_F(Lista, TheTwinsSelectionFindsEachCardsFirstHiddenRow)
{
    // The hidden list in another order than the visible one, card 2 twice.
    wiersze({{3, ""}, {2, ""}, {1, ""}, {2, ""}});
    // The hidden list takes cards 3, 2, 1, 2; the visible list is then cleared and refilled as 1,
    // 2, 3.
    duvuvedu::FiltrujPracownikow(*okno, 0, false);
    duvuvedu::WyczyscListe(*okno, 0);
    wiersze({{1, ""}, {2, ""}, {3, ""}});
    // Hidden row 3 holds card 1, which the visible selection leaves out, so the transfer must
    // clear it.
    zaznaczTemp(3, true);
    okno->zaznacz(2, true);
    okno->zaznacz(3, true);
    duvuvedu::PrzeniesZaznaczenie(*okno);
    const std::vector<bool> temp = okno->zaznaczoneWierszeTemp();
    // Cards 2 and 3 map to their first hidden rows, 2 and 1; card 2's later row 4 stays
    // unselected, and entry 0 is unused.
    EXPECT_EQ(temp, std::vector<bool>({false, true, true, false, false}));
}

// A date finished past the other end moves that end to it.
TEST_F(Lista, PickersMoveTheOtherEndAndAChangeBackStillCounts)
{
    okno->dtpOd->setDate(QDate(2024, 3, 1));
    okno->dtpDo->setDate(QDate(2024, 3, 31));
    // OkresZmieniony is cleared after activation, so only later edits set it.
    okno->Form_Activate();
    g().OkresZmieniony = false;

    okno->dtpOd->setDate(QDate(2024, 3, 5));
    // A change followed by a change back still sets the flag.
    okno->dtpOd->setDate(QDate(2024, 3, 1));
    EXPECT_TRUE(g().OkresZmieniony);

    g().OkresZmieniony = false;
    // A start date past the end moves the end to that same date.
    okno->dtpOd->setDate(QDate(2024, 4, 10));
    EXPECT_EQ(okno->dtpOd->date(), QDate(2024, 4, 10));
    EXPECT_EQ(okno->dtpDo->date(), QDate(2024, 4, 10));
    EXPECT_TRUE(g().OkresZmieniony);

    // 10 March lies before the current end of 10 April, so nothing moves.
    okno->dtpOd->setDate(QDate(2024, 3, 10));
    // An end date before the start moves the start back to it.
    okno->dtpDo->setDate(QDate(2024, 3, 2));
    EXPECT_EQ(okno->dtpDo->date(), QDate(2024, 3, 2));
    EXPECT_EQ(okno->dtpOd->date(), QDate(2024, 3, 2));
}

} // namespace
} // namespace duvuvedu_test
