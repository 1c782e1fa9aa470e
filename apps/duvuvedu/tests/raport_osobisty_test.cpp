/*
 * Runs the personal report end to end through the main window. The fixture writes a weekday plan
 * PLAN1 and three employee files, starts the program and shows the window, and each test sets the
 * period with okres and starts a run with dwuklik or Enter. The checks cover fitting the period to
 * the plan with or without a question, and the boxes for no plan, a plan without a file and a lost
 * data directory. They also cover stopping from the progress window, the files left in the system
 * temp directory under each delTemp setting, and the layout of the attendance list that opens.
 */
#include "duvuvedu_fixture.h"
#include "frm_lista_obecnosci.h"
#include "frm_progress.h"
#include "datagen/datagen.h"
#include "planfile/plan_build.h"
#include "plany_raportu.h"
#include "testing/uklad_okna.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;
using seams::Answer;

// Three employees: 007 with PLAN1 (01-01-2024 .. 15-03-2024), 015 without a
// plan, 020 with a plan that does not exist.
class RaportOsobisty : public DuvuveduFixture {
protected:
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        // The plan file is in place before uruchom starts the program.
        plan();
        pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}, std::string("Biuro")));
        // The plan fields of 015 and 020 drive the two error paths tested below.
        pracownik("KOWAL.015", plikPracownika("Kowal", "Ewa", {{100, 15}}, std::nullopt, "****"));
        pracownik("LIS.020", plikPracownika("Lis", "Adam", {{100, 20}}, std::nullopt, "BRAK"));
        ASSERT_TRUE(uruchom());
        // Shown, so the visibility checks on the main window are meaningful.
        okno->show();
    }
    void plan()
    {
        std::string err;
        // Weekdays 8:00 to 16:00 from 01-01-2024 to 15-03-2024; err carries the writer's reason
        // into the failure message.
        ASSERT_TRUE(planfile::writeSchedulePlan(
            prog / "DANE" / "PLANY" / "PLAN1.PLN",
            planfile::weekdaySchedulePlan({2024, 1, 1}, {2024, 3, 15}, planfile::DaySchedule::work(8, 0, 16, 0)),
            &err))
            << err;
    }
    // Passages of reader 1 over 75 days of 2024 for the engine to work
    // through, and the plan kept.
    void zdarzeniaIPlan()
    {
        // Ten employees, one reader and 75 days ending in 2024 give the engine real passages to
        // work through, and enough time for the progress window to be acted on.
        datagen::Params p;
        p.employees = 10;
        p.readers = 1;
        p.lastYear = 2024;
        p.days = 75;
        p.plans = 1;
        datagen::writeTree(datagen::Model(p), prog / "DANE");
        plan();
    }
    void okres(QDate od, QDate do_)
    {
        // The end goes far out first, so the start can take its new value without passing the old
        // end in between.
        okno->dtpDo->setDate(QDate(2030, 1, 1));
        okno->dtpOd->setDate(od);
        okno->dtpDo->setDate(do_);
    }
    // Starts the run on a row as its double click does (the click first).
    void dwuklik(const QString& karta)
    {
        const int16_t r = wiersz(karta);
        // wiersz gives a row from 1; 0 or less means the card is not listed, and topLevelItem
        // counts from 0, hence r - 1.
        ASSERT_GT(r, 0);
        okno->lstListaPracownikow_ItemClick(okno->lstListaPracownikow->topLevelItem(r - 1));
        okno->lstListaPracownikow_DblClick(r);
    }
    QStringList temp() const
    {
        QStringList out;
        // Names in the system temp directory, sorted so comparisons ignore listing order.
        for (const auto& e : fs::directory_iterator(duvuvedu::katalogTempSystemu()))
            out << QString::fromStdString(e.path().filename().string());
        out.sort();
        return out;
    }
    duvuvedu::frmListaObecnosci& lista() { return okno->okna.get<duvuvedu::frmListaObecnosci>(); }
};

