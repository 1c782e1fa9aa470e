/*
 * Tests the group filter window of the employee list and the check made before the list is
 * printed. The fixture builds the main window with default columns and connects the group window
 * to it. It then writes rows, together with each card's group, into the shared global state and
 * rebuilds the groups and the filter. Tests open the group window through a dialog seam that runs
 * an action while it is modal. They then read the cards left on the list, the bold green marking
 * of "Grupy", global flags and the captured message boxes. Sprawdz adds two unselected rows of one
 * group and drives SprawdzListe with chosen answers and an optional group report.
 */
#include "drukuj_liste.h"
#include "duvuvedu_fixture.h"
#include "frm_grupy.h"
#include "grupy.h"
#include "pozostale.h"
#include "seams/drukowanie.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;

class Grupy : public DuvuveduFixture {
protected:
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        duvuvedu::UstawKolumnyDomyslne();
        okno = std::make_unique<duvuvedu::frmListaPracownikow>();
        okno->TworzKolumnyListy();
        duvuvedu::PodlaczGrupy(*okno);
    }
    // Rows are appended after those already listed, so on an empty list the first one is row 1.
    // Each card's group goes to GrupyKart[karta - 1], so card 1 lands at index 0. The four calls
    // that follow must come after every row is written, because the groups are rebuilt from
    // GrupyKart before the window lists them.
    void wiersze(std::initializer_list<std::pair<int, QString>> rows)
    {
        int16_t r = static_cast<int16_t>(okno->liczbaWierszy() + 1);
        for (const auto& [karta, grupa] : rows) {
            okno->ListWrite(1, r, QString::number(karta));
            okno->ListWrite(2, r, QString("Nazwisko%1").arg(karta));
            okno->ListWrite(3, r, "Jan");
            for (int16_t c = 4; c <= 11; ++c)
                okno->ListWrite(c, r, "00:00");
            g().GrupyKart[static_cast<size_t>(karta - 1)] = grupa;
            ++r;
        }
        duvuvedu::ZbudujGrupy();
        duvuvedu::FiltrujPracownikow(*okno, 0, false);
        duvuvedu::WpiszGrupy(*okno);
        duvuvedu::FiltrGrup();
    }
    // Card numbers from column 1 of every row now on the list; rows count from 1.
    QStringList karty() const
    {
        QStringList out;
        for (int16_t r = 1; r <= okno->liczbaWierszy(); ++r)
            out << okno->ListRead(1, r);
        return out;
    }
    // The one frmGrupy held by the main window, so checks made after it closes see the state it
    // was left in.
    duvuvedu::frmGrupy& grupy() { return okno->okna.get<duvuvedu::frmGrupy>(); }
    void zaznacz(int i, bool on)
    {
        // i is the 1-based position in the group list.
        grupy().lstGrupy->topLevelItem(i - 1)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // Opens the window with "Grupy"; `dzialanie` acts while it is open.
    void otworz(std::function<void(duvuvedu::frmGrupy&)> dzialanie)
    {
        // The action runs while the dialog is open, and the dialog's own result is returned, so
        // the button clicked inside decides how it closes.
        seams.onDialog("frmGrupy", [this, dzialanie](QDialog& d) {
            dzialanie(grupy());
            return d.result();
        });
        okno->cmdGrupy->click();
    }
    bool zielony() const
    {
        // The marking the tests read as "a filter is on".
        return okno->cmdGrupy->font().bold()
               && okno->cmdGrupy->palette().color(QPalette::Button) == QColor(0xBB, 0xFF, 0xBB);
    }
};

TEST_F(Grupy, WindowListsTheGroupsAllChecked)
{
    // With four rows and one empty group, a count of 3 means "Biuro" and " BIURO " are listed as
    // one group. The no-group entry comes last.
    wiersze({{1, "Biuro"}, {2, ""}, {3, "hala"}, {4, " BIURO "}});
    duvuvedu::frmGrupy& w = grupy();
    EXPECT_EQ(w.windowTitle(), "Duvuvedu - grupy");
    EXPECT_EQ(w.lstGrupy->headerItem()->text(0), "Grupy");
    ASSERT_EQ(w.lstGrupy->topLevelItemCount(), 3);
    EXPECT_EQ(w.lstGrupy->topLevelItem(0)->text(0), "Biuro");
    EXPECT_EQ(w.lstGrupy->topLevelItem(2)->text(0), "Bez przydzielonej grupy");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.lstGrupy->topLevelItem(i)->checkState(0), Qt::Checked);
    EXPECT_EQ(w.cmdUkryj->text(), "&Wyświetl pracowników");
    EXPECT_EQ(w.cmdAnuluj->text(), "&Zamknij");
    EXPECT_TRUE(okno->cmdGrupy->isEnabled());
}

