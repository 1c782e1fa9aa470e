// The editor window after the program's own start-up, with the real days-off,
// employee and assignment modules behind it: what the user meets at start,
// Przydziel, an older plan and the about box.
#include "adaptery.h"
#include "frm_edytor.h"
#include "frm_progress.h"
#include "globalne.h"
#include "lista_fake.h"
#include "odczyty.h"
#include "stary_plan.h"
#include "zapis.h"
#include "testing/komorki_cale.h"
#include "testing/uklad_okna.h"

#include <admindata/plik_pracownika.h>
#include <datagen/datagen.h>
#include <dniwolne/dniwolne.h>
#include <instancja/instancja.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <okna/frm_about.h>
#include <okna/szerokosc_kolumn.h>

#include <algorithm>
#include <deque>
#include <memory>

namespace grafikon_test {
namespace {

using seams::Answer;
using testing_support::readFile;
using testing_support::writeFile;

// The tree's root is the program folder: the base library beside the
// program, the single-instance lock and the package name kept apart.
class Uruchomienie : public PracownicyFixture {
protected:
    void SetUp() override
    {
        PracownicyFixture::SetUp();
        if (IsSkipped())
            return;
        fs::create_symlink(binDir() / "libvelbase.so", tree.path() / "libvelbase.so");
        const char* tmpdir = std::getenv("TMPDIR");
        staryTmp_ = tmpdir ? std::optional<std::string>(tmpdir) : std::nullopt;
        setenv("TMPDIR", tmp.path().c_str(), 1);
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                           QString::fromStdString((tmp.path() / "xdg").string()));
        writeFile(tmp.path() / "xdg" / "Morvela" / "Morvela RCP.ini", "[General]\nPakiet=Pakiet testowy\n");
    }
    void TearDown() override
    {
        okno.reset();
        instancja::Zwolnij("grafikon");
        if (staryTmp_)
            setenv("TMPDIR", staryTmp_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        PracownicyFixture::TearDown();
        EXPECT_TRUE(odpowiedzi.empty());
    }

    // The window as the program makes it, then its start-up.
    bool uruchom()
    {
        okno = std::make_unique<grafikon::frmEdytorPlanuPracy>();
        okno->uslugi = grafikon::UslugiProgramu();
        return okno->Form_Load();
    }
    grafikon::frmEdytorPlanuPracy& w() { return *okno; }

    // An employee file named as the administrator program names it: the
    // surname's first 8 characters and the card number.
    void zatrudnij(const std::string& nazwisko, const std::string& imie, uint16_t karta, std::string planu = "****",
                   std::optional<std::string> grupa = std::nullopt)
    {
        zapisz(plikPracownika(nazwisko, karta), pracownik(nazwisko, imie, karta, std::move(planu), std::move(grupa)));
    }
    static std::string plikPracownika(const std::string& nazwisko, uint16_t karta)
    {
        char numer[8];
        std::snprintf(numer, sizeof numer, "%03d", karta);
        return admindata::NazwaPlikuZTekstu(cp(nazwisko).substr(0, 8)) + "." + numer;
    }
    // The list's rows, each its five columns, in card order.
    std::vector<QStringList> wiersze() const
    {
        std::vector<QStringList> out;
        for (int r = 0; r < okno->lstListaPracownikow->topLevelItemCount(); ++r) {
            QStringList kolumny;
            for (int k = 0; k < 5; ++k)
                kolumny << okno->lstListaPracownikow->topLevelItem(r)->text(k);
            out.push_back(kolumny);
        }
        std::sort(out.begin(), out.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
        return out;
    }
    QTreeWidgetItem* wiersz(const QString& numer) const
    {
        const auto znalezione = okno->lstListaPracownikow->findItems(numer, Qt::MatchExactly, 0);
        return znalezione.isEmpty() ? nullptr : znalezione.first();
    }
    void wybierz(const QString& nazwa)
    {
        w().cboPlany->setCurrentText(nazwa);
        w().cboPlany_Click();
    }
    // PLAN1: a schedule plan over the whole of 2001 from the generated company.
    void planRoku()
    {
        datagen::Params p;
        p.employees = 1;
        p.readers = 1;
        p.lastYear = 2001;
        p.plans = 1;
        datagen::writePlans(datagen::Model(p), tree.dane());
    }
    int komorka(int dzien) const { return grafikon::globalne().PierwszyDzienMiesiaca - 1 + dzien - 1; }

    testing_support::TempDir tmp;
    std::unique_ptr<grafikon::frmEdytorPlanuPracy> okno;

private:
    std::optional<std::string> staryTmp_;
};

TEST_F(Uruchomienie, EmployeesFillTheListColumnByColumn)
{
    zatrudnij("Nowak", "Jan", 12, "NOCNA", std::string("Kadry"));
    zatrudnij("Żak", "Ewa", 3);
    ASSERT_TRUE(uruchom());
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(wiersze(), (std::vector<QStringList>{{"003", "Żak", "Ewa", "<BRAK>", ""},
                                                   {"012", "Nowak", "Jan", "NOCNA", "Kadry"}}));
    EXPECT_EQ(w().lstListaPracownikow->currentItem(), w().lstListaPracownikow->topLevelItem(0));
    EXPECT_TRUE(w().cmdPrzydziel->isEnabled());
    EXPECT_FALSE(w().txtKomunikat->isVisibleTo(okno.get()));
    EXPECT_EQ(w().cboPlany->currentText(), "<BRAK>");
}

// A surname of 31 characters (the administrator's field takes 32) shows
// whole at the window's first size: its column widens into the room the
// window gives, beyond the 20-letter sample the columns start from.
TEST_F(Uruchomienie, ASurnameLongerThanTheSampleShowsWholeAtTheFirstSize)
{
    const QString nazwisko = "Chrząszczyżewoszycka-Wiśniewska";
    zatrudnij(nazwisko.toStdString(), "Anna", 7, "****", std::string("Kadry"));
    zatrudnij("Nowak", "Jan", 12);
    ASSERT_TRUE(uruchom());
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    ASSERT_NE(wiersz("007"), nullptr);
    EXPECT_EQ(wiersz("007")->text(1), nazwisko);
    EXPECT_EQ(testing_support::ucieteKomorki(w().lstListaPracownikow).join("; ").toStdString(), "");
}

// The longest names on a screen of common width (1280 px): a surname of 32
// wide letters (the administrator's field takes 32) and long plan names.
// The window opens, frame included, within the screen's available width,
// and can be narrowed to fit there: a longer cell is cut.
struct DlugieNazwy {
    const char* nazwa;
    std::string nazwisko;
    std::string plan;
};
void PrintTo(const DlugieNazwy& d, std::ostream* os) { *os << d.nazwa; }

class NaEkranie : public Uruchomienie, public ::testing::WithParamInterface<DlugieNazwy> {};

TEST_P(NaEkranie, TheWindowOpensWithinTheScreenWithTheLongestNames)
{
    zatrudnij(GetParam().nazwisko, "Anna", 7, GetParam().plan, std::string("Kadry"));
    zatrudnij("Nowak", "Jan", 12);
    ASSERT_TRUE(uruchom());
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    QCoreApplication::processEvents();
    ASSERT_EQ(okno->screen()->availableGeometry().width(), 1280);
    ASSERT_NE(wiersz("007"), nullptr);
    ASSERT_EQ(wiersz("007")->text(1).toStdString(), GetParam().nazwisko);
    EXPECT_TRUE(testing_support::wObrebieEkranu(*okno));
    EXPECT_TRUE(testing_support::daSieZwezicDoEkranu(*okno));
}

INSTANTIATE_TEST_SUITE_P(
    Nazwy, NaEkranie,
    ::testing::Values(DlugieNazwy{"NazwiskoBezPlanu", std::string(32, 'W'), "****"},
                      DlugieNazwy{"NazwiskoZPlanem", std::string(32, 'W'), "Zmiana popołudniowa magazyn"},
                      DlugieNazwy{"PlanCzterdziestoliterowy", "Kowal", std::string(40, 'W')}),
    [](const ::testing::TestParamInfo<DlugieNazwy>& i) { return std::string(i.param.nazwa); });

// The window with the longest surname and a long plan, opened as the
// program opens it, with the platform's frame and with a window manager's
// wider frame told only once the window is on the screen: narrowed by the
// user through the window system it keeps that width, its list fits its
// columns to the smaller room, and widened back the cells come back whole.
class Zwezanie : public Uruchomienie, public ::testing::WithParamInterface<bool> {};

TEST_P(Zwezanie, TheWindowNarrowsAndItsListKeepsItsColumnsInView)
{
    if (GetParam())
        seams.hooks().frameMargins = testing_support::ramkaOdOdsloniecia();
    zatrudnij(std::string(32, 'W'), "Anna", 7, "Zmiana popołudniowa magazyn", std::string("Kadry"));
    zatrudnij("Nowak", "Jan", 12);
    ASSERT_TRUE(uruchom());
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    QCoreApplication::processEvents();
    ASSERT_EQ(wiersz("007")->text(3).toStdString(), "Zmiana popołudniowa magazyn");
    EXPECT_TRUE(testing_support::zwezaSieIRozszerza(*okno, {w().lstListaPracownikow}, 150, okna::SzerokoscPodstawy));
}

INSTANTIATE_TEST_SUITE_P(Ramki, Zwezanie, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "RamkaPoOdslonieciu" : "RamkaPlatformy");
                         });

// Placed at the screen's left edge before it shows, where the window
// manager tells its frame only once the window is on the screen: the window
// with the longest names ends with its whole frame on the screen.
TEST_F(NaEkranie, TheWholeFrameEndsOnTheScreenWhenTheFrameIsToldLate)
{
    seams.hooks().frameMargins = testing_support::ramkaOdOdsloniecia();
    zatrudnij(std::string(32, 'W'), "Anna", 7, "Zmiana popołudniowa magazyn", std::string("Kadry"));
    ASSERT_TRUE(uruchom());
    testing_support::przyLewejKrawedzi(*okno);
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(testing_support::wObrebieEkranu(*okno, testing_support::kRamkaMenedzera));
}

// "Przydziel" of a long plan chosen in the list of plans to an employee
// picked with the mouse: the plan just written reads whole, every column in
// view, the window grown for it within the screen.
TEST_F(NaEkranie, APlanJustAssignedReadsWholeWithinTheScreen)
{
    const QString plan = QStringLiteral("Zmiana popołudniowa magazyn");
    zatrudnij("Kowalczyk", "Jan", 7);
    zatrudnij("Nowak", "Ewa", 12);
    planRoku();
    fs::copy_file(plany() / "PLAN1.PLN", plany() / (plan + ".PLN").toStdString());
    ASSERT_TRUE(uruchom());
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    QCoreApplication::processEvents();

    // The plan chosen in the drop-down list: opened with the mouse, walked
    // with the arrow keys from its top and taken with Enter.
    QComboBox* cbo = w().cboPlany;
    const int indeks = cbo->findText(plan);
    ASSERT_GE(indeks, 0);
    QTest::mouseClick(cbo, Qt::LeftButton);
    QAbstractItemView* widok = cbo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widok->window()));
    QTest::keyClick(widok, Qt::Key_Home);
    for (int k = 0; k < indeks; ++k)
        QTest::keyClick(widok, Qt::Key_Down);
    QTest::keyClick(widok, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(cbo->currentText(), plan);
    ASSERT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();

    QTreeWidget* lista = w().lstListaPracownikow;
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(wiersz("007")).center());
    ASSERT_EQ(lista->selectedItems(), QList<QTreeWidgetItem*>{wiersz("007")});
    QTest::mouseClick(w().cmdPrzydziel, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
    ASSERT_EQ(wiersz("007")->text(3), plan);
    ASSERT_EQ(wiersz("012")->text(3), "<BRAK>");

    EXPECT_EQ(testing_support::ucieteKomorki(lista).join("; ").toStdString(), "");
    EXPECT_LE(lista->header()->length(), lista->viewport()->width());
    EXPECT_FALSE(lista->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(testing_support::wObrebieEkranu(*okno));
}

TEST_F(Uruchomienie, EmptyEmployeeFolderDisablesPrzydziel)
{
    ASSERT_TRUE(uruchom());
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(w().lstListaPracownikow->topLevelItemCount(), 0);
    EXPECT_FALSE(w().cmdPrzydziel->isEnabled());
    EXPECT_FALSE(w().txtKomunikat->isVisibleTo(okno.get()));
    // Nothing to assign to: a click does nothing.
    w().cmdPrzydziel_Click();
    EXPECT_FALSE(w().postep().isVisible());
}

TEST_F(Uruchomienie, AFileHeldElsewhereLeavesTheListUnavailableAndTheStartGoesOn)
{
    zatrudnij("Nowak", "Jan", 12);
    InnyProgram inny(personel() / plikPracownika("Nowak", 12));
    ASSERT_TRUE(uruchom());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Dane pracowników są zablokowane przez inny program.\r"
                              "Poczekaj chwilę i uruchom program ponownie.");
    EXPECT_TRUE(seams.ends.empty());
    EXPECT_TRUE(w().txtKomunikat->isVisibleTo(okno.get()));
    EXPECT_EQ(w().txtKomunikat->text(), "Lista pracowników niedostępna");
    EXPECT_FALSE(w().cmdPrzydziel->isEnabled());
}