TEST_F(RaportOsobisty, APeriodPastThePlanIsShrunkOnYesAndTheListOpens)
{
    okres(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Yes accepts shrinking the period to the plan.
    seams.answer(Answer::Yes);
    dwuklik("007");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Plan pracy nie obejmuje wybranego przedziału raportowania.\r"
                                   "Wybrany przedział raportu :01-03-2024 do 31-03-2024\r"
                                   "Przedział planu pracy : 01-01-2024 do 15-03-2024\r"
                                   "Czy utworzyć raport obejmujący przedział planu pracy?");
    EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::YesNo);
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Exclamation);
    // Only the end moves: 31-03 becomes the plan's last day 15-03, as the start 01-03 already lies
    // inside the plan.
    EXPECT_EQ(okno->dtpOd->date(), QDate(2024, 3, 1));
    EXPECT_EQ(okno->dtpDo->date(), QDate(2024, 3, 15));

    EXPECT_TRUE(lista().isVisible());
    // The main window hides behind the list but stays enabled for its return.
    EXPECT_FALSE(okno->isVisible());
    EXPECT_TRUE(okno->isEnabled());
    EXPECT_EQ(lista().lblNrKarty->text(), "007");
    EXPECT_EQ(lista().lblImie->text(), "Jan Nowak");
    EXPECT_EQ(lista().lblGrupa->text(), "Biuro");
    EXPECT_EQ(lista().lblOkres->text(), "01-03-2024 do 15-03-2024");
    // 15 days from 1 to 15 March plus 3 rows, the last two being Średnia and Suma.
    ASSERT_EQ(lista().liczbaWierszy(), 15 + 3);
    EXPECT_EQ(lista().ListRead(1, 1), "01-03-2024 Pt");
    // 03-03-2024 is a Sunday, marked N and given the free-day state.
    EXPECT_EQ(lista().ListRead(1, 3), "03-03-2024 N ");
    EXPECT_EQ(lista().StanDnia(3), 3 + duvuvedu::kDzienWolny);
    EXPECT_EQ(lista().ListRead(1, 17), "Średnia :");
    EXPECT_EQ(lista().ListRead(1, 18), "Suma :");
    EXPECT_EQ(g().OstatniDzien, "15-03-2024");
    // Raportowani is indexed by card minus 1: card 7 is marked -1 and card 15 stays 0.
    EXPECT_EQ(g().Raportowani[6], -1);
    EXPECT_EQ(g().Raportowani[14], 0);
    EXPECT_TRUE(okno->zaznaczony(wiersz("007")));
    // [DELTEMP] 2: the exchange files and the plan copy are gone.
    EXPECT_EQ(temp(), QStringList());
}

struct Okres {
    QDate od, do_;
    QDate oczekiwaneOd, oczekiwaneDo;
};

TEST_F(RaportOsobisty, APeriodBeforeThePlanBecomesTheWholePlanAndTheExactPlanAsksNothing)
{
    // A period wholly before the plan becomes the plan's whole span after one Yes.
    okres(QDate(2023, 12, 1), QDate(2023, 12, 10));
    seams.answer(Answer::Yes);
    dwuklik("007");
    EXPECT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(okno->dtpOd->date(), QDate(2024, 1, 1));
    EXPECT_EQ(okno->dtpDo->date(), QDate(2024, 3, 15));
    lista().cmdWyjdz_Click();

    seams.boxes.clear();
    // The period now equals the plan, so no box; 75 rows are 31 + 29 + 15 days of 2024, plus 3.
    dwuklik("007");
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(lista().liczbaWierszy(), 75 + 3);
}

TEST_F(RaportOsobisty, APeriodStartingAfterThePlanIsRefusedWithoutAQuestion)
{
    // The start is a day after the plan ends, so shrinking cannot help: one Ok box and no list.
    okres(QDate(2024, 3, 16), QDate(2024, 4, 30));
    seams.answer(Answer::Ok);
    dwuklik("007");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Data początku tworzonego raportu występuje później niż data końca planu pracy.\r"
                                   "Raportowanie wstrzymane.\r\rWybrany przedział raportu :16-03-2024 do 30-04-2024\r"
                                   "Przedział planu pracy : 01-01-2024 do 15-03-2024");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Exclamation);
    EXPECT_FALSE(lista().isVisible());
    EXPECT_TRUE(okno->isEnabled());
    // Nothing was reported for card 7.
    EXPECT_EQ(g().Raportowani[6], 0);
}