TEST_F(Grupy, ShowingOnlyGroupsNobodyListedHasEmptiesTheList)
{
    wiersze({{1, "Biuro"}, {2, ""}, {3, "hala"}});
    // Nobody is marked as reported, and card 0's mark is set to -1 so the test can see showing
    // reset it to 0.
    g().RaportowaniWidoczni.fill(0);
    g().OznaczoneKarty[0] = -1;
    otworz([this](duvuvedu::frmGrupy& w) {
        zaznacz(1, false);
        zaznacz(2, false);
        w.cmdUkryj->click();
        // Only the third entry, the no-group one, is left checked.
        EXPECT_EQ(karty(), QStringList({"2"}));  // only the employee without a group
        zaznacz(1, true);
        zaznacz(3, false);
        w.cmdUkryj->click();
        EXPECT_EQ(karty(), QStringList({"1"}));
        w.cmdAnuluj->click();
    });
    EXPECT_TRUE(g().blnZmianaDaty);
    EXPECT_EQ(g().OznaczoneKarty[0], 0);
    EXPECT_TRUE(zielony());

    // A group kept but nobody of it listed any more.
    delete okno->lstListaPracownikowTemp->takeTopLevelItem(0);
    // Only "Biuro" is still checked, and the row taken from the stored list was card 1, the one
    // with that group. Showing therefore leaves nothing, and the buttons that act on rows are
    // disabled.
    otworz([](duvuvedu::frmGrupy& w) {
        w.cmdUkryj->click();
        w.cmdAnuluj->click();
    });
    EXPECT_EQ(okno->liczbaWierszy(), 0);
    for (QWidget* x : {static_cast<QWidget*>(okno->cmdDrukuj), static_cast<QWidget*>(okno->cmdTyp),
                       static_cast<QWidget*>(okno->cmdWyswietl), static_cast<QWidget*>(okno->cmdAutomatycznie),
                       static_cast<QWidget*>(okno->lstListaPracownikow)})
        EXPECT_FALSE(x->isEnabled()) << x->objectName().toStdString();
    EXPECT_TRUE(okno->cmdGrupy->isEnabled());
}

TEST_F(Grupy, NothingCheckedShowsTheMessageAndChangesNothing)
{
    wiersze({{1, "Biuro"}, {2, "Hala"}});
    // Answers the information box that "Nothing checked" brings up.
    seams.answer(seams::Answer::Ok);
    otworz([this](duvuvedu::frmGrupy& w) {
        // Two groups and the no-group entry make three items.
        for (int i = 1; i <= 3; ++i)
            zaznacz(i, false);
        w.cmdUkryj->click();
        w.cmdAnuluj->click();
    });
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Nie wybrano pozycji z listy");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Information);
    EXPECT_EQ(seams.boxes[0].title, "Duvuvedu");
    EXPECT_EQ(karty(), QStringList({"1", "2"}));
    EXPECT_FALSE(g().blnZmianaDaty);
}

