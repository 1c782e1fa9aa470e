// The employee list at the size the main window first opens: titles beside
// the sort arrow, long surnames, bold (suspect) totals and the period sums of
// the entry and exit columns show whole, those past the window once the list
// is scrolled to them.
#include "duvuvedu_fixture.h"
#include "grupy.h"
#include "raport_grupowy.h"
#include "testing/uklad_okna.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>
#include <cstring>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;

const QString kDlugieNazwisko = QStringLiteral("Chrząszczyżewoszycka");

class Kolumny : public DuvuveduFixture {
protected:
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}));
        pracownik("CHRZ_SZC.004", plikPracownika(kDlugieNazwisko.toStdString(), "Ewa", {{100, 4}}));
    }
    // Starts the program with the employee layout of `kody` and shows the
    // main window at its first size.
    void uruchomZUkladem(const std::vector<uint8_t>& kody)
    {
        ukladListyPracownikow(kody);
        ASSERT_TRUE(uruchom());
        okno->show();
    }
    QTreeWidget* lista() const { return okno->lstListaPracownikow; }
};

TEST_F(Kolumny, TitlesBesideTheSortArrowAndTheLongestSurnameShowWhole)
{
    ASSERT_TRUE(uruchom());
    okno->show();
    QTreeWidget* l = lista();
    const QHeaderView* h = l->header();
    ASSERT_TRUE(h->isSortIndicatorShown());
    EXPECT_EQ(h->sortIndicatorSection(), g().ust.sortL);
    for (int c = 0; c < l->columnCount(); ++c)
        EXPECT_GE(testing_support::miejsceNaTytul(l, c),
                  QFontMetrics(h->font()).horizontalAdvance(l->headerItem()->text(c)))
            << l->headerItem()->text(c).toStdString();

    const int16_t r = wiersz("004");
    ASSERT_GT(r, 0);
    EXPECT_EQ(okno->ListRead(2, r), kDlugieNazwisko);
    EXPECT_GE(testing_support::widocznaSzerokosc(l, 1), potrzebnaSzerokosc(l, 1, kDlugieNazwisko));
}

// A group run's results for card 7, every report field 160:00 and the entry
// and exit sums 2357:00, with suspect events: the row is bold.
std::string wynikiKarty7()
{
    std::string rekord(112, '\0');
    for (int i = 0; i < 28; ++i) {
        const int32_t v = i == 0 ? 7 : (i == 3 || i == 4) ? 2357 * 60 : (i == 26 || i < 3) ? 0 : 160 * 60;
        std::memcpy(rekord.data() + 4 * i, &v, 4);
    }
    return rekord;
}

TEST_F(Kolumny, AWideLayoutShowsBoldTotalsAndEntrySumsWhole)
{
    std::vector<uint8_t> wszystkie;
    for (uint8_t k = 1; k <= 26; ++k)
        wszystkie.push_back(k);
    uruchomZUkladem(wszystkie);
    ASSERT_EQ(lista()->columnCount(), 3 + 26);

    // The results as the group run marks the chosen row, reads them and
    // rebuilds the list.
    okno->zaznaczWiersze({wiersz("007")});
    okno->DopiszRaportowanych(true);
    duvuvedu::WierszeKart wierszeTemp{};
    for (int16_t r = 1; r <= okno->liczbaWierszyTemp(); ++r)
        wierszeTemp[static_cast<size_t>(okno->ListReadTemp(1, r).toInt() - 1)] = r;
    const QString baza = QString::fromStdString((prog.path() / "123").string());
    testing_support::writeFile(prog / "123.RPT", wynikiKarty7());
    std::string podejrzane(12, '\x11');
    podejrzane[8] = 7;
    podejrzane[9] = 0;
    testing_support::writeFile(prog / "123.spc", podejrzane);
    duvuvedu::ZnacznikiKart oznaczone{};
    ASSERT_TRUE(duvuvedu::CzytajWynikiGrupy(*okno, baza, wierszeTemp, oznaczone));
    okno->CzyscListe(0);
    duvuvedu::FiltrujPracownikow(*okno, -1, true);
    okno->Invert2();
    ASSERT_TRUE(seams.boxes.empty());

    QTreeWidget* l = lista();
    const int16_t r = wiersz("007");
    ASSERT_GT(r, 0);
    for (int c = 3; c < l->columnCount(); ++c) {
        const QString tytul = l->headerItem()->text(c);
        SCOPED_TRACE(tytul.toStdString());
        const QString komorka = okno->ListRead(static_cast<int16_t>(c + 1), r);
        if (tytul == "Grupa" || tytul == "Edt.") {
            EXPECT_EQ(komorka, "");
            continue;
        }
        EXPECT_EQ(komorka, (tytul == "We." || tytul == "Wy.") ? "2357:00" : "160:00");
        EXPECT_TRUE(okno->pogrubiony(static_cast<int16_t>(c + 1), r));
        // The list scrolls sideways to the columns its window cannot show.
        l->scrollTo(l->model()->index(r - 1, c));
        EXPECT_GE(testing_support::widocznaSzerokosc(l, c), potrzebnaSzerokosc(l, c, komorka, true));
    }
    l->scrollTo(l->model()->index(r - 1, 1));
    EXPECT_GE(testing_support::widocznaSzerokosc(l, 1), potrzebnaSzerokosc(l, 1, kDlugieNazwisko));
}

} // namespace
} // namespace duvuvedu_test