TEST_F(RaportOsobisty, NoPlanAndAMissingPlanHaveTheirOwnMessages)
{
    okres(QDate(2024, 3, 1), QDate(2024, 3, 5));
    // One Ok queued for each of the two boxes expected.
    seams.answer(Answer::Ok);
    seams.answer(Answer::Ok);
    dwuklik("015");
    dwuklik("020");
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, "Wybrany pracownik nie ma przydzielonego planu pracy.\r"
                                   "Uruchom edytor planów pracy i przydziel plan pracownikowi.");
    EXPECT_EQ(seams.boxes[1].text, "Wystąpił błąd podczas tworzenia plików tymczasowych. Plan pracy: BRAK nie "
                                   "istnieje lub jest edytowany.");
    for (const auto& b : seams.boxes)
        EXPECT_EQ(b.icon, seams::Icon::Critical);
    // After both errors the window and its list are usable again, and no temporary file remains.
    EXPECT_TRUE(okno->isEnabled());
    EXPECT_TRUE(okno->lstListaPracownikow->isEnabled());
    EXPECT_EQ(temp(), QStringList());
}

TEST_F(RaportOsobisty, DelTempOneKeepsThePlanCopyAndTheExchangeFiles)
{
    // delTemp 1 keeps the run's files in the system temp directory.
    g().ust.delTemp = 1;
    okres(QDate(2024, 3, 4), QDate(2024, 3, 8));
    dwuklik("007");
    // The plan copy is named through card 7's plan index, and the exchange files share the base
    // name of BazaRaportu.
    const QString n = g().KopiePlanowRaportu[static_cast<size_t>(g().PlanPracownika[6])];
    const QString baza = QString::fromStdString(fs::path(g().BazaRaportu.toStdString()).filename().string());
    QStringList oczekiwane{baza + ".RPT", baza + ".SPC", baza + ".SUM", n + ".pln"};
    oczekiwane.sort();
    EXPECT_EQ(temp(), oczekiwane);
    // 5 days, 4 to 8 March, plus 3 rows.
    EXPECT_EQ(lista().liczbaWierszy(), 5 + 3);
}

TEST_F(RaportOsobisty, ClosingTheProgressWindowCancelsWithoutABoxAndLeavesTheList)
{
    okres(QDate(2024, 1, 1), QDate(2024, 3, 15));
    QStringList przed;
    // Column 4 of every row before the run, to prove the cancelled run changed nothing.
    for (int16_t r = 1; r <= okno->liczbaWierszy(); ++r)
        przed << okno->ListRead(4, r);
    zdarzeniaIPlan();
    clock.tickStep = 200;  // every progress update of the engine is due
    bool zamknieto = false;
    // On the first pump with the progress window visible it is closed once, as the title bar
    // would.
    seams.onPump = [&](int) {
        auto& p = okno->okna.get<duvuvedu::frmProgress>();
        if (p.isVisible() && !zamknieto) {
            zamknieto = true;
            p.close();
        }
    };
    dwuklik("007");
    EXPECT_TRUE(zamknieto);
    EXPECT_TRUE(seams.boxes.empty());
    // A cancel shows no box, opens no list and marks nothing for card 7.
    EXPECT_FALSE(lista().isVisible());
    EXPECT_FALSE(okno->okna.get<duvuvedu::frmProgress>().isVisible());
    EXPECT_TRUE(okno->isEnabled());
    QStringList po;
    for (int16_t r = 1; r <= okno->liczbaWierszy(); ++r)
        po << okno->ListRead(4, r);
    EXPECT_EQ(po, przed);
    EXPECT_EQ(g().Raportowani[6], 0);
}