TEST_F(Uruchomienie, DaysOffReachTheCalendarAndThePresencePlan)
{
    const auto minuta = [](int r, int m, int d) { return grafikon::dzienDaty(QDate(r, m, d)) * 1440; };
    writeFile(plany() / "WOLNE.DAT",
              dniwolne::Koduj(dniwolne::Zbuduj(minuta(2000, 11, 11), "Niepodległość", true)) +
                  dniwolne::Koduj(dniwolne::Zbuduj(minuta(2001, 11, 2), "Zaduszki", false)) +
                  dniwolne::Koduj(dniwolne::Zbuduj(minuta(2002, 11, 5), "Inny rok", false)));
    planRoku();
    ASSERT_TRUE(uruchom());
    ASSERT_TRUE(grafikon::globalne().DniWolneWczytane);
    wybierz("PLAN1");
    ASSERT_EQ(grafikon::globalne().BiezacyPlan, "PLAN1");
    for (int i = 0; i < 10; ++i)
        w().cmdMiesiac_Click(1);
    ASSERT_EQ(w().miesiac(), QDate(2001, 11, 1));
    for (int d = 1; d <= 30; ++d) {
        QPushButton* b = w().cmdDzien[static_cast<size_t>(komorka(d))];
        const QString opis = d == 11 ? "Niepodległość" : d == 2 ? "Zaduszki" : "";
        EXPECT_EQ(b->toolTip(), opis) << d;
        EXPECT_EQ(b->font().bold(), !opis.isEmpty()) << d;
    }

    // A presence plan may include them now that they were read.
    w().ustawZakres(Zakres::Edytor, QDate(2001, 1, 1), QDate(2001, 12, 31));
    w().ustawTekst(Pole::Norma, 0, "08:00");
    w().utrataFokusu(Pole::Norma, 0);
    w().ustawTekst(Pole::StartDnia, 0, "06:00");
    w().utrataFokusu(Pole::StartDnia, 0);
    ASSERT_TRUE(grafikon::ZapiszPlanBezPlanuPracy("OBECNOSC", false, true));
    grafikon::globalne().ZmianyNiezapisane = false;
    grafikon::WczytajListePlanow();
    wybierz("OBECNOSC");
    EXPECT_TRUE(w().chkDniWolne->isVisibleTo(okno.get()));
    EXPECT_TRUE(w().chkDniWolne->isEnabled());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Uruchomienie, PrzydzielWritesTheSelectedEmployeesBehindItsProgressWindow)
{
    zatrudnij("Aaa", "Adam", 1, "STARY");
    zatrudnij("Bbb", "Beata", 2, "****", std::string("Kadry"));
    zatrudnij("Ccc", "Cezary", 3);
    const std::string bbb = readFile(personel() / "BBB.002");
    planRoku();
    ASSERT_TRUE(uruchom());
    wybierz("PLAN1");
    ASSERT_TRUE(w().cmdPrzydziel->isEnabled());
    okno->show();
    wiersz("001")->setSelected(true);
    wiersz("003")->setSelected(true);

    grafikon::frmProgress& postep = w().postep();
    EXPECT_EQ(postep.windowTitle(), "Postęp...");
    EXPECT_EQ(postep.lblOpis->text(), "Trwa przydzielanie planu pracy");
    postep.prgBar->setValue(50);  // a former run's value goes back to 0 first
    std::vector<int> wartosci;
    QObject::connect(postep.prgBar, &QProgressBar::valueChanged, [&](int v) { wartosci.push_back(v); });
    bool widoczne = false, oknoWlaczone = true;
    seams.onPump = [&](int) {
        widoczne = widoczne || postep.isVisible();
        oknoWlaczone = oknoWlaczone && w().isEnabled();
    };
    w().cmdPrzydziel->click();

    EXPECT_TRUE(widoczne);
    EXPECT_FALSE(oknoWlaczone);
    EXPECT_EQ(wartosci, (std::vector<int>{0, 33, 66}));
    EXPECT_FALSE(postep.isVisible());
    EXPECT_TRUE(w().isEnabled());
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(readFile(personel() / "AAA.001"), admindata::zapiszPlikPracownika(pracownik("Aaa", "Adam", 1, "PLAN1")));
    EXPECT_EQ(readFile(personel() / "CCC.003"), admindata::zapiszPlikPracownika(pracownik("Ccc", "Cezary", 3, "PLAN1")));
    EXPECT_EQ(readFile(personel() / "BBB.002"), bbb);
    EXPECT_EQ(wiersz("001")->text(3), "PLAN1");
    EXPECT_EQ(wiersz("002")->text(3), "<BRAK>");
    EXPECT_EQ(wiersz("003")->text(3), "PLAN1");
}

