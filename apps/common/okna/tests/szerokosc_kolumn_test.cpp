#include "okna/szerokosc_kolumn.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace okna;

namespace {

int tekstu(const QTreeWidget& l, const QString& t) { return QFontMetrics(l.font()).horizontalAdvance(t); }

TEST(SzerokoscKolumn, ColumnsHoldHeaderSampleAndCellsAsTheSamplesSay)
{
    QTreeWidget l;
    l.setRootIsDecorated(false);
    l.setHeaderLabels({"Nr", "Nazwisko", "Definicja formatu"});
    l.header()->setStretchLastSection(false);  // the widths as set, not as stretched
    const QString dlugaDefinicja(200, 'K');
    UstawKolumny(&l, {{"999"}, {kWzorNazwiska}, {"RRRR$-$MM", false}}, true);
    QHeaderView* h = l.header();

    // Before any row: the header or the sample, whichever is wider; column 0
    // with its check box.
    EXPECT_GT(SzerokoscKomorki(&l, 0, "999", true), SzerokoscKomorki(&l, 0, "999", false));
    EXPECT_GE(h->sectionSize(0), std::max(h->sectionSizeHint(0), SzerokoscKomorki(&l, 0, "999", true)));
    EXPECT_GE(h->sectionSize(1), std::max(h->sectionSizeHint(1), tekstu(l, kWzorNazwiska)));
    EXPECT_GE(h->sectionSize(2), h->sectionSizeHint(2));
    const int wzory = h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2);
    EXPECT_GE(l.minimumWidth(), wzory + 2 * l.frameWidth());

    // A longer name widens its column; a longer definition does not.
    auto* w = new QTreeWidgetItem(&l, {"1", "Konstantynopolitańczykiewiczówna-Żółć", dlugaDefinicja});
    w->setCheckState(0, Qt::Unchecked);
    const int definicja = h->sectionSize(2);
    DopasujKolumny(&l);
    EXPECT_GE(h->sectionSize(1), tekstu(l, w->text(1)));
    EXPECT_EQ(h->sectionSize(2), definicja);
    EXPECT_LT(h->sectionSize(2), tekstu(l, dlugaDefinicja));
}

TEST(SzerokoscKolumn, AListWithoutSamplesIsLeftAlone)
{
    QTreeWidget l;
    l.setHeaderLabels({"A", "B"});
    l.header()->setStretchLastSection(false);
    l.header()->resizeSection(0, 70);
    new QTreeWidgetItem(&l, {"bardzo długi tekst komórki", "x"});
    DopasujKolumny(&l);
    EXPECT_EQ(l.header()->sectionSize(0), 70);
}

} // namespace
