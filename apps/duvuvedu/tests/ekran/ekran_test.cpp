// The reporting program's windows on a screen of common width (1280 px, as
// the platform reports it): whatever layout the user chose, the window opens,
// frame included, within the screen's available width, and its minimum width
// fits there too. The list scrolls sideways to the columns the window cannot
// show.
#include "pozostale.h"
#include "przebieg_grupowy.h"
#include "testing/uklad_okna.h"

#include <QFileDialog>
#include <QScreen>
#include <QScrollBar>

namespace duvuvedu_test {
namespace {

// The employee-list layout the program holds when no layout file names
// another.
std::vector<uint8_t> ukladDomyslny()
{
    duvuvedu::UstawKolumnyDomyslne();
    std::vector<uint8_t> k;
    for (int p = 1; p <= 26 && duvuvedu::g().UkladListyPracownikow[p] != 0; ++p)
        k.push_back(duvuvedu::g().UkladListyPracownikow[p]);
    return k;
}

// The window on its screen and its list: within the screen's available
// width, frame included, its minimum width too; every column shown at once,
// or the scroll bar shown and the last title whole once scrolled to the end.
void naEkranie(QWidget& okno, QTreeView* lista, bool przewija)
{
    QCoreApplication::processEvents();
    const QRect dostepne = okno.screen()->availableGeometry();
    ASSERT_EQ(dostepne.width(), 1280);
    const int ramka = okno.frameGeometry().width() - okno.width();
    EXPECT_LE(okno.frameGeometry().width(), dostepne.width());
    EXPECT_LE(okno.minimumWidth() + ramka, dostepne.width());
    EXPECT_LE(okno.minimumSizeHint().width() + ramka, dostepne.width());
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

struct Uklad {
    const char* nazwa;
    std::vector<uint8_t> kody;  // empty: no layout file, the program's own
    bool przewija;
};

class Ekran : public PrzebiegGrupowy, public ::testing::WithParamInterface<Uklad> {};

TEST_P(Ekran, TheMainWindowOpensWithinTheScreen)
{
    przygotujDane(31);
    const std::vector<uint8_t> uklad = GetParam().kody.empty() ? ukladDomyslny() : GetParam().kody;
    if (!GetParam().kody.empty())
        ukladListyPracownikow(uklad);
    ASSERT_TRUE(uruchom());
    okno->show();
    ASSERT_EQ(okno->lstListaPracownikow->columnCount(), 3 + static_cast<int>(uklad.size()));
    naEkranie(*okno, okno->lstListaPracownikow, GetParam().przewija);
}

INSTANTIATE_TEST_SUITE_P(
    Uklady, Ekran,
    ::testing::Values(Uklad{"Domyslny", {}, false}, Uklad{"Kody12", {19, 3, 4, 5, 8, 9, 10, 16, 22, 1, 2, 12}, false},
                      // What the layout editor offers the employee list: every
                      // element but the clock times.
                      Uklad{"Kody22", kody(1, 26, {1, 2, 23, 24}), true}, Uklad{"Kody26", kody(1, 26), true}),
    [](const ::testing::TestParamInfo<Uklad>& i) { return std::string(i.param.nazwa); });

class EkranPoZmianie : public PrzebiegGrupowy {};

// "Zmień raport" from the widest layout back to the program's own: the
// window's minimum width is what a fresh start with that layout gives.
TEST_F(EkranPoZmianie, ANarrowerLayoutGivesBackTheMinimumWidth)
{
    przygotujDane(31);
    const std::vector<uint8_t> domyslny = ukladDomyslny();
    ukladListyPracownikow(domyslny);
    ASSERT_TRUE(uruchom());
    okno->show();
    QCoreApplication::processEvents();
    const int swiezy = okno->minimumWidth();
    okno.reset();

    ukladListyPracownikow(kody(1, 26));
    testing_support::writeFile(prog / "DANE" / "RAPORTY" / "DOMYSLNY.lp", bajtyUkladu(0, domyslny));
    ASSERT_TRUE(uruchom());
    okno->show();
    QCoreApplication::processEvents();
    ASSERT_GT(okno->minimumWidth(), swiezy);
    const QString plik = progDir() + "/DANE/RAPORTY/DOMYSLNY.lp";
    seams.onDialog("cmmPlik", [plik](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(plik);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(okno->cmdTyp, Qt::LeftButton);
    ASSERT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
    QCoreApplication::processEvents();
    ASSERT_EQ(okno->lstListaPracownikow->columnCount(), 3 + static_cast<int>(domyslny.size()));
    EXPECT_EQ(okno->minimumWidth(), swiezy);
    naEkranie(*okno, okno->lstListaPracownikow, false);
}

// The attendance window of the widest attendance layout, after a run.
TEST_F(EkranPoZmianie, TheAttendanceWindowOfTheWidestLayoutOpensWithinTheScreen)
{
    przygotujDane(31);
    ukladListyObecnosci(kody(1, 26));
    uruchomZOkresem("01-01-2026", "29-01-2026");
    przelicz();
    otworzObecnosci();
    ASSERT_EQ(obecnosci().lstListaObecnosci->columnCount(), 27);
    naEkranie(obecnosci(), obecnosci().lstListaObecnosci, true);
}

} // namespace
} // namespace duvuvedu_test
