// Every cell of the employee list and of the attendance list shows whole at
// the windows' first sizes after a group run, started as a user starts it,
// with a layout holding the entry and exit columns: a group run writes there
// the sums of the entries' and exits' minute stamps, millions of hours, bold
// on the rows of suspect events. The attendance list's sum row over half a
// year runs to four-digit hours in every column of the widest layout.
#include "przebieg_grupowy.h"
#include "testing/komorki_cale.h"

#include <QCheckBox>
#include <QScrollBar>

namespace duvuvedu_test {
namespace {

class KomorkiCale : public PrzebiegGrupowy {};

TEST_F(KomorkiCale, TheGroupRunsSumsOfEntriesAndExitsShowWholeAndBold)
{
    przygotujDane(31);
    ukladListyPracownikow({19, 3, 4, 5, 8, 9, 10, 16, 22, 1, 2, 12});
    uruchomZOkresem("01-01-2026", "29-01-2026");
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
    QCoreApplication::processEvents();
    EXPECT_GT(l->header()->length(), l->viewport()->width());
    EXPECT_TRUE(l->horizontalScrollBar()->isVisible());
    EXPECT_GE(l->horizontalScrollBar()->maximum(), l->header()->length() - l->viewport()->width());
    EXPECT_EQ(okno->minimumSizeHint().width(), minimum);
}

TEST_F(KomorkiCale, TheAttendanceListShowsEveryCellWholeAfterEachFill)
{
    przygotujDane(200);
    ukladListyObecnosci(kody(1, 26));
    uruchomZOkresem("01-01-2026", "19-07-2026");
    przelicz();
    otworzObecnosci();
    QTreeWidget* l = obecnosci().lstListaObecnosci;
    ASSERT_EQ(l->columnCount(), 27);
    ASSERT_GT(l->topLevelItemCount(), 3);
    // The sum row: four-digit hours.
    const QTreeWidgetItem* suma = l->topLevelItem(l->topLevelItemCount() - 1);
    const int przep = kolumna(l, "Przep.");
    ASSERT_GT(przep, 0);
    EXPECT_GE(suma->text(przep).indexOf(':'), 4) << suma->text(przep).toStdString();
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