TEST_F(RaportOsobisty, AnulujStopsAReportWaitingOnAnEventFileAnotherProgramHolds)
{
    okres(QDate(2024, 3, 4), QDate(2024, 3, 8));
    zdarzeniaIPlan();
    // Enter in the list, on the employee clicked first.
    auto enter = [&] {
        const int16_t r = wiersz("007");
        okno->lstListaPracownikow_ItemClick(okno->lstListaPracownikow->topLevelItem(r - 1));
        // The row is made current and the list focused, so Return reaches that row.
        okno->lstListaPracownikow->setCurrentItem(okno->lstListaPracownikow->topLevelItem(r - 1));
        okno->lstListaPracownikow->setFocus();
        QTest::keyClick(okno->lstListaPracownikow, Qt::Key_Return);
    };
    // The progress window has served one report already.
    enter();
    ASSERT_TRUE(seams.boxes.empty());
    ASSERT_TRUE(lista().isVisible());
    lista().cmdWyjdz->click();
    ASSERT_TRUE(okno->isVisible());
    QStringList przed;
    for (int16_t r = 1; r <= okno->liczbaWierszy(); ++r)
        przed << okno->ListRead(4, r);

    // The event files under ODCZYTY are held, so the second run has to wait on them.
    ZajetePliki zajete(prog / "DANE" / "ODCZYTY");
    auto& postep = okno->okna.get<duvuvedu::frmProgress>();
    AnulujWTrakcie anuluj(seams, postep, zajete);
    enter();
    // The run must have waited and have stopped in fewer than 30 pumps.
    EXPECT_TRUE(anuluj.czekal);
    EXPECT_LT(anuluj.pompy, 30);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_FALSE(lista().isVisible());
    EXPECT_FALSE(postep.isVisible());
    EXPECT_TRUE(okno->isVisible());
    EXPECT_TRUE(okno->isEnabled());
    // Focus goes back to the employee list.
    EXPECT_EQ(okno->focusWidget(), okno->lstListaPracownikow);
    QStringList po;
    for (int16_t w = 1; w <= okno->liczbaWierszy(); ++w)
        po << okno->ListRead(4, w);
    EXPECT_EQ(po, przed);
}

TEST_F(RaportOsobisty, EnterReportsTheCurrentRowOnlyAndDoesNothingWithoutAnEmployee)
{
    okres(QDate(2024, 3, 4), QDate(2024, 3, 8));
    // Two rows selected, the current one moved to by keyboard.
    okno->lstListaPracownikow->setFocus();
    // 015 is selected first, then 007 is added as the current item, leaving two rows selected.
    okno->lstListaPracownikow->setCurrentItem(okno->lstListaPracownikow->topLevelItem(wiersz("015") - 1));
    okno->zaznacz(wiersz("015"), true);
    okno->lstListaPracownikow->setCurrentItem(okno->lstListaPracownikow->topLevelItem(wiersz("007") - 1),
                                               0, QItemSelectionModel::Select);
    // Globals point at 015 beforehand; Enter must replace them with the current row 007.
    g().NumerPracownika = "015";
    g().PlikPracownika = "KOWAL.015";
    QTest::keyClick(okno->lstListaPracownikow, Qt::Key_Return);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(g().NumerPracownika, "007");
    EXPECT_EQ(g().PlikPracownika, "NOWAK.007");
    EXPECT_EQ(lista().lblNrKarty->text(), "007");
    EXPECT_EQ(lista().lblImie->text(), "Jan Nowak");
    // Only card 7 was reported.
    EXPECT_EQ(g().Raportowani[6], -1);
    EXPECT_EQ(g().Raportowani[14], 0);

    // The close box forgets the employee: Enter then does nothing at all.
    lista().close();
    EXPECT_TRUE(okno->isVisible());
    QTest::keyClick(okno->lstListaPracownikow, Qt::Key_Return);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_FALSE(lista().isVisible());
}

TEST_F(RaportOsobisty, ADataDirectoryRemovedAfterStartUpStopsTheRunBeforeTheEngine)
{
    okres(QDate(2024, 3, 4), QDate(2024, 3, 8));
    // DANE goes after start-up, so only the run finds the path missing.
    fs::remove_all(prog / "DANE");
    seams.answer(Answer::Ok);
    dwuklik("007");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Nieprawidłowa ścieżka dostępu do danych");
    // The progress window is never created, and no temporary files are left.
    EXPECT_FALSE(okno->okna.isLoaded<duvuvedu::frmProgress>());
    EXPECT_EQ(temp(), QStringList());
    EXPECT_TRUE(okno->isEnabled());
}

} // namespace
} // namespace duvuvedu_test

