// The main window's employee list, whose column titles sort: the window on
// its employees after the program's start-up, at its first size, a click on
// a title as the user's mouse gives it, and the order of the rows after.
#include "duvuvedu_fixture.h"
#include "testing/klik_tytulu.h"

#include <QTest>
#include <QTreeWidget>

namespace duvuvedu_test {
namespace {

using testing_support::kliknijTytul;
using testing_support::tekstyKolumny;

struct Klik {
    const char* nazwa;
    int kolumna;     // the title clicked, from 0
    QStringList po;  // the numbers after the click
};

void PrintTo(const Klik& k, std::ostream* os) { *os << k.nazwa; }

class SortowanieListy : public DuvuveduFixture, public ::testing::WithParamInterface<Klik> {};

TEST_P(SortowanieListy, AClickOnATitleSortsTheRowsByThatColumn)
{
    // Numbers, surnames and first names each give another order.
    pracownik("NOWAK.012", plikPracownika("Nowak", "Adam", {{100, 12}}));
    pracownik("_AK.003", plikPracownika("Żak", "Ewa", {{100, 3}}));
    pracownik("ADAMSKA.007", plikPracownika("Adamska", "Zofia", {{100, 7}}));
    ASSERT_TRUE(uruchom());
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));

    const Klik& k = GetParam();
    QTreeWidget* lista = okno->lstListaPracownikow;
    // Sorted by number at the first start.
    EXPECT_EQ(tekstyKolumny(lista, 0), (QStringList{"003", "007", "012"}));
    ASSERT_TRUE(kliknijTytul(lista, k.kolumna));
    EXPECT_EQ(tekstyKolumny(lista, 0), k.po);
}

INSTANTIATE_TEST_SUITE_P(ListaPracownikow, SortowanieListy,
                         ::testing::Values(
                             // Adamska, Nowak, Żak.
                             Klik{"Nazwisko", 1, {"007", "012", "003"}},
                             // Adam, Ewa, Zofia.
                             Klik{"Imie", 2, {"012", "003", "007"}}),
                         [](const ::testing::TestParamInfo<Klik>& i) { return std::string(i.param.nazwa); });

} // namespace
} // namespace duvuvedu_test
