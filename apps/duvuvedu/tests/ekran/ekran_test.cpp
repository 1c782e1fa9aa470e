// The reporting program's windows on a screen of common width (1280 px, as
// the platform reports it): whatever layout the user chose, the window opens,
// frame included, within the screen's available width, with every column in
// view where the screen has the room and otherwise as wide as the screen, the
// list scrolling sideways to the columns the window cannot show. No column
// holds the window open: it narrows to what the rest of it needs. Between
// openings the window's size is the user's and the window manager's: a
// maximize holds through a layout change, "Ukryj dni wolne" and a new
// opening, and a width given through the window system stays.
#include "pozostale.h"
#include "przebieg_grupowy.h"
#include "testing/uklad_okna.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

// Rectangles and sizes as they read, in the messages of failed checks.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << 'x' << s.height(); }

namespace duvuvedu_test {
namespace {

// The codes of a layout the program holds (positions 1..26, up to the
// first empty one).
std::vector<uint8_t> kodyUkladu(const decltype(duvuvedu::Globalne::UkladListyPracownikow)& uklad)
{
    std::vector<uint8_t> k;
    for (size_t p = 1; p < uklad.size() && uklad[p] != 0; ++p)
        k.push_back(uklad[p]);
    return k;
}

// The employee-list and attendance-list layouts the program holds when no
// layout file names another.
std::vector<uint8_t> ukladDomyslny()
{
    duvuvedu::UstawKolumnyDomyslne();
    return kodyUkladu(duvuvedu::g().UkladListyPracownikow);
}

std::vector<uint8_t> ukladObecnosciDomyslny()
{
    duvuvedu::UstawKolumnyDomyslne();
    return kodyUkladu(duvuvedu::g().UkladListyObecnosci);
}

QRect dostepne(const QWidget& okno)
{
    return okno.screen()->availableGeometry();
}

// The width that shows every column of the list without the scroll bar: the
// header's length, the list's frame and vertical bar and the window's
// margins.
int szerokoscDlaKolumn(const QWidget& okno, const QTreeView* lista)
{
    const QMargins m = okno.layout()->contentsMargins();
    return lista->header()->length() + 2 * lista->frameWidth() + lista->verticalScrollBar()->sizeHint().width() +
           m.left() + m.right();
}

// The window on its screen and its list: within the screen's available
// width, frame included, its minimum width too; every column shown at once,
// or the scroll bar shown and the last title whole once scrolled to the end.
void naEkranie(QWidget& okno, QTreeView* lista, bool przewija)
{
    QCoreApplication::processEvents();
    ASSERT_EQ(dostepne(okno).width(), 1280);
    EXPECT_TRUE(testing_support::wObrebieEkranu(okno));
    EXPECT_TRUE(testing_support::daSieZwezicDoEkranu(okno));
    QScrollBar* pasek = lista->horizontalScrollBar();
    if (!przewija) {
        EXPECT_LE(lista->header()->length(), lista->viewport()->width());
        EXPECT_FALSE(pasek->isVisible());
        return;
    }
    EXPECT_GT(lista->header()->length(), lista->viewport()->width());
    ASSERT_TRUE(pasek->isVisible());
    QTest::keyClick(pasek, Qt::Key_End);
    ASSERT_EQ(pasek->value(), pasek->maximum());
    const int ostatnia = lista->header()->count() - 1;
    const QString tytul = lista->model()->headerData(ostatnia, Qt::Horizontal).toString();
    EXPECT_LE(lista->header()->sectionViewportPosition(ostatnia) + lista->header()->sectionSize(ostatnia),
              lista->viewport()->width());
    EXPECT_GE(testing_support::miejsceNaTytul(lista, ostatnia),
              QFontMetrics(lista->header()->font()).horizontalAdvance(tytul))
        << tytul.toStdString();
}

// A window whose columns pass the screen: as wide as the screen's available
// width, frame included, and no harder to narrow than with the default
// layout.
void jakEkran(const QWidget& okno, int minimumDomyslne)
{
    EXPECT_EQ(okno.frameGeometry().width(), dostepne(okno).width());
    EXPECT_LE(okno.minimumWidth(), minimumDomyslne);
}

struct Uklad {
    const char* nazwa;
    std::vector<uint8_t> kody;  // empty: no layout file, the program's own
    bool przewija;
};

class Ekran : public PrzebiegGrupowy, public ::testing::WithParamInterface<Uklad> {};

TEST_P(Ekran, TheMainWindowOpensWithinTheScreen)
{
    przygotujDane(31);
    // The default layout's minimum with these printers and these fonts.
    ASSERT_TRUE(uruchom());
    okno->show();
    QCoreApplication::processEvents();
    const int minimumDomyslne = okno->minimumWidth();
    okno.reset();

    const std::vector<uint8_t> uklad = GetParam().kody.empty() ? ukladDomyslny() : GetParam().kody;
    if (!GetParam().kody.empty())
        ukladListyPracownikow(uklad);
    ASSERT_TRUE(uruchom());
    okno->show();
    ASSERT_EQ(okno->lstListaPracownikow->columnCount(), 3 + static_cast<int>(uklad.size()));
    naEkranie(*okno, okno->lstListaPracownikow, GetParam().przewija);
    if (GetParam().przewija) {
        jakEkran(*okno, minimumDomyslne);
    } else {
        // No wider than its columns or the rest of the window need.
        EXPECT_LE(okno->width(), std::max(okno->minimumWidth(), szerokoscDlaKolumn(*okno, okno->lstListaPracownikow)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Uklady, Ekran,
    ::testing::Values(Uklad{"Domyslny", {}, false}, Uklad{"Kody12", {19, 3, 4, 5, 8, 9, 10, 16, 22, 1, 2, 12}, false},
                      // What the layout editor offers the employee list: every
                      // element but the clock times.
                      Uklad{"Kody22", kody(1, 26, {1, 2, 23, 24}), true}, Uklad{"Kody26", kody(1, 26), true}),
    [](const ::testing::TestParamInfo<Uklad>& i) { return std::string(i.param.nazwa); });

class EkranPoZmianie : public PrzebiegGrupowy {
protected:
    // A layout file in the data's report folder.
    QString plikUkladu(const char* nazwa, uint8_t rodzaj, const std::vector<uint8_t>& kody)
    {
        testing_support::writeFile(prog / "DANE" / "RAPORTY" / nazwa, bajtyUkladu(rodzaj, kody));
        return progDir() + "/DANE/RAPORTY/" + nazwa;
    }
    // "Zmień raport" clicked and `plik` chosen in its dialog.
    void zmienRaport(const QString& plik)
    {
        seams.onDialog("cmmPlik", [plik](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(plik);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(okno->cmdTyp, Qt::LeftButton);
        ASSERT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
        QCoreApplication::processEvents();
    }
    // "Powrót" clicked in the attendance window.
    void zamknijObecnosci()
    {
        QTest::mouseClick(obecnosci().cmdWyjdz, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_FALSE(obecnosci().isVisible());
        ASSERT_TRUE(okno->isVisible());
    }
};

// "Zmień raport" from the widest layout back to the program's own: the
// window takes the width and the minimum width a fresh start with that
// layout gives.
TEST_F(EkranPoZmianie, ANarrowerLayoutGivesBackTheWidthOfAFreshStart)
{
    przygotujDane(31);
    const std::vector<uint8_t> domyslny = ukladDomyslny();
    ukladListyPracownikow(domyslny);
    ASSERT_TRUE(uruchom());
    okno->show();
    QCoreApplication::processEvents();
    const QSize swiezy(okno->width(), okno->minimumWidth());
    okno.reset();

    ukladListyPracownikow(kody(1, 26));
    const QString plik = plikUkladu("DOMYSLNY.lp", 0, domyslny);
    ASSERT_TRUE(uruchom());
    okno->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(okno->lstListaPracownikow->columnCount(), 3 + 26);
    zmienRaport(plik);
    ASSERT_EQ(okno->lstListaPracownikow->columnCount(), 3 + static_cast<int>(domyslny.size()));
    EXPECT_EQ(QSize(okno->width(), okno->minimumWidth()), swiezy);
    naEkranie(*okno, okno->lstListaPracownikow, false);
}

// A window the user moved to the right stays on the screen when a wider
// layout widens it.
TEST_F(EkranPoZmianie, AMovedWindowStaysOnTheScreenWhenAWiderLayoutWidensIt)
{
    przygotujDane(31);
    const QString plik = plikUkladu("SZEROKI.lp", 0, kody(1, 26));
    ASSERT_TRUE(uruchom());
    okno->show();
    QCoreApplication::processEvents();
    okno->move(300, okno->pos().y());
    QCoreApplication::processEvents();
    ASSERT_EQ(okno->frameGeometry().x(), 300);
    zmienRaport(plik);
    ASSERT_EQ(okno->lstListaPracownikow->columnCount(), 3 + 26);
    naEkranie(*okno, okno->lstListaPracownikow, true);
    EXPECT_EQ(okno->frameGeometry().width(), dostepne(*okno).width());
}

// The attendance window of the widest layout, after a run: as wide as the
// screen, narrowed as far as with the default layout; "Ukryj dni wolne"
// ticked and cleared leaves it where and as it was, still scrolling.
TEST_F(EkranPoZmianie, TheAttendanceWindowOfTheWidestLayoutOpensWithinTheScreenAndStaysThere)
{
    przygotujDane(31);
    ukladListyObecnosci(ukladObecnosciDomyslny());
    const QString szeroki = plikUkladu("SZEROKI.lo", 1, kody(1, 26));
    uruchomZOkresem("01-01-2026", "29-01-2026");
    przelicz();
    otworzObecnosci();
    QCoreApplication::processEvents();
    const int minimumDomyslne = obecnosci().minimumWidth();
    zamknijObecnosci();

    zmienRaport(szeroki);
    otworzObecnosci();
    QTreeWidget* lista = obecnosci().lstListaObecnosci;
    ASSERT_EQ(lista->columnCount(), 27);
    naEkranie(obecnosci(), lista, true);
    jakEkran(obecnosci(), minimumDomyslne);

    const QRect przed = obecnosci().frameGeometry();
    for (int klik = 1; klik <= 4; ++klik) {
        SCOPED_TRACE(klik);
        QTest::mouseClick(obecnosci().chkUkryj, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(obecnosci().chkUkryj->isChecked(), klik % 2 == 1);
        EXPECT_EQ(obecnosci().frameGeometry(), przed);
        EXPECT_TRUE(testing_support::wObrebieEkranu(obecnosci()));
        EXPECT_TRUE(lista->isVisible());
        EXPECT_TRUE(lista->horizontalScrollBar()->isVisible());
    }
}

// Opened once with the widest layout, the attendance window opens at its
// first size again once "Zmień raport" has brought back the default.
TEST_F(EkranPoZmianie, TheAttendanceWindowOpensAtItsFirstSizeAgainAfterTheDefaultLayoutComesBack)
{
    przygotujDane(31);
    ukladListyObecnosci(kody(1, 26));
    const QString domyslny = plikUkladu("LISTA_OB.LO", 1, ukladObecnosciDomyslny());
    uruchomZOkresem("01-01-2026", "29-01-2026");
    przelicz();
    otworzObecnosci();
    QCoreApplication::processEvents();
    ASSERT_EQ(obecnosci().lstListaObecnosci->columnCount(), 27);
    ASSERT_GT(obecnosci().width(), duvuvedu::frmListaObecnosci::kPierwszyRozmiar.width());
    zamknijObecnosci();

    zmienRaport(domyslny);
    otworzObecnosci();
    QCoreApplication::processEvents();
    ASSERT_EQ(obecnosci().lstListaObecnosci->columnCount(), 1 + static_cast<int>(ukladObecnosciDomyslny().size()));
    EXPECT_EQ(obecnosci().size(), duvuvedu::frmListaObecnosci::kPierwszyRozmiar);
    naEkranie(obecnosci(), obecnosci().lstListaObecnosci, false);
}

// Where the window system tells the frame only once the window is on the
// screen (X11), a window that opened as wide as the screen is narrowed then,
// unless it was given another width before the frame was told (by the user
// or the window manager): that width stays.
struct PoznaRamka {
    const char* nazwa;
    bool szerokoscPrzedRamka;  // the window resized through the window system before its frame is told
};
void PrintTo(const PoznaRamka& r, std::ostream* os) { *os << r.nazwa; }

class RamkaPozniej : public EkranPoZmianie, public ::testing::WithParamInterface<PoznaRamka> {};

TEST_P(RamkaPozniej, TheWindowIsNarrowedOnceTheFrameIsToldUnlessItWasSizedSince)
{
    // The frame is held at none until the window is exposed, or, where the
    // window is resized first, until the test tells it.
    bool powiedz = !GetParam().szerokoscPrzedRamka;
    seams.hooks().frameMargins = [&powiedz](const QWidget& w) {
        const QWindow* uchwyt = w.windowHandle();
        return powiedz && uchwyt && uchwyt->isExposed() ? uchwyt->frameMargins() : QMargins();
    };
    przygotujDane(31);
    ukladListyPracownikow(kody(1, 26));
    ukladListyObecnosci(kody(1, 26));
    uruchomZOkresem("01-01-2026", "29-01-2026");
    QCoreApplication::processEvents();
    if (GetParam().szerokoscPrzedRamka) {
        const int szerokosc = dostepne(*okno).width() + 200;
        okno->windowHandle()->resize(szerokosc, okno->height());
        powiedz = true;
        QCoreApplication::processEvents();
        ASSERT_GT(okno->frameGeometry().width(), okno->width());
        EXPECT_EQ(okno->width(), szerokosc);
        return;
    }
    ASSERT_GT(okno->frameGeometry().width(), okno->width());
    EXPECT_TRUE(testing_support::wObrebieEkranu(*okno));
    EXPECT_EQ(okno->frameGeometry().width(), dostepne(*okno).width());

    przelicz();
    otworzObecnosci();
    QCoreApplication::processEvents();
    ASSERT_EQ(obecnosci().lstListaObecnosci->columnCount(), 27);
    EXPECT_TRUE(testing_support::wObrebieEkranu(obecnosci()));
    EXPECT_EQ(obecnosci().frameGeometry().width(), dostepne(obecnosci()).width());
}

INSTANTIATE_TEST_SUITE_P(Okna, RamkaPozniej,
                         ::testing::Values(PoznaRamka{"Zwezone", false}, PoznaRamka{"SzerokoscPrzedRamka", true}),
                         [](const ::testing::TestParamInfo<PoznaRamka>& i) { return std::string(i.param.nazwa); });

// Placed at the screen's left edge before they show, where the window
// manager tells the frame (wider than the platform's own) only once a window
// is on the screen: the 26-code main window and the attendance window at
// its first opening end with their whole frame on the screen.
TEST_F(EkranPoZmianie, TheWholeFrameEndsOnTheScreenWhenTheFrameIsToldLate)
{
    seams.hooks().frameMargins = testing_support::ramkaOdOdsloniecia();
    przygotujDane(31);
    ukladListyPracownikow(kody(1, 26));
    ukladListyObecnosci(kody(1, 26));
    ASSERT_TRUE(uruchom());
    testing_support::przyLewejKrawedzi(*okno);
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(testing_support::wObrebieEkranu(*okno, testing_support::kRamkaMenedzera));

    QApplication::setActiveWindow(okno.get());
    testing_support::wpiszDate(*okno->dtpOd, "01-01-2026");
    testing_support::wpiszDate(*okno->dtpDo, "29-01-2026");
    przelicz();
    testing_support::przyLewejKrawedzi(obecnosci());
    otworzObecnosci();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&obecnosci()));
    QCoreApplication::processEvents();
    ASSERT_EQ(obecnosci().lstListaObecnosci->columnCount(), 27);
    EXPECT_TRUE(testing_support::wObrebieEkranu(obecnosci(), testing_support::kRamkaMenedzera));
}

// An attendance window left maximized opens maximized again, and keeps the
// normal geometry it had before the maximize as the one to restore it to
// (the window system is handed it as the window is mapped); restored, its
// whole frame is on the screen.
TEST_F(EkranPoZmianie, AnAttendanceWindowOpenedMaximizedIsRestoredOnTheScreen)
{
    seams.hooks().frameMargins = testing_support::ramkaOdOdsloniecia();
    przygotujDane(31);
    ukladListyObecnosci(kody(1, 26));
    uruchomZOkresem("01-01-2026", "29-01-2026");
    przelicz();
    otworzObecnosci();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&obecnosci()));
    QCoreApplication::processEvents();
    const QRect normalna = obecnosci().geometry();
    obecnosci().showMaximized();
    QCoreApplication::processEvents();
    zamknijObecnosci();
    const QPoint pierwszy = lista()->visualItemRect(lista()->topLevelItem(0)).center();
    QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, pierwszy);
    QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, pierwszy);
    ASSERT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&obecnosci()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(obecnosci().isMaximized());
    EXPECT_EQ(obecnosci().normalGeometry(), normalna);

    obecnosci().showNormal();
    QCoreApplication::processEvents();
    ASSERT_FALSE(obecnosci().isMaximized());
    EXPECT_TRUE(testing_support::wObrebieEkranu(obecnosci(), testing_support::kRamkaMenedzera));
}

// A window manager whose frame is wider than the offscreen platform's own
// (left, right, top, bottom 4, 4, 24, 4), and which tells a maximized
// window's frame, the platform's own, only once `powiedzMaksymalna` is set:
// after the events of the maximize have been handled, as X11 may.
class OknoMenedzera : public EkranPoZmianie {
protected:
    void SetUp() override
    {
        EkranPoZmianie::SetUp();
        seams.hooks().frameMargins = [this](const QWidget& w) {
            const QWindow* uchwyt = w.windowHandle();
            if (powiedzMaksymalna && uchwyt && (uchwyt->windowStates() & Qt::WindowMaximized))
                return uchwyt->frameMargins();
            return kRamka;
        };
    }
    // Maximized as the window manager does it, its frame told afterwards.
    void maksymalizuj(QWidget& w)
    {
        powiedzMaksymalna = false;
        w.showMaximized();
        QCoreApplication::processEvents();
        powiedzMaksymalna = true;
        QCoreApplication::processEvents();
    }
    // Maximized, as wide as the screen, and Qt's state the window's own.
    static void maksymalne(const QWidget& w)
    {
        EXPECT_TRUE(w.isMaximized());
        EXPECT_TRUE(w.windowHandle()->windowStates() & Qt::WindowMaximized);
        EXPECT_EQ(w.frameGeometry().width(), dostepne(w).width());
        EXPECT_EQ(w.width(), w.windowHandle()->width());
    }
    static constexpr QMargins kRamka{4, 24, 4, 4};
    bool powiedzMaksymalna = false;
};

struct OknoDoMaksymalizacji {
    const char* nazwa;
    bool obecnosci;  // the attendance window (26 codes), else the main window
    bool szeroki;    // 26 codes, else the default layout
};
void PrintTo(const OknoDoMaksymalizacji& o, std::ostream* os) { *os << o.nazwa; }

class Maksymalizacja : public OknoMenedzera, public ::testing::WithParamInterface<OknoDoMaksymalizacji> {};

// A maximize holds however late the window manager tells the frame, and a
// width the user gives the window through the window system stays.
TEST_P(Maksymalizacja, AMaximizeAndAWidthTheUserGivesStay)
{
    przygotujDane(31);
    if (GetParam().szeroki) {
        ukladListyPracownikow(kody(1, 26));
        ukladListyObecnosci(kody(1, 26));
    }
    uruchomZOkresem("01-01-2026", "29-01-2026");
    QWidget* w = okno.get();
    if (GetParam().obecnosci) {
        przelicz();
        otworzObecnosci();
        w = &obecnosci();
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(dostepne(*w).width(), 1280);
    EXPECT_LE(w->width() + kRamka.left() + kRamka.right(), dostepne(*w).width());

    maksymalizuj(*w);
    maksymalne(*w);

    w->showNormal();
    QCoreApplication::processEvents();
    ASSERT_FALSE(w->isMaximized());
    const int szerokosc = dostepne(*w).width() + 200;
    w->windowHandle()->resize(szerokosc, w->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(w->width(), szerokosc);
    EXPECT_EQ(w->windowHandle()->width(), szerokosc);
}

INSTANTIATE_TEST_SUITE_P(Okna, Maksymalizacja,
                         ::testing::Values(OknoDoMaksymalizacji{"GlowneDomyslne", false, false},
                                           OknoDoMaksymalizacji{"GlowneKody26", false, true},
                                           OknoDoMaksymalizacji{"ObecnosciKody26", true, true}),
                         [](const ::testing::TestParamInfo<OknoDoMaksymalizacji>& i) {
                             return std::string(i.param.nazwa);
                         });

// "Zmień raport" to the widest layout and back on a maximized main window:
// it stays maximized, and a restore gives back its size from before. The
// window manager may still tell the frame of the normal window as the
// window opens again (a race): a maximized window is not fitted to it.
struct RamkaPrzyZmianie {
    const char* nazwa;
    bool nieaktualna;  // the normal window's frame told through the reopenings
};
void PrintTo(const RamkaPrzyZmianie& r, std::ostream* os) { *os << r.nazwa; }

class ZmianaMaksymalnego : public OknoMenedzera, public ::testing::WithParamInterface<RamkaPrzyZmianie> {};

TEST_P(ZmianaMaksymalnego, AMaximizedMainWindowStaysSoThroughALayoutChangeAndRestoresItsSize)
{
    przygotujDane(31);
    const QString szeroki = plikUkladu("SZEROKI.lp", 0, kody(1, 26));
    const QString domyslny = plikUkladu("DOMYSLNY.lp", 0, ukladDomyslny());
    ASSERT_TRUE(uruchom());
    okno->show();
    QCoreApplication::processEvents();
    const QSize przed = okno->size();

    maksymalizuj(*okno);
    for (const QString& plik : {szeroki, domyslny}) {
        SCOPED_TRACE(plik.toStdString());
        powiedzMaksymalna = !GetParam().nieaktualna;
        zmienRaport(plik);
        powiedzMaksymalna = true;
        QCoreApplication::processEvents();
        maksymalne(*okno);
    }
    ASSERT_EQ(okno->lstListaPracownikow->columnCount(), 3 + static_cast<int>(ukladDomyslny().size()));

    okno->showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(okno->isMaximized());
    EXPECT_EQ(okno->size(), przed);
    EXPECT_TRUE(testing_support::wObrebieEkranu(*okno));
}

INSTANTIATE_TEST_SUITE_P(Ramki, ZmianaMaksymalnego,
                         ::testing::Values(RamkaPrzyZmianie{"Powiedziana", false},
                                           RamkaPrzyZmianie{"Nieaktualna", true}),
                         [](const ::testing::TestParamInfo<RamkaPrzyZmianie>& i) {
                             return std::string(i.param.nazwa);
                         });

// A maximized attendance window stays so through "Ukryj dni wolne" ticked
// and cleared, and opens maximized again after "Powrót" and a double click
// on an employee.
TEST_F(OknoMenedzera, AMaximizedAttendanceWindowStaysSoAndOpensMaximizedAgain)
{
    przygotujDane(31);
    ukladListyObecnosci(kody(1, 26));
    uruchomZOkresem("01-01-2026", "29-01-2026");
    przelicz();
    otworzObecnosci();
    QCoreApplication::processEvents();

    maksymalizuj(obecnosci());
    for (int klik = 1; klik <= 2; ++klik) {
        SCOPED_TRACE(klik);
        QTest::mouseClick(obecnosci().chkUkryj, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(obecnosci().chkUkryj->isChecked(), klik == 1);
        maksymalne(obecnosci());
    }

    zamknijObecnosci();
    const QPoint pierwszy = lista()->visualItemRect(lista()->topLevelItem(0)).center();
    QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, pierwszy);
    QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, pierwszy);
    ASSERT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
    ASSERT_TRUE(obecnosci().isVisible());
    QCoreApplication::processEvents();
    maksymalne(obecnosci());
}

} // namespace
} // namespace duvuvedu_test
