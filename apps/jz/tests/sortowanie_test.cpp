// The main window's reader and employee lists, whose column titles sort:
// the window after the program's start-up, at its first size, a click on a
// title as the user's mouse gives it, and the order of the rows after.
#include "jz_fixture.h"
#include "testing/klik_tytulu.h"

#include <QTest>
#include <QTreeWidget>

namespace {

using namespace jz_test;
using testing_support::kliknijTytul;
using testing_support::tekstyKolumny;

struct Lista {
    const char* nazwa;
    QTreeWidget* jz::frmRoot::*lista;
    int kolumna;     // the title clicked, from 0
    QStringList po;  // the numbers after the click
};

void PrintTo(const Lista& l, std::ostream* os) { *os << l.nazwa; }

class SortowanieList : public JzFixture, public ::testing::WithParamInterface<Lista> {};

TEST_P(SortowanieList, AClickOnATitleSortsTheRowsByThatColumn)
{
    // Numbers, names, surnames and first names each give another order.
    pracownik(12, "Nowak", "Adam", "Kadry");
    pracownik(3, "Żak", "Ewa", "Biuro");
    pracownik(7, "Adamska", "Zofia");
    czytnik(12, "Brama");
    czytnik(3, "Magazyn");
    czytnik(7, "Biuro");
    jz::frmRoot& w = uruchom();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    const Lista& l = GetParam();
    QTreeWidget* lista = w.*l.lista;
    // Both start sorted by number.
    EXPECT_EQ(tekstyKolumny(lista, 0), (QStringList{"003", "007", "012"}));
    ASSERT_TRUE(kliknijTytul(lista, l.kolumna));
    EXPECT_EQ(tekstyKolumny(lista, 0), l.po);
}

INSTANTIATE_TEST_SUITE_P(ListyJz, SortowanieList,
                         ::testing::Values(
                             // "Nazwa rejestratora": Biuro, Brama, Magazyn.
                             Lista{"Czytniki", &jz::frmRoot::lstCzytniki, 1, {"007", "012", "003"}},
                             // "Imię": Adam, Ewa, Zofia.
                             Lista{"Pracownicy", &jz::frmRoot::lstPracownicy, 2, {"012", "003", "007"}}),
                         [](const ::testing::TestParamInfo<Lista>& i) { return std::string(i.param.nazwa); });

} // namespace
