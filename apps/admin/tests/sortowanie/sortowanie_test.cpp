// Every list of the program whose column titles sort: the window opened on
// its rows as the main window's button opens it, at its first size, a click
// on a title as the user's mouse gives it, and the order of the rows after.
#include "lacze_fixture.h"
#include "admindata/czytniki.h"
#include "admindata/grupy.h"
#include "admindata/plik_pracownika.h"
#include "admindata/rfid.h"
#include "frm_grupy.h"
#include "frm_odczyt_zdarzen.h"
#include "frm_pracownicy.h"
#include "frm_rfid.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "libbind/libbind.h"
#include "platform/clock.h"
#include "testing/biblioteki.h"
#include "testing/klik_tytulu.h"
#include "testing/temp_tree.h"

#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
using testing_support::kliknijTytul;
using testing_support::tekstyKolumny;

class Sortowanie : public admin_test::LaczeFixture {
public:
    void SetUp() override
    {
        LaczeFixture::SetUp();
        ASSERT_TRUE(testing_support::zaladowane(
            admin_test::binDir(), {libbind::Lib::Velbase, libbind::Lib::Velcomm, libbind::Lib::Velevedt}));
        for (const char* dir : {"PERSONEL", "CZYTNIKI", "GRP", "PLANY", "ODCZYTY", "ARCHIWUM", "MISC"})
            fs::create_directories(prog / "DANE" / dir);
        admin::globalne().SciezkaDanych = progDir();
        zegar.wall = {2026, 3, 5, 14, 37, 12, 0, 4};
        zakres = std::make_unique<platform::ScopedClock>(zegar);
    }
    void TearDown() override
    {
        admin_test::zamknijOkna();
        admin_test::zamknijLacze();
        zakres.reset();
        LaczeFixture::TearDown();
    }

    // Three employees whose numbers, surnames and first names each give
    // another order; Ż sorts after the Latin letters.
    void pracownicy()
    {
        pracownik("Nowak", "Adam", 12, "Kadry");
        pracownik("Żak", "Ewa", 3, "Biuro");
        pracownik("Adamska", "Zofia", 7, std::nullopt);
    }
    void pracownik(const QString& nazwisko, const QString& imie, int karta, std::optional<QString> grupa)
    {
        char numer[8];
        std::snprintf(numer, sizeof numer, "%03d", karta);
        testing_support::writeFile(
            prog / "DANE" / "PERSONEL" / (admindata::NazwaPlikuZTekstu(admindata::do1250(nazwisko)) + "." + numer),
            bajty(nazwisko, imie, karta, grupa));
    }

    // Each window as the main window's button opens it, shown at its first size.
    QTreeWidget* czytnikiDoOdczytu()
    {
        for (auto [numer, nazwa, rcp] : {std::tuple{12, "Brama", true}, std::tuple{3, "Magazyn", false},
                                         std::tuple{7, "Biuro", true}})
            EXPECT_TRUE(admindata::DodajCzytnik(kontekst(), static_cast<int16_t>(numer), nazwa, rcp));
        admin::frmOdczytZdarzen& w = seams::programWindows().get<admin::frmOdczytZdarzen>();
        return pokaz(w, w.lstListaCzytnikow);
    }
    QTreeWidget* listaPracownikow()
    {
        pracownicy();
        EXPECT_TRUE(admin::WczytajPracownikowDoOkna());
        admin::frmPracownicy& w = admin::oknoPracownikow();
        w.PrzygotujPoWczytaniu();
        return pokaz(w, w.lstListaPracownikow);
    }
    admin::frmGrupy& oknoGrup()
    {
        pracownicy();
        testing_support::writeFile(prog / "DANE" / "GRP" / "GRP.DAT", admindata::plikGrup({"", "Kadry", "Hala", "Biuro"}));
        admin::frmGrupy::Otworz(nullptr);
        return seams::programWindows().get<admin::frmGrupy>();
    }
    QTreeWidget* pracownicyGrup()
    {
        admin::frmGrupy& w = oknoGrup();
        return pokaz(w, w.lstListaPracownikow);
    }
    QTreeWidget* grupy()
    {
        admin::frmGrupy& w = oknoGrup();
        return pokaz(w, w.lstListaGrup);
    }
    QTreeWidget* kartyRFID()
    {
        testing_support::writeFile(prog / "DANE" / "GRP" / "RFID.DAT",
                                   admindata::rekordRFID(5, {212, 1, 1, 1, 1}) + admindata::rekordRFID(9, {9, 9, 9, 9, 9}) +
                                       admindata::rekordRFID(3, {100, 2, 2, 2, 2}));
        admin::frmRFID::Otworz(nullptr);
        admin::frmRFID& w = seams::programWindows().get<admin::frmRFID>();
        return pokaz(w, w.lstRFID);
    }

private:
    static QTreeWidget* pokaz(QWidget& okno, QTreeWidget* lista)
    {
        okno.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&okno));
        return lista;
    }

    platform::FakeClock zegar;
    std::unique_ptr<platform::ScopedClock> zakres;
};

struct Lista {
    const char* nazwa;
    QTreeWidget* (Sortowanie::*otworz)();
    int kolumna;       // the title clicked, from 0
    QStringList przed;  // the first column of the rows as the window opens
    QStringList po;     // and after the click
};

void PrintTo(const Lista& l, std::ostream* os) { *os << l.nazwa; }

class SortowanieList : public Sortowanie, public ::testing::WithParamInterface<Lista> {};

TEST_P(SortowanieList, AClickOnATitleSortsTheRowsByThatColumn)
{
    const Lista& l = GetParam();
    QTreeWidget* lista = (this->*l.otworz)();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(tekstyKolumny(lista, 0).join(' ').toStdString(), l.przed.join(' ').toStdString());
    ASSERT_TRUE(kliknijTytul(lista, l.kolumna));
    EXPECT_EQ(tekstyKolumny(lista, 0).join(' ').toStdString(), l.po.join(' ').toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    ListyAdministratora, SortowanieList,
    ::testing::Values(
        // "Nazwa": Biuro, Brama, Magazyn.
        Lista{"OdczytZdarzen", &Sortowanie::czytnikiDoOdczytu, 1, {"003", "007", "012"}, {"007", "012", "003"}},
        // "Imię": Adam, Ewa, Zofia.
        Lista{"Pracownicy", &Sortowanie::listaPracownikow, 2, {"003", "007", "012"}, {"012", "003", "007"}},
        // "Nazwisko": Adamska, Nowak, Żak.
        Lista{"GrupyPracownicy", &Sortowanie::pracownicyGrup, 1, {"003", "007", "012"}, {"007", "012", "003"}},
        // The group list is kept in name order whatever title is clicked, so
        // its rows read the same before and after: this row shows only that
        // the title takes the click.
        Lista{"GrupyGrupy", &Sortowanie::grupy, 0, {"Biuro", "Hala", "Kadry"}, {"Biuro", "Hala", "Kadry"}},
        // "Nr.RFID": 009.…, 100.…, 212.…
        Lista{"RFID", &Sortowanie::kartyRFID, 1, {"003", "005", "009"}, {"009", "003", "005"}}),
    [](const ::testing::TestParamInfo<Lista>& i) { return std::string(i.param.nazwa); });

} // namespace