namespace duvuvedu_test {
namespace {

TEST_F(RaportOsobisty, TheAttendanceListShowsItsColumnsAndItsLastRowsAtTheSameSizeEveryTime)
{
    okres(QDate(2024, 3, 4), QDate(2024, 3, 8));
    QList<QSize> rozmiary;
    // Two openings, to check that sizes and widths repeat on the second.
    for (int otwarcie = 0; otwarcie < 2; ++otwarcie) {
        SCOPED_TRACE(otwarcie);
        dwuklik("007");
        ASSERT_TRUE(seams.boxes.empty());
        ASSERT_TRUE(lista().isVisible());
        rozmiary << lista().size();
        QTreeWidget* l = lista().lstListaObecnosci;
        ASSERT_GT(l->columnCount(), 1);
        // The value cells of a day with suspect events are bold.
        for (int c = 0; c < l->columnCount(); ++c)
            EXPECT_GE(testing_support::widocznaSzerokosc(l, c),
                      potrzebnaSzerokosc(l, c, c == 0 ? QString("16-11-2026 Pn") : QString("160:00"), c > 0))
                << l->headerItem()->text(c).toStdString();
        const int n = l->topLevelItemCount();
        ASSERT_EQ(l->topLevelItem(n - 1)->text(0), "Suma :");
        // The last two rows, the second being Suma, must fit wholly in the viewport without
        // scrolling.
        for (int r : {n - 2, n - 1})
            EXPECT_TRUE(l->viewport()->rect().contains(l->visualItemRect(l->topLevelItem(r))))
                << l->topLevelItem(r)->text(0).toStdString();
        // The tab order is checked on the first opening only.
        if (otwarcie == 0) {
            EXPECT_EQ(testing_support::nazwyKontrolek(testing_support::lancuchTab(lista(), lista().lstListaObecnosci))
                          .join(" ")
                          .toStdString(),
                      "lstListaObecnosci chkUkryj cboDrukarka cmdDrukuj cmdEdytuj cmdWyjdz");
        }
        // A user's resize is not kept for the next opening.
        lista().resize(900, 300);
        lista().cmdWyjdz->click();
    }
    // Both openings are 640 by 480, despite the 900 by 300 resize in between.
    EXPECT_EQ(rozmiary[0], QSize(640, 480));
    EXPECT_EQ(rozmiary[1], rozmiary[0]);
}

} // namespace
} // namespace duvuvedu_test

namespace duvuvedu_test {
namespace {

TEST_F(RaportOsobisty, EachValueOfTheAttendanceListStandsBesideItsLabel)
{
    okres(QDate(2024, 3, 4), QDate(2024, 3, 8));
    dwuklik("007");
    ASSERT_TRUE(lista().isVisible());
    ASSERT_EQ(lista().lblGrupa->text(), "Biuro");
    // A style may return a negative spacing, hence the max with 0 below.
    const int odstep = lista().style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &lista());
    const std::pair<const char*, QLabel*> pary[] = {{"Lista obecności za okres :", lista().lblOkres},
                                                    {"Imię i nazwisko :", lista().lblImie},
                                                    {"dla pracownika o numerze karty :", lista().lblNrKarty},
                                                    {"Grupa :", lista().lblGrupa}};
    for (const auto& [tekst, wartosc] : pary) {
        SCOPED_TRACE(tekst);
        QLabel* etykieta = nullptr;
        // The label is found by its text; if two match, the last one found is used.
        for (QLabel* e : lista().findChildren<QLabel*>())
            if (e->text() == QString::fromUtf8(tekst))
                etykieta = e;
        ASSERT_NE(etykieta, nullptr);
        const QRect e = etykieta->geometry();
        const QRect w = wartosc->geometry();
        // Overlapping vertical spans put both on one line.
        EXPECT_TRUE(e.top() <= w.bottom() && w.top() <= e.bottom());  // one line
        // The label's text fills the label and the value follows at the spacing.
        EXPECT_LE(e.width(), etykieta->sizeHint().width());
        EXPECT_GE(w.left(), e.right());
        // QRect::right is left + width - 1, so the gap is w.left() - e.right() - 1; a label ending
        // at 99 and a value starting at 106 leave 6.
        EXPECT_LE(w.left() - e.right() - 1, std::max(odstep, 0));
        EXPECT_EQ(wartosc->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }
}

} // namespace
} // namespace duvuvedu_test