TEST_F(Grupy, CloseRestoresTheBoxesAndMarksTheButtonWhileAFilterIsOn)
{
    wiersze({{1, "Biuro"}, {2, "Hala"}});
    otworz([this](duvuvedu::frmGrupy& w) {
        zaznacz(2, false);
        // This uncheck is never applied.
        w.cmdAnuluj->click();  // not applied: back to all checked
    });
    EXPECT_EQ(grupy().lstGrupy->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_FALSE(zielony());
    EXPECT_FALSE(okno->cmdGrupy->font().bold());

    otworz([this](duvuvedu::frmGrupy& w) {
        zaznacz(2, false);
        w.cmdUkryj->click();
        zaznacz(1, false);
        w.close();  // the title bar closes as "&Zamknij" does
    });
    // The applied uncheck of item 2 stays, while the later, unapplied uncheck of item 1 is undone
    // on close.
    EXPECT_EQ(grupy().lstGrupy->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(grupy().lstGrupy->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(zielony());
    EXPECT_EQ(karty(), QStringList({"1"}));

    otworz([this](duvuvedu::frmGrupy& w) {
        zaznacz(2, true);
        w.cmdUkryj->click();
        w.cmdAnuluj->click();
    });
    EXPECT_FALSE(zielony());
}

TEST_F(Grupy, ShowingEmployeesReappliesNoStatus)
{
    wiersze({{1, "Biuro"}, {2, "Biuro"}, {3, "Biuro"}});
    // Rows 2 and 3 are given result states before the filter is shown again; afterwards no row is
    // selected and column 5 is not coloured kPodejrzane.
    okno->UstawStanWyniku(2, 1);
    okno->UstawStanWyniku(3, 3);
    otworz([](duvuvedu::frmGrupy& w) {
        w.cmdUkryj->click();
        w.cmdAnuluj->click();
    });
    EXPECT_EQ(karty(), QStringList({"1", "2", "3"}));
    for (int16_t r = 1; r <= 3; ++r) {
        EXPECT_FALSE(okno->zaznaczony(r)) << r;
        EXPECT_NE(okno->kolor(5, r), duvuvedu::kPodejrzane) << r;
    }
}

// ---- the check before the employee list is printed -------------------------

class Sprawdz : public Grupy {
protected:
    void SetUp() override
    {
        Grupy::SetUp();
        // Two cards in group "A", both unselected, so each test chooses its own selection.
        wiersze({{1, "A"}, {2, "A"}});
        for (int16_t r = 1; r <= 2; ++r)
            okno->zaznacz(r, false);
    }
    bool sprawdz(std::function<bool()> raport = {})
    {
        return duvuvedu::SprawdzListe(*okno, raport);
    }
};

TEST_F(Sprawdz, NothingSelectedOrAllReportedPrintsWithoutAQuestion)
{
    EXPECT_TRUE(sprawdz());
    okno->zaznacz(2, true);
    // Index 1 is row 2, so the only selected row counts as reported, and even a changed period
    // asks nothing.
    g().RaportowaniWidoczni[1] = -1;
    g().OkresZmieniony = true;
    EXPECT_TRUE(sprawdz());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Sprawdz, AGreyRowAsksOnceAndTheGroupReportDecides)
{
    okno->zaznacz(1, true);
    okno->zaznacz(2, true);
    // Grey in column 0 marks a row as one that still needs a report.
    for (int16_t r = 1; r <= 2; ++r)
        okno->lstListaPracownikow->topLevelItem(r - 1)->setForeground(0, QBrush(duvuvedu::kSzary));
    // For example, with the answer Yes and a report returning false, the check yields false after
    // one report call. Without any report, Yes yields false with no call at all.
    struct Case {
        seams::Answer odpowiedz;
        int wynikRaportu;  // -1: no group report given, 0 failed, 1 done
        bool wynik;
        int raportow;
    };
    for (const Case c : {Case{seams::Answer::No, 1, false, 0}, Case{seams::Answer::Yes, 1, true, 1},
                         Case{seams::Answer::Yes, 0, false, 1}, Case{seams::Answer::Yes, -1, false, 0}}) {
        seams.boxes.clear();
        seams.answer(c.odpowiedz);
        int raportow = 0;
        std::function<bool()> raport;
        if (c.wynikRaportu >= 0)
            raport = [&] {
                ++raportow;
                return c.wynikRaportu == 1;
            };
        EXPECT_EQ(sprawdz(raport), c.wynik);
        EXPECT_EQ(raportow, c.raportow);
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].text,
                  "Próba wydruku raportu dla pracowników nie mających wygenerowanych raportów za obecnie "
                  "ustawion przedzial czasu.\rCzy wygenerować raport dla tej grupy pracowników ?");
        EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::YesNo);
        EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Exclamation);
    }
}

TEST_F(Sprawdz, AChangedPeriodAsks)
{
    okno->zaznacz(1, true);
    // A changed period alone brings up the question, and No refuses printing.
    g().OkresZmieniony = true;
    seams.answer(seams::Answer::No);
    EXPECT_FALSE(sprawdz());
}

// "&Drukuj" of the main window prints the selected rows into the file.
TEST_F(Sprawdz, PrintButtonPrintsTheSelectedEmployees)
{
    okno->WypelnijListyDrukarek();
    duvuvedu::PodlaczWydruki(*okno);
    // The last printer entry is the one that leads to the file save hook.
    okno->cboDrukarka->setCurrentIndex(okno->cboDrukarka->count() - 1);
    okno->lblOkres->setText("01-12-2026 - 31-12-2026");
    okno->zaznacz(2, true);
    g().RaportowaniWidoczni[1] = -1;
    seams::DrukowanieHooks hooks;
    const fs::path plik = prog / "lista.txt";
    // The save dialog is answered with a file inside the test's program folder.
    hooks.zapiszPlik = [&](const seams::ZapisPliku&) -> std::optional<QString> {
        return QString::fromStdString(plik.string());
    };
    seams::setDrukowanieHooks(&hooks);
    okno->cmdDrukuj_Click();
    seams::setDrukowanieHooks(nullptr);
    const std::string tekst = testing_support::readFile(plik);
    // The file is encoded in cp1250, and it must start with the title line and the period.
    EXPECT_EQ(tekst.rfind(platform::utf8ToCp1250("Lista pracowników za okres : 01-12-2026 - 31-12-2026\r\n"), 0), 0u);
    EXPECT_NE(tekst.find(" 2     Nazwisko2"), std::string::npos);
    EXPECT_EQ(tekst.find(" 1     Nazwisko1"), std::string::npos);
    // Resets the shared printing state so the tests that follow start with none of it.
    duvuvedu::drukowanieList() = duvuvedu::DrukowanieList{};
}

} // namespace
} // namespace duvuvedu_test
