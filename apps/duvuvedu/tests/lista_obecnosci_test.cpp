/*
 * Checks the attendance-list window frmListaObecnosci, reached through the main window's okna,
 * together with the two wait windows it uses. Rows are written both to the visible list and to its
 * twin LstListaObecnosciTemp, each with a day state. Hiding days off refills the visible list from
 * the twin and shows frmProgress2 while it runs. The fixture replaces the editor opener and the
 * print routine with recorders, so the tests can check which day or period they receive.
 */
#include "duvuvedu_fixture.h"
#include "frm_lista_obecnosci.h"
#include "frm_progress.h"
#include "pozostale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QTreeWidget>

namespace duvuvedu_test {
namespace {

using duvuvedu::frmListaObecnosci;
using duvuvedu::g;

// Nine timer ticks over eight frames: the frame shown goes 1 to 8, then wraps back to 1, and the
// counter never leaves 1 to 8.
TEST(Postep2, EightTicksShowTheFramesInOrderAndComeBackToTheFirst)
{
    duvuvedu::frmProgress2 okno;
    okno.show();
    std::vector<int> klatki;
    for (int i = 0; i < 9; ++i) {
        okno.Timer_Timer();
        klatki.push_back(okno.pokazanaKlatka());
        EXPECT_GE(okno.licznik(), 1);
        EXPECT_LE(okno.licznik(), 8);
    }
    EXPECT_EQ(klatki, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
    EXPECT_EQ(okno.Timer->interval(), 500);
    EXPECT_TRUE(okno.Timer->isActive());
    // The user cannot close it; only its caller hides it.
    okno.close();
    EXPECT_TRUE(okno.isVisible());
    okno.hide();
    EXPECT_FALSE(okno.Timer->isActive());
}

TEST(Komunikat, TheWaitNoteCannotBeClosedByTheUser)
{
    duvuvedu::frmKomunikat okno;
    okno.show();
    okno.close();
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(okno.windowTitle(), "Proszę czekać...");
    EXPECT_EQ(okno.lblTekst->text(), "Weryfikacja zdarzeń podejrzanych");
}

class ListaObecnosci : public DuvuveduFixture {
protected:
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        // Two printers are registered so the printer combo box has entries to choose from.
        seams.setPrinters({"Biuro", "Hala"});
        duvuvedu::UstawKolumnyDomyslne();
        okno = std::make_unique<duvuvedu::frmListaPracownikow>();
        lista = &okno->okna.get<frmListaObecnosci>();
        // The editor is replaced by a recorder of the global one-day flag and the chosen day,
        // which lets the tests see what it would have opened.
        lista->otworzEdytor = [this](frmListaObecnosci&) {
            edytor.push_back({g().JedenDzien, g().WybranyDzien});
        };
    }
    // A day row of the twin and the visible list with its state and marks.
    void dzien(const QString& data, int16_t stan)
    {
        // Rows are numbered from 1; the new row goes after the last row of the twin list.
        const auto r = static_cast<int16_t>(lista->liczbaWierszyTemp() + 1);
        lista->ListWrite(1, r, data);
        for (int16_t c = 2; c <= lista->liczbaKolumn(); ++c)
            lista->ListWrite(c, r, "08:00");
        lista->UstawStanDnia(r, stan);
    }
    // Adds the three rows that close every list: a 90-dash separator, the average and the sum, all
    // with state 0.
    void zakonczenie()
    {
        dzien(QString(90, '-'), 0);
        dzien("Średnia :", 0);
        dzien("Suma :", 0);
    }
    QStringList pierwsze() const
    {
        QStringList out;
        // Only the first ten characters are kept, so a date row drops its weekday suffix.
        for (int16_t r = 1; r <= lista->liczbaWierszy(); ++r)
            out << lista->ListRead(1, r).left(10);
        return out;
    }

    frmListaObecnosci* lista = nullptr;
    std::vector<std::pair<bool, QString>> edytor;
};

TEST_F(ListaObecnosci, ColumnsFollowTheAttendanceLayoutAndAreRebuiltWithIt)
{
    QStringList naglowki;
    for (int c = 0; c < lista->liczbaKolumn(); ++c)
        naglowki << lista->lstListaObecnosci->headerItem()->text(c);
    EXPECT_EQ(naglowki, QStringList({"Data", "We.", "Wy.", "Przep.", "Rz.zal.", "S.wy", "Spz.", "P.wy.", "Przer.",
                                     "Nad."}));
    EXPECT_EQ(lista->LstListaObecnosciTemp->columnCount(), 10);
    // Only slots 1 and 2 of the layout are set, so rebuilding gives three columns: the date,
    // "PP.wy." for code 26 and "Edt." for code 25.
    g().UkladListyObecnosci.fill(0);
    g().UkladListyObecnosci[1] = 26;
    g().UkladListyObecnosci[2] = 25;
    ASSERT_TRUE(okno->odswiezKolumnyObecnosci);
    okno->odswiezKolumnyObecnosci();
    EXPECT_EQ(lista->liczbaKolumn(), 3);
    EXPECT_EQ(lista->lstListaObecnosci->headerItem()->text(1), "PP.wy.");
    EXPECT_EQ(lista->LstListaObecnosciTemp->headerItem()->text(2), "Edt.");
}

TEST_F(ListaObecnosci, HidingDaysOffAndRestoringThemKeepsTheMarksOfTheStates)
{
    dzien("04-03-2024 Pn", 0);
    dzien("09-03-2024 So", 2 + duvuvedu::kDzienWolny);
    dzien("10-03-2024 N ", 5 + duvuvedu::kDzienWolny);
    dzien("11-03-2024 Pn", 1);
    zakonczenie();
    // Hiding leaves the two working Mondays and the closing rows. The Monday with state 1 keeps
    // its dark-red bold mark, now on row 2.
    lista->chkUkryj->click();
    EXPECT_EQ(pierwsze(), QStringList({"04-03-2024", "11-03-2024", QString(10, '-'), "Średnia :", "Suma :"}));
    EXPECT_EQ(okno->okna.get<duvuvedu::frmProgress2>().lblOpis->text(), "Ukrywanie dni wolnych. Prosze czekać...");
    EXPECT_FALSE(okno->okna.get<duvuvedu::frmProgress2>().isVisible());
    EXPECT_TRUE(lista->isEnabled());
    EXPECT_EQ(lista->kolor(2, 2), QColor(170, 0, 0));  // the suspect Monday
    EXPECT_TRUE(lista->pogrubiony(2, 2));

    // Restoring refills all seven rows. The Saturday shows a green date and grey, plain data
    // cells. The Sunday, whose state adds 5 to the day-off mark, shows a red date and dark-red
    // bold data cells.
    lista->chkUkryj->click();
    EXPECT_EQ(okno->okna.get<duvuvedu::frmProgress2>().lblOpis->text(),
              "Przywracanie dni ukrytych. Prosze czekać...");
    ASSERT_EQ(lista->liczbaWierszy(), 7);
    EXPECT_EQ(lista->kolor(1, 2), QColor(30, 170, 30));     // Saturday
    EXPECT_EQ(lista->kolor(2, 2), QColor(190, 190, 190));   // day off
    EXPECT_FALSE(lista->pogrubiony(2, 2));
    EXPECT_EQ(lista->kolor(1, 3), QColor(170, 30, 30));     // Sunday
    EXPECT_EQ(lista->kolor(2, 3), QColor(170, 0, 0));       // suspect day off
    EXPECT_TRUE(lista->pogrubiony(2, 3));
    EXPECT_EQ(lista->kolor(1, 1), QColor(0, 0, 0));
    EXPECT_EQ(lista->kolor(2, 7), QColor(0, 0, 0));
    EXPECT_EQ(lista->ListRead(3, 4), "08:00");
}

TEST_F(ListaObecnosci, EveryDayOffHiddenLeavesTheThreeClosingRows)
{
    dzien("09-03-2024 So", 2 + duvuvedu::kDzienWolny);
    dzien("10-03-2024 N ", 3 + duvuvedu::kDzienWolny);
    zakonczenie();
    // When every day is off, hiding leaves only the three closing rows, and restoring brings back
    // all five.
    lista->UkryjWolne(true);
    EXPECT_EQ(lista->liczbaWierszy(), 3);
    lista->UkryjWolne(false);
    EXPECT_EQ(lista->liczbaWierszy(), 5);
}

TEST_F(ListaObecnosci, MarksOutsideTheirRangeChangeNothing)
{
    dzien("04-03-2024 Pn", 0);
    // Mark 3 and column 0 are both outside the accepted ranges, so neither call changes any
    // colour.
    lista->KolorKomorki(2, 1, 3);
    lista->KolorKomorki(0, 0, 1);
    EXPECT_EQ(lista->kolor(2, 1), QColor(0, 0, 0));
    // KolorKomorkiNorm colours only the visible list; the twin's cell stays black.
    lista->KolorKomorkiNorm(2, 1, 1);
    EXPECT_EQ(lista->kolor(2, 1), QColor(170, 0, 0));
    EXPECT_EQ(lista->kolorTemp(2, 1), QColor(0, 0, 0));
}

TEST_F(ListaObecnosci, TheEditorOpensForADayRowOrThePeriodOnly)
{
    // With only closing rows there is no day to edit, so the button opens nothing and the window
    // stays enabled.
    zakonczenie();
    lista->cmdEdytuj->click();
    EXPECT_TRUE(edytor.empty());
    EXPECT_TRUE(lista->isEnabled());

    lista->lstListaObecnosci->clear();
    lista->LstListaObecnosciTemp->clear();
    dzien("04-03-2024 Pn", 0);
    zakonczenie();
    // Row 2 is the separator, so double-clicking it opens nothing. Row 1 opens the one-day editor
    // for its date, and the button then opens the period editor.
    g().WybranyWiersz = 2;  // the separator
    lista->lstListaObecnosci_DblClick();
    EXPECT_TRUE(edytor.empty());
    g().WybranyWiersz = 1;
    lista->lstListaObecnosci_DblClick();
    lista->cmdEdytuj->click();
    ASSERT_EQ(edytor.size(), 2u);
    EXPECT_EQ(edytor[0], std::make_pair(true, QString("04-03-2024 Pn")));
    EXPECT_FALSE(edytor[1].first);
    EXPECT_TRUE(lista->isEnabled());
}

TEST_F(ListaObecnosci, ThePrinterChoiceSetsTheOutputBeforePrinting)
{
    std::vector<int> wydruki;
    okno->DrukujListe = [&](bool obecnosci) { wydruki.push_back(obecnosci ? g().RodzajWydruku : -1); };
    struct Przypadek {
        int indeks;
        int rodzaj;
    };
    // Combo indices 3, 2 and 1 set the print kind 2, 1 and 0. Each click prints the attendance
    // list after the kind is set.
    for (const Przypadek p : {Przypadek{3, 2}, Przypadek{2, 1}, Przypadek{1, 0}}) {
        lista->cboDrukarka->setCurrentIndex(p.indeks);
        lista->cmdDrukuj->click();
        EXPECT_EQ(g().RodzajWydruku, p.rodzaj) << p.indeks;
    }
    EXPECT_EQ(g().DrukarkaBiezaca, "Hala");
    EXPECT_EQ(wydruki, (std::vector<int>{2, 1, 0}));
}

TEST_F(ListaObecnosci, LeavingRestoresHiddenDaysAndTheCloseBoxForgetsTheEmployee)
{
    dzien("09-03-2024 So", 2 + duvuvedu::kDzienWolny);
    zakonczenie();
    g().ListaWypelniona = true;
    lista->show();
    lista->chkUkryj->click();
    ASSERT_EQ(lista->liczbaWierszy(), 3);
    // Leaving unchecks the hide box and refills the hidden Saturday, so the list has 4 rows again.
    // It then hides this window and shows the main one.
    lista->cmdWyjdz->click();
    EXPECT_FALSE(lista->chkUkryj->isChecked());
    EXPECT_EQ(lista->liczbaWierszy(), 4);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_TRUE(okno->isVisible());

    g().NumerPracownika = "007";
    // Closing the window through its close box clears the chosen employee's number.
    lista->show();
    lista->close();
    EXPECT_FALSE(lista->isVisible());
    EXPECT_TRUE(g().NumerPracownika.isEmpty());
}

} // namespace
} // namespace duvuvedu_test
