// Every list of the program whose column titles sort: the window on its
// rows as the program fills it, at its first size, a click on a title as
// the user's mouse gives it, and the order of the rows after.
#include "eksport_fixture.h"
#include "eksportuj.h"
#include "formaty/formaty.h"
#include "frm_edycja_eksportu.h"
#include "frm_root.h"
#include "libbind/libbind.h"
#include "testing/klik_tytulu.h"

#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace eksport;
using namespace eksport_test;
using testing_support::kliknijTytul;
using testing_support::tekstyKolumny;

namespace {

enum class Okno { Glowne, Edytor, Formaty };

struct Lista {
    const char* nazwa;
    Okno okno;
    const char* lista;
    int kolumna;        // the title clicked, from 0
    QStringList przed;  // the first column of the rows as the window opens
    QStringList po;     // and after the click
};

void PrintTo(const Lista& l, std::ostream* os) { *os << l.nazwa; }

class SortowanieList : public EksportFixture, public ::testing::WithParamInterface<Lista> {
protected:
    SortowanieList()
    {
        const char* bin = std::getenv("ZELVARO_BIN_DIR");
        libbind::setDirectory(bin && *bin ? bin : ZELVARO_TEST_BIN);
        // In every list each column gives another order.
        pracownik(12, "Nowak", "Adam", "Kadry");
        pracownik(3, "Żak", "Ewa", "Biuro");
        pracownik(7, "Adamska", "Zofia");
        czytnik(12, "Brama", true);
        czytnik(3, "Magazyn", false);
        czytnik(7, "Biuro", true);
        std::string formaty;
        for (auto [nazwa, definicja] : {std::pair{"Zeta", "AAA"}, std::pair{"Alfa", "KKK"}, std::pair{"Beta", "DD"}}) {
            exportfile::ExportFormat f;
            f.name = nazwa;
            f.definition = definicja;
            formaty += exportfile::encodeFormat(f);
        }
        writeFile(eksporty("FORMAT.DAT"), formaty);
        definicja("000.EXP", "Kadry", "Zeta");
        definicja("001.EXP", "Obecności", "Alfa");
        definicja("002.EXP", "Płace", "Beta");
        okno.WczytajListy();
        okno.ustawSortowanie(true);
    }
    void czytnik(int numer, const std::string& nazwa, bool rcp)
    {
        char katalog[16];
        std::snprintf(katalog, sizeof katalog, "Czytnik.%03d", numer);
        const fs::path d = prog.dane() / "CZYTNIKI" / katalog;
        writeFile(d / "NAZWA.DAT", cp(nazwa) + "\r\n");
        if (rcp)
            writeFile(d / "RCP.FLG", "");
    }

    frmRoot okno;
};

TEST_P(SortowanieList, AClickOnATitleSortsTheRowsByThatColumn)
{
    const Lista& l = GetParam();
    // The editor as Dodaj opens it; the format list as its Wybierz fills it.
    formaty::Formaty f = formatyProgramu();
    std::unique_ptr<QWidget> wlasne;
    if (l.okno == Okno::Edytor) {
        globalne().FlagaDodawania = true;
        wlasne = std::make_unique<frmEdycjaEksportu>(&okno);
    } else if (l.okno == Okno::Formaty) {
        auto lista = std::make_unique<formaty::frmListaFormatow>(f);
        formaty::WypelnijListeFormatow(*lista);
        wlasne = std::move(lista);
    }
    QWidget& w = wlasne ? *wlasne : okno;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* lista = w.findChild<QTreeWidget*>(l.lista);
    ASSERT_NE(lista, nullptr);

    EXPECT_EQ(tekstyKolumny(lista, 0), l.przed);
    ASSERT_TRUE(kliknijTytul(lista, l.kolumna));
    EXPECT_EQ(tekstyKolumny(lista, 0), l.po);
}

INSTANTIATE_TEST_SUITE_P(
    ListyEksportu, SortowanieList,
    ::testing::Values(
        // "Nazwa formatu": Alfa, Beta, Zeta.
        Lista{"Eksporty", Okno::Glowne, "lstEksport", 1, {"Kadry", "Obecności", "Płace"},
              {"Obecności", "Płace", "Kadry"}},
        // "Nazwa rejestratora": Biuro, Brama, Magazyn.
        Lista{"EdytorCzytniki", Okno::Edytor, "lstListaCzytnikow", 1, {"003", "007", "012"}, {"007", "012", "003"}},
        // "Imię": Adam, Ewa, Zofia.
        Lista{"EdytorPracownicy", Okno::Edytor, "lstListaPracownikow", 2, {"003", "007", "012"},
              {"012", "003", "007"}},
        // "Definicja formatu": AAA, DD, KKK.
        Lista{"Formaty", Okno::Formaty, "lstFormat", 1, {"Alfa", "Beta", "Zeta"}, {"Zeta", "Beta", "Alfa"}}),
    [](const ::testing::TestParamInfo<Lista>& i) { return std::string(i.param.nazwa); });

} // namespace
