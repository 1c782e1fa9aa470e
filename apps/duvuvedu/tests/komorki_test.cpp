// Every cell of the employee list and of the attendance list shows whole at
// the windows' first sizes after a run over 29 days of generated passages,
// started as a user starts it, with a layout holding the entry and exit
// columns: a group run writes there the sums of the entries' and exits'
// minute stamps, millions of hours, bold on the rows of suspect events.
#include "datagen/datagen.h"
#include "duvuvedu_fixture.h"
#include "eventstore/codec.h"
#include "frm_lista_obecnosci.h"
#include "testing/komorki_cale.h"
#include "testing/uklad_okna.h"
#include "testing/zakres_dat.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

namespace duvuvedu_test {
namespace {

constexpr int kPracownicy = 8;

class KomorkiCale : public DuvuveduFixture {
protected:
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        datagen::Params p;
        p.employees = kPracownicy;
        p.readers = 1;
        p.lastYear = 2026;
        p.days = 31;
        p.plans = 1;
        const datagen::Model model(p);
        datagen::writeTree(model, prog / "DANE");
        // Card 1 entered twice on Monday 5 January, the second time added by
        // hand two hours into the shift: the run finds a suspect event.
        const int32_t minuta = datagen::midnightOf(model.firstDay() + 4) + 10 * 60;
        std::string bajty;
        eventstore::appendEventRecord(bajty, {minuta, 1, 0});
        testing_support::writeFile(prog / "DANE" / "ODCZYTY" / eventstore::eventFileName(minuta, 0, true), bajty);
        for (int c = 1; c <= kPracownicy; ++c) {
            char nazwa[16];
            std::snprintf(nazwa, sizeof nazwa, "P%03d.%03d", c, c);
            pracownik(nazwa, plikPracownika(nazwa, "Imie", {{100, static_cast<uint16_t>(c)}}));
        }
        ukladListyPracownikow({19, 3, 4, 5, 8, 9, 10, 16, 22, 1, 2, 12});
        ASSERT_TRUE(uruchom());
        okno->show();
        QApplication::setActiveWindow(okno.get());
        okno->Form_Activate();
        testing_support::wpiszDate(*okno->dtpOd, "01-01-2026");
        testing_support::wpiszDate(*okno->dtpDo, "29-01-2026");
        ASSERT_EQ(okno->dtpOd->date(), QDate(2026, 1, 1));
        ASSERT_EQ(okno->dtpDo->date(), QDate(2026, 1, 29));
    }
    QTreeWidget* lista() const { return okno->lstListaPracownikow; }
    // The column titled `tytul`, -1 when none.
    static int kolumna(const QTreeWidget* l, const QString& tytul)
    {
        for (int c = 0; c < l->columnCount(); ++c)
            if (l->headerItem()->text(c) == tytul)
                return c;
        return -1;
    }
    // Every employee chosen with Ctrl+A in the list, then "Przelicz" clicked.
    void przelicz()
    {
        QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {},
                          lista()->visualItemRect(lista()->topLevelItem(0)).center());
        QTest::keyClick(lista(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(lista()->selectedItems().size(), kPracownicy);
        QTest::mouseClick(okno->cmdWyswietl, Qt::LeftButton);
        ASSERT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
    }
    duvuvedu::frmListaObecnosci& obecnosci() { return okno->okna.get<duvuvedu::frmListaObecnosci>(); }
};

TEST_F(KomorkiCale, TheGroupRunsSumsOfEntriesAndExitsShowWholeAndBold)
{
    QTreeWidget* l = lista();
    const int minimum = okno->minimumSizeHint().width();
    przelicz();

    // What the run wrote: sums longer than any sample, on plain and on bold
    // rows alike.
    const int we = kolumna(l, "We.");
    const int wy = kolumna(l, "Wy.");
    ASSERT_GT(we, 0);
    ASSERT_GT(wy, 0);
    bool pogrubiony = false;
    bool zwykly = false;
    for (int r = 0; r < l->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* it = l->topLevelItem(r);
        EXPECT_GT(it->text(we).size(), QStringLiteral("8760:00").size()) << it->text(we).toStdString();
        (it->font(we).bold() ? pogrubiony : zwykly) = true;
    }
    EXPECT_TRUE(pogrubiony);
    EXPECT_TRUE(zwykly);

    EXPECT_EQ(testing_support::ucieteKomorki(l).join("; ").toStdString(), "");
    // The columns past the window are reached by scrolling; the window has
    // not grown for the cells.
    EXPECT_GE(l->horizontalScrollBar()->maximum(), l->header()->length() - l->viewport()->width());
    EXPECT_EQ(okno->minimumSizeHint().width(), minimum);
}

TEST_F(KomorkiCale, TheAttendanceListShowsEveryCellWholeAfterEachFill)
{
    przelicz();
    QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {},
                      lista()->visualItemRect(lista()->topLevelItem(0)).center());
    QTest::keyClick(lista(), Qt::Key_Return);
    ASSERT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
    ASSERT_TRUE(obecnosci().isVisible());
    QTreeWidget* l = obecnosci().lstListaObecnosci;
    ASSERT_GT(l->topLevelItemCount(), 3);
    // The separator row of the date column is cut on purpose.
    const auto separator = [](const QModelIndex& i) {
        return i.column() == 0 && i.data().toString().startsWith(QStringLiteral("-----"));
    };
    EXPECT_EQ(testing_support::ucieteKomorki(l, separator).join("; ").toStdString(), "");
    const int separatory = static_cast<int>(l->findItems("-----", Qt::MatchStartsWith, 0).size());
    EXPECT_EQ(separatory, 1);
    EXPECT_EQ(testing_support::ucieteKomorki(l).size(), 1);

    // Days off hidden and brought back: the list is filled anew each time.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(obecnosci().chkUkryj, Qt::LeftButton);
        EXPECT_EQ(testing_support::ucieteKomorki(l, separator).join("; ").toStdString(), "") << i;
    }
}

} // namespace
} // namespace duvuvedu_test
