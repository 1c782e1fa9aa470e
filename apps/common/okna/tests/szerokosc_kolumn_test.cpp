#include "okna/szerokosc_kolumn.h"
#include "testing/komorki_cale.h"
#include "testing/uklad_okna.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QTest>
#include <QWindow>
#include <seams/scripted.h>
#include <gtest/gtest.h>

using namespace okna;

namespace {

int tekstu(const QTreeWidget& l, const QString& t) { return QFontMetrics(l.font()).horizontalAdvance(t); }

QFont pogrubiona(const QWidget& w)
{
    QFont f = w.font();
    f.setBold(true);
    return f;
}

// A list filling a window of its own, with the given column titles.
QTreeWidget* listaWOknie(QWidget& okno, const QStringList& tytuly)
{
    auto* l = new QTreeWidget(&okno);
    (new QVBoxLayout(&okno))->addWidget(l);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(tytuly);
    return l;
}

int sumaKolumn(const QTreeWidget& l)
{
    int s = 0;
    for (int c = 0; c < l.columnCount(); ++c)
        s += l.header()->sectionSize(c);
    return s;
}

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

TEST(SzerokoscKolumn, BoldSamplesAndBoldCellsAreMeasuredBold)
{
    QTreeWidget l;
    l.setRootIsDecorated(false);
    l.setHeaderLabels({"A", "B"});
    l.header()->setStretchLastSection(false);
    const QString wzor("160:00");
    UstawKolumny(&l, {{wzor, true, true}, {"x"}});
    EXPECT_GT(SzerokoscKomorki(&l, 0, wzor, false, true), SzerokoscKomorki(&l, 0, wzor, false));
    EXPECT_GE(l.header()->sectionSize(0), SzerokoscKomorki(&l, 0, wzor, false, true));

    // A cell marked bold after the fact widens its column by its own font.
    auto* w = new QTreeWidgetItem(&l, {"", "Konstantynopolitańczykiewiczówna"});
    w->setFont(1, pogrubiona(l));
    DopasujKolumny(&l);
    EXPECT_GE(l.header()->sectionSize(1), QFontMetrics(pogrubiona(l)).horizontalAdvance(w->text(1)));
}

TEST(SzerokoscKolumn, TitlesKeepRoomForTheSortArrow)
{
    QWidget okno;
    QTreeWidget* l = listaWOknie(okno, {"Numer", "Nazwisko", "Przep."});
    l->header()->setSortIndicatorShown(true);
    l->header()->setSortIndicator(-1, Qt::AscendingOrder);  // shown once a click sorts
    UstawKolumny(l, {{"1"}, {"A"}, {"1"}});
    okno.show();
    for (int c = 0; c < l->columnCount(); ++c) {
        l->header()->setSortIndicator(c, Qt::AscendingOrder);
        EXPECT_GE(testing_support::miejsceNaTytul(l, c),
                  QFontMetrics(l->header()->font()).horizontalAdvance(l->headerItem()->text(c)))
            << c;
    }
}

TEST(SzerokoscKolumn, CellsWidenTheirColumnsAsFarAsTheWindowLets)
{
    const QString dluga = QStringLiteral("Konstantynopolitańczykiewiczówna-Żółć");
    const QString bardzoDluga(3000, 'W');

    // Before the window shows: it opens wide enough for the cells, but never
    // wider than the screen.
    QWidget okno;
    QTreeWidget* l = listaWOknie(okno, {"Nr", "Nazwisko", "Imię"});
    l->header()->setStretchLastSection(false);
    UstawKolumny(l, {{"999"}, {"Nowak"}, {"Jan"}});
    const int przedWierszami = l->minimumWidth();
    auto* w = new QTreeWidgetItem(l, {"1", dluga, "Jan"});
    DopasujKolumny(l);
    EXPECT_GE(l->header()->sectionSize(1), tekstu(*l, dluga));
    EXPECT_GT(l->minimumWidth(), przedWierszami);
    EXPECT_GE(l->minimumWidth(), sumaKolumn(*l) + 2 * l->frameWidth());
    w->setText(2, bardzoDluga);
    DopasujKolumny(l);
    const int ekran = okno.screen()->availableGeometry().width();
    EXPECT_LE(sumaKolumn(*l), ekran);
    EXPECT_LE(l->minimumWidth(), ekran);
    EXPECT_GE(l->header()->sectionSize(1), tekstu(*l, dluga));  // the smaller wish is met whole

    // Once shown: within the list's viewport, the smaller wish met whole and
    // the rest of the room given to the larger.
    w->setText(2, "Jan");
    DopasujKolumny(l);
    okno.resize(l->minimumWidth() + tekstu(*l, dluga), 300);
    okno.show();
    const int szerokosc = l->viewport()->width();
    w->setText(2, bardzoDluga);
    DopasujKolumny(l);
    EXPECT_EQ(l->viewport()->width(), szerokosc);
    EXPECT_LE(sumaKolumn(*l), szerokosc);
    EXPECT_GE(testing_support::widocznaSzerokosc(l, 1), tekstu(*l, dluga));
    EXPECT_LT(l->header()->sectionSize(2), tekstu(*l, bardzoDluga));
    EXPECT_GT(l->header()->sectionSize(2), SzerokoscKomorki(l, 2, "Jan", false));
}

// A list that keeps its columns within the window, beside a panel, with a
// cell far longer than the screen: the window opens within the room the
// screen leaves it, the longer cell cut. Where the window system tells the
// frame only once the window is on the screen, the window is narrowed then
// to fit with its frame, and its minimum width with it.
TEST(SzerokoscKolumn, AListWithACellLongerThanTheScreenOpensItsWindowWithinTheScreen)
{
    for (const bool ramkaPozniej : {false, true}) {
        SCOPED_TRACE(ramkaPozniej ? "frame told once exposed" : "frame told at once");
        seams::ScriptedSeams seams;
        seams.hooks().frameMargins = [ramkaPozniej](const QWidget& w) {
            const QWindow* uchwyt = w.windowHandle();
            return !ramkaPozniej || (uchwyt && uchwyt->isExposed()) ? QMargins(4, 24, 4, 4) : QMargins();
        };
        QWidget okno;
        auto* uklad = new QHBoxLayout(&okno);
        auto* panel = new QWidget(&okno);
        panel->setMinimumWidth(300);
        uklad->addWidget(panel);
        auto* l = new QTreeWidget(&okno);
        uklad->addWidget(l, 1);
        l->setRootIsDecorated(false);
        l->setHeaderLabels({"Nr", "Nazwisko"});
        l->header()->setStretchLastSection(false);
        UstawKolumny(l, {{"999"}, {"Nowak"}});
        new QTreeWidgetItem(l, {"1", QString(300, QLatin1Char('W'))});
        DopasujKolumny(l);
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
        QCoreApplication::processEvents();

        const int dostepne = okno.screen()->availableGeometry().width();
        EXPECT_LE(okno.width() + 8, dostepne);
        EXPECT_LE(okno.minimumWidth() + 8, dostepne);
        EXPECT_LE(l->minimumWidth() + panel->width(), dostepne);
        EXPECT_LE(sumaKolumn(*l), l->viewport()->width());
        EXPECT_GT(l->header()->sectionSize(1), SzerokoscKomorki(l, 1, "Nowak", false));
    }
}

// A list that scrolls sideways holds every cell whole, bold ones in bold,
// whether it was filled before its window first showed or after. Filled
// before, the window opens with every column in view (the screen has the
// room); filled once shown, the window keeps its size and the list scrolls.
// No cell changes the list's minimum width.
TEST(SzerokoscKolumn, AScrollingListHoldsEveryCellWholeAndNeverWidensAShownWindow)
{
    const QString dluga = QStringLiteral("Konstantynopolitańczykiewiczówna-Żółć");
    const QString suma = QStringLiteral("2357229:35");
    for (const bool pokazanePrzedWierszami : {false, true}) {
        SCOPED_TRACE(pokazanePrzedWierszami ? "filled once shown" : "filled before it shows");
        QWidget okno;
        QTreeWidget* l = listaWOknie(okno, {"Nr", "Nazwisko", "We.", "Wy."});
        UstawKolumny(l, {{"999"}, {"Nowak"}, {"8760:00", true, true}, {"8760:00", true, true}}, false,
                     Nadmiar::Przewijanie);
        const int minimum = l->minimumWidth();
        QSize rozmiar;
        if (pokazanePrzedWierszami) {
            okno.show();
            QCoreApplication::processEvents();
            rozmiar = okno.size();
        }
        auto* zwykly = new QTreeWidgetItem(l, {"1", dluga, suma, suma});
        auto* pogrubiony = new QTreeWidgetItem(l, {"2", "Nowak", suma, suma});
        for (int c : {2, 3})
            pogrubiony->setFont(c, pogrubiona(*l));
        DopasujKolumny(l);
        okno.show();
        ASSERT_TRUE(pogrubiony->font(2).bold());
        ASSERT_FALSE(zwykly->font(2).bold());

        EXPECT_EQ(testing_support::ucieteKomorki(l).join("; ").toStdString(), "");
        EXPECT_EQ(l->minimumWidth(), minimum);
        QCoreApplication::processEvents();
        ASSERT_LT(sumaKolumn(*l), okno.screen()->availableGeometry().width());  // the room to open in
        if (!pokazanePrzedWierszami) {
            EXPECT_LE(sumaKolumn(*l), l->viewport()->width());
            EXPECT_FALSE(l->horizontalScrollBar()->isVisible());
            continue;
        }
        // Columns past the window are reached by scrolling.
        EXPECT_EQ(okno.size(), rozmiar);
        ASSERT_GT(sumaKolumn(*l), l->viewport()->width());
        EXPECT_TRUE(l->horizontalScrollBar()->isVisible());
        EXPECT_GE(l->horizontalScrollBar()->maximum(), sumaKolumn(*l) - l->viewport()->width());
    }
}

// A list that scrolls sideways holds its widest cell whole however many rows
// it has: a long list measures every row, not only those about the view.
TEST(SzerokoscKolumn, AScrollingListLongerThanTheHeaderMeasuresHoldsItsLastRowWhole)
{
    QWidget okno;
    QTreeWidget* l = listaWOknie(okno, {"Data", "We.", "Wy."});
    UstawKolumny(l, {{"01-01-2026 Pn"}, {"8760:00", true, true}, {"8760:00", true, true}}, false,
                 Nadmiar::Przewijanie);
    const int wiersze = l->header()->resizeContentsPrecision() + 500;
    QList<QTreeWidgetItem*> nowe;
    for (int r = 0; r < wiersze; ++r)
        nowe << new QTreeWidgetItem({QString::number(r), QStringLiteral("8:00"), QStringLiteral("8:00")});
    nowe.back()->setText(1, QStringLiteral("4793901:22"));
    nowe.back()->setFont(1, pogrubiona(*l));
    l->addTopLevelItems(nowe);
    okno.show();
    QCoreApplication::processEvents();
    l->scrollToTop();
    ASSERT_EQ(l->indexAt(QPoint(1, 1)).row(), 0);
    // Filled again while its top shows, as a list is after a new run.
    DopasujKolumny(l);

    EXPECT_EQ(testing_support::ucieteKomorki(l).join("; ").toStdString(), "");
}

// Titles and samples that pass the screen: the window opens, frame included,
// no wider than the screen's available width and its minimum width fits
// there too; the columns past the window are reached with the scroll bar, the
// last title whole once scrolled to the end. A narrower set of columns given
// afterwards opens the window as a new window with that set opens.
TEST(SzerokoscKolumn, AScrollingListWiderThanTheScreenKeepsItsWindowOnTheScreen)
{
    const QString wzor = QStringLiteral("99999:99");
    QWidget proba;
    QTreeWidget* miara = listaWOknie(proba, {"x"});
    const int ekran = proba.screen()->availableGeometry().width();
    const int kolumny = 2 * ekran / SzerokoscKomorki(miara, 0, wzor, false) + 2;
    QStringList tytuly;
    std::vector<WzorKolumny> wzory;
    for (int c = 1; c <= kolumny; ++c) {
        tytuly << QStringLiteral("Kol. %1").arg(c);
        wzory.push_back({wzor});
    }
    QWidget okno;
    QTreeWidget* l = listaWOknie(okno, tytuly);
    UstawKolumny(l, wzory, false, Nadmiar::Przewijanie);
    new QTreeWidgetItem(l, tytuly);
    DopasujKolumny(l);
    okno.show();
    QCoreApplication::processEvents();
    const QRect dostepne = okno.screen()->availableGeometry();
    const int ramka = okno.frameGeometry().width() - okno.width();
    EXPECT_LE(okno.frameGeometry().width(), dostepne.width());
    EXPECT_LE(okno.minimumWidth() + ramka, dostepne.width());
    EXPECT_GT(l->header()->length(), l->viewport()->width());
    EXPECT_TRUE(l->horizontalScrollBar()->isVisible());
    l->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    const int ostatnia = kolumny - 1;
    EXPECT_LE(l->header()->sectionViewportPosition(ostatnia) + l->header()->sectionSize(ostatnia),
              l->viewport()->width());
    EXPECT_GE(testing_support::miejsceNaTytul(l, ostatnia),
              QFontMetrics(l->header()->font()).horizontalAdvance(tytuly.back()));

    // A narrower set given while the window is hidden: shown again, the
    // window is as wide as a new window with that set opens.
    const QStringList waskie{"Nr", "Nazwisko"};
    const std::vector<WzorKolumny> waskieWzory{{"999"}, {kWzorNazwiska}};
    QWidget nowe;
    QTreeWidget* nowa = listaWOknie(nowe, waskie);
    UstawKolumny(nowa, waskieWzory, false, Nadmiar::Przewijanie);
    nowe.show();
    QCoreApplication::processEvents();
    ASSERT_LT(nowe.width(), okno.width());

    okno.hide();
    l->clear();
    l->setHeaderLabels(waskie);
    l->setColumnCount(2);
    UstawKolumny(l, waskieWzory, false, Nadmiar::Przewijanie);
    okno.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(okno.width(), nowe.width());
    EXPECT_FALSE(l->horizontalScrollBar()->isVisible());
}

// A window on the screen keeps its size when a hidden list whose samples
// pass the screen takes the place of the one shown: no column holds the
// window open, the list scrolls to them.
TEST(SzerokoscKolumn, ShowingAHiddenScrollingListInAWindowOnTheScreenDoesNotWidenIt)
{
    QWidget okno;
    auto* uklad = new QVBoxLayout(&okno);
    auto* widoczna = new QTreeWidget(&okno);
    auto* ukryta = new QTreeWidget(&okno);
    QStringList tytuly;
    std::vector<WzorKolumny> wzory;
    const QString dlugi(60, QLatin1Char('W'));
    for (int c = 1; c <= 8; ++c) {
        tytuly << QStringLiteral("Kol. %1").arg(c);
        wzory.push_back({dlugi});
    }
    for (QTreeWidget* l : {widoczna, ukryta}) {
        l->setRootIsDecorated(false);
        l->setHeaderLabels(tytuly);
        uklad->addWidget(l, 1);
    }
    ukryta->hide();
    UstawKolumny(widoczna, {{"99"}}, false, Nadmiar::Przewijanie);
    UstawKolumny(ukryta, wzory, false, Nadmiar::Przewijanie);
    ASSERT_GT(SzerokoscKomorki(ukryta, 0, dlugi, false) * 8, okno.screen()->availableGeometry().width());
    okno.show();
    QCoreApplication::processEvents();
    const QRect przed = okno.frameGeometry();

    widoczna->hide();
    ukryta->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(okno.frameGeometry(), przed);
    EXPECT_TRUE(ukryta->horizontalScrollBar()->isVisible());
}

// A window the user has made wider than the screen keeps its width when
// cells just written ask for more room than its list has: the window is
// widened for them at most, never narrowed to the screen.
TEST(SzerokoscKolumn, CellsJustWrittenNeverNarrowAWindowWiderThanTheScreen)
{
    QWidget okno;
    auto* uklad = new QHBoxLayout(&okno);
    // A panel that takes a long text's width when there is room, but can
    // do with far less: the list's room on the screen counts its minimum.
    auto* panel = new QLabel(QString(120, QLatin1Char('x')), &okno);
    panel->setMinimumWidth(100);
    uklad->addWidget(panel);
    auto* l = new ListaKolumn(&okno);
    uklad->addWidget(l);
    l->setRootIsDecorated(false);
    l->setHeaderLabels({"Nr", "Nazwisko"});
    UstawKolumny(l, {{"999"}, {"Nowak"}});
    new QTreeWidgetItem(l, {"1", "Nowak"});
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    const int szerokosc = okno.screen()->availableGeometry().width() + 40;
    okno.windowHandle()->resize(szerokosc, okno.height());
    QCoreApplication::processEvents();
    ASSERT_EQ(okno.width(), szerokosc);

    l->topLevelItem(0)->setText(1, QString(100, QLatin1Char('W')));
    ASSERT_GT(SzerokoscKomorki(l, 1, l->topLevelItem(0)->text(1), false), l->viewport()->width());
    DopasujKolumnyIOkno(l);
    QCoreApplication::processEvents();
    EXPECT_GE(okno.width(), szerokosc);
    EXPECT_LE(sumaKolumn(*l), l->viewport()->width());
}

// Controls beside a list that scrolls sideways need more than the screen:
// the list is given no room, never a negative one.
TEST(SzerokoscKolumn, APanelWiderThanTheScreenLeavesAScrollingListNoNegativeRoom)
{
    static QStringList ostrzezenia;
    ostrzezenia.clear();
    const QtMessageHandler poprzedni = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        ostrzezenia << m;
    });
    {
        QWidget okno;
        auto* uklad = new QHBoxLayout(&okno);
        auto* panel = new QWidget(&okno);
        panel->setMinimumWidth(okno.screen()->availableGeometry().width() + 100);
        uklad->addWidget(panel);
        QTreeWidget* l = new QTreeWidget(&okno);
        uklad->addWidget(l);
        l->setHeaderLabels({"Nr", "Nazwisko"});
        UstawKolumny(l, {{"999"}, {kWzorNazwiska}}, false, Nadmiar::Przewijanie);
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
        QCoreApplication::processEvents();
    }
    qInstallMessageHandler(poprzedni);
    EXPECT_EQ(ostrzezenia.filter("Negative").join("; ").toStdString(), "");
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
