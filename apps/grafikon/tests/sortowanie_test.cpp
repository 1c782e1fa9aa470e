// The editor's employee list, whose column titles sort: the window on its
// employees as the start-up loads them, at its first size, a click on a
// title as the user's mouse gives it, and the order of the rows after.
#include "frm_edytor.h"
#include "lista_fake.h"

#include "testing/klik_tytulu.h"

#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace grafikon_test {
namespace {

using testing_support::kliknijTytul;
using testing_support::tekstyKolumny;

struct Klik {
    const char* nazwa;
    int kolumna;        // the title clicked, from 0
    QStringList przed;  // the numbers as the list is loaded (file names' order)
    QStringList po;     // and after the click
};

void PrintTo(const Klik& k, std::ostream* os) { *os << k.nazwa; }

class SortowanieListy : public PracownicyFixture, public ::testing::WithParamInterface<Klik> {};

TEST_P(SortowanieListy, AClickOnATitleSortsTheRowsByThatColumn)
{
    // Numbers, surnames, first names and plans each give another order.
    zapisz("NOWAK.012", pracownik("Nowak", "Adam", 12, "RANO", std::string("Kadry")));
    zapisz("_AK.003", pracownik("Żak", "Ewa", 3, "NOC", std::string("Biuro")));
    zapisz("ADAMSKA.007", pracownik("Adamska", "Zofia", 7, "DZIEN"));
    // The window's own list takes the rows.
    grafikon::frmEdytorPlanuPracy okno;
    ASSERT_TRUE(grafikon::WczytajPracownikow(pasek)) << texts().join("|").toStdString();
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));

    const Klik& k = GetParam();
    QTreeWidget* lista = okno.lstListaPracownikow;
    EXPECT_EQ(tekstyKolumny(lista, 0), k.przed);
    ASSERT_TRUE(kliknijTytul(lista, k.kolumna));
    EXPECT_EQ(tekstyKolumny(lista, 0), k.po);
}

INSTANTIATE_TEST_SUITE_P(ListaPracownikow, SortowanieListy,
                         ::testing::Values(Klik{"Numer", 0, {"007", "012", "003"}, {"003", "007", "012"}},
                                           // Adam, Ewa, Zofia.
                                           Klik{"Imie", 2, {"007", "012", "003"}, {"012", "003", "007"}},
                                           // DZIEN, NOC, RANO.
                                           Klik{"PlanPracy", 3, {"007", "012", "003"}, {"007", "003", "012"}}),
                         [](const ::testing::TestParamInfo<Klik>& i) { return std::string(i.param.nazwa); });

} // namespace
} // namespace grafikon_test