TEST_F(Uruchomienie, OldFormatSchedulePlanOpensInTheWindow)
{
    StaryPlan s;
    s.flagi = 1;
    s.pierwszy = 31;  // 1 February 2000
    s.ostatni = 34;
    s.wiersze = {{{480, 360, -1, -1}, {960, 840, -1, -1}, {720, -1, -1, -1}, {750, -1, -1, -1}, {30, 60, 15, -1}}};
    s.dni = std::string("\x00\x01\x04\x01", 4);
    writeFile(plan("STARY"), s.bajty());
    ASSERT_TRUE(uruchom());
    wybierz("STARY");
    auto& g = grafikon::globalne();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(g.BiezacyPlan, "STARY");
    EXPECT_FALSE(g.NowyFormat);
    EXPECT_GT(g.BlokadaPlanu, 0);
    EXPECT_EQ(g.TablicaDni, (std::vector<int32_t>{0, 1, 4, 1}));
    EXPECT_EQ(w().txtOd[0]->text(), "08:00");
    EXPECT_EQ(w().txtdo[0]->text(), "16:00");
    EXPECT_EQ(w().txtOd[1]->text(), "06:00");
    EXPECT_EQ(w().txtPrzeOd[0]->text(), "12:00");
    EXPECT_EQ(w().txtPozostale[2]->text(), "00:15");
    EXPECT_EQ(w().wartosc(Pole::Od, 0), "480");
    EXPECT_EQ(w().lblMiesiac->text(), "LUTY 2000");
    EXPECT_EQ(w().kolorDnia(komorka(1)), w().KoloryHarmonogramow[0]);
    EXPECT_EQ(w().kolorDnia(komorka(2)), w().KoloryHarmonogramow[1]);
    EXPECT_TRUE(w().cmdDzien[static_cast<size_t>(komorka(4))]->isEnabled());
    EXPECT_FALSE(w().cmdDzien[static_cast<size_t>(komorka(5))]->isEnabled());
    EXPECT_TRUE(w().cmdZapisz->isEnabled());
    EXPECT_FALSE(g.ZmianyNiezapisane);

    // Saved from the window, it becomes a current file with the same days.
    w().cmdZapisz_Click();
    EXPECT_EQ(lastBox().text, "Plan pracy został poprawnie zapisany do pliku.");
    EXPECT_EQ(grafikon::SprawdzTypPlanu("STARY"), grafikon::TypPlanu::Harmonogramowy);
    EXPECT_TRUE(g.NowyFormat);
}

TEST_F(Uruchomienie, AboutBoxShowsTheVersionsAndThePackage)
{
    ASSERT_TRUE(uruchom());
    QStringList linie;
    seams.onDialog("frmAbout", [&](QDialog& d) {
        auto& a = static_cast<okna::frmAbout&>(d);
        linie << a.windowTitle() << a.lblTitle->text() << a.lblPakiet->text() << a.lblBaseVersion->text();
        return 1;
    });
    w().cmdOProgramie->click();
    EXPECT_EQ(linie, (QStringList{"Informacje o programie Edytor planu pracy", "Program wersja 2.00",
                                  "Pakiet testowy", "Biblioteka podstawowa 1.02"}));
}

} // namespace
} // namespace grafikon_test
