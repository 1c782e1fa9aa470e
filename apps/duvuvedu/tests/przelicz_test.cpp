// The group report run end to end through the report library on a small
// generated data tree.
#include "datagen/datagen.h"
#include "drukuj_liste.h"
#include "duvuvedu_fixture.h"
#include "frm_niezgodnosc.h"
#include "frm_progress.h"
#include "planfile/plan_build.h"
#include "plany_raportu.h"
#include "frm_load.h"
#include "seams/drukowanie.h"
#include "wydruk/frm_wybor_drukarki.h"

#include <QComboBox>
#include <QPrinter>
#include <QProgressBar>
#include <cstdlib>

#include "testing/zakres_dat.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;

// "S007" for card 7: its file is S007.007.
std::string nazwisko(int c)
{
    // Eight bytes hold "S" plus three digits and the terminator; card 256 gives "S256".
    char s[8];
    std::snprintf(s, sizeof s, "S%03d", c);
    return s;
}

// Fixture for the group report on a generated tree: 8 employees, one reader and 31 days in 2026,
// with the two generated plans used as PLAN1 and PLAN2.
class Przelicz : public DuvuveduFixture {
protected:
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        datagen::Params p;
        p.employees = 8;
        p.readers = 1;
        p.lastYear = 2026;
        p.days = 31;
        p.plans = 2;
        datagen::writeTree(datagen::Model(p), prog / "DANE");
    }
    // Card c on the plan named `plan`.
    void karta(int c, const std::string& plan)
    {
        // Card 7's file is S007.007: the surname, a dot, then the digits without the S. The card
        // number is in the history from day 100.
        pracownik(nazwisko(c) + "." + nazwisko(c).substr(1), plikPracownika(nazwisko(c), "Imie",
                                       {{100, static_cast<uint16_t>(c)}}, std::nullopt, plan));
    }
    // A plan of working weekdays from `first` to 31 January 2026.
    void plan(const std::string& name, int firstDay, int lastDay = 31)
    {
        // Every weekday from firstDay to lastDay of January 2026 is 08:00 to 16:00 work.
        auto pl = planfile::weekdaySchedulePlan({2026, 1, firstDay}, {2026, 1, lastDay},
                                                planfile::DaySchedule::work(8, 0, 16, 0));
        ASSERT_TRUE(planfile::writeSchedulePlan(prog / "DANE" / "PLANY" / (name + ".PLN"), pl));
    }
    void start(std::initializer_list<int> selected)
    {
        ASSERT_TRUE(uruchom());
        // The period is 5 to 16 January 2026. Rows are then selected by the card number in column
        // 1.
        okno->dtpOd->setDate(QDate(2026, 1, 5));
        okno->dtpDo->setDate(QDate(2026, 1, 16));
        for (int16_t r = 1; r <= okno->liczbaWierszy(); ++r)
            okno->zaznacz(r, std::find(selected.begin(), selected.end(), okno->ListRead(1, r).toInt())
                                 != selected.end());
    }
    int16_t wierszTemp(int card) const
    {
        // The hidden results list is searched for the card. Its rows start at 1, so 0 means none.
        for (int16_t r = 1; r <= okno->liczbaWierszyTemp(); ++r)
            if (okno->ListReadTemp(1, r).toInt() == card)
                return r;
        return 0;
    }
    // Files left in the temporary directory.
    std::vector<std::string> wTemp() const
    {
        std::vector<std::string> out;
        // Only names are collected, so a test can check what a run left behind.
        for (const auto& e : fs::directory_iterator(duvuvedu::katalogTempSystemu()))
            out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(Przelicz, TwoEmployeesOfOnePlanShareOneCopyAndGetTheirSums)
{
    karta(1, "PLAN1");
    karta(3, "PLAN1");
    karta(2, "PLAN2");
    start({1, 3});
    okno->cmdWyswietl->click();
    EXPECT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
    EXPECT_FALSE(g().BladPrzeliczenia);
    // Slot 0 is empty. Cards 1 and 3 share one PLAN1 copy, and card 2's PLAN2 is not copied
    // because card 2 is not selected.
    EXPECT_EQ(g().KopiePlanowRaportu, std::vector<QString>({"", "PLAN1"}));
    EXPECT_EQ(okno->lblOkres->text(), "05-01-2026 do 16-01-2026");
    EXPECT_FALSE(g().OkresZmieniony);
    for (int c : {1, 3}) {
        const int16_t r = wierszTemp(c);
        // Bit 1 of StanWyniku marks a computed result.
        EXPECT_EQ(okno->StanWyniku(r) & 1, 1) << c;
        EXPECT_NE(okno->ListReadTemp(4, r), "00:00") << c;  // the generated passages give work time
    }
    // The unselected card gets no result at all.
    EXPECT_EQ(okno->StanWyniku(wierszTemp(2)), 0);
    EXPECT_TRUE(wTemp().empty());  // [DELTEMP] 2: exchange files and copies gone
    EXPECT_TRUE(okno->isEnabled());
}

// A first day typed past the last moves the last; a run; the last day typed
// back before the first moves the first. Both moves change the period: the
// next run clears the results of the period before, so an employee it does
// not compute keeps none.
TEST_F(Przelicz, AnEndMovedToTheDayTypedChangesThePeriod)
{
    karta(1, "PLAN1");
    karta(3, "PLAN1");
    start({1, 3});
    okno->show();
    QApplication::setActiveWindow(okno.get());
    // The main window's activation handler is run before the first day is typed.
    okno->Form_Activate();
    testing_support::wpiszDate(*okno->dtpOd, "20-01-2026");
    // Typing a first day after the last day (16) moves the last day up to 20.
    EXPECT_EQ(okno->dtpDo->date(), QDate(2026, 1, 20));
    okno->cmdWyswietl->click();
    EXPECT_EQ(okno->lblOkres->text(), "20-01-2026 do 20-01-2026");
    ASSERT_EQ(okno->StanWyniku(wierszTemp(3)) & 1, 1);

    // Only card 1 is selected now, so card 3 is left out of the next run.
    for (int16_t r = 1; r <= okno->liczbaWierszy(); ++r)
        okno->zaznacz(r, okno->ListRead(1, r).toInt() == 1);
    testing_support::wpiszDate(*okno->dtpDo, "16-01-2026");
    // Moving the last day before the first pulls the first day down to 16 and marks the period
    // changed.
    EXPECT_EQ(okno->dtpOd->date(), QDate(2026, 1, 16));
    EXPECT_TRUE(g().OkresZmieniony);
    okno->cmdWyswietl->click();
    EXPECT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
    EXPECT_EQ(okno->lblOkres->text(), "16-01-2026 do 16-01-2026");
    EXPECT_EQ(okno->StanWyniku(wierszTemp(1)) & 1, 1);
    EXPECT_EQ(okno->StanWyniku(wierszTemp(3)), 0) << "results of 20-01-2026 kept for 16-01-2026";
}

TEST_F(Przelicz, AnEmployeeWithoutAPlanStopsTheRunBeforeAnyReport)
{
    karta(1, "PLAN1");
    // "****" is the plan value the run treats as no plan.
    karta(2, "****");
    start({1, 2});
    seams.answer(seams::Answer::Ok);
    okno->cmdWyswietl->click();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Wykonanie rapotu niemożliwe.\rUruchom edytor planu pracy i sprawdź czy wszyscy "
                                   "pracownicy mają przydzielony plan pracy.");
    EXPECT_TRUE(g().BladPrzeliczenia);
    // Card 1 has a plan but still gets no result, because the check comes before any report.
    EXPECT_EQ(okno->StanWyniku(wierszTemp(1)), 0);
    const std::vector<std::string> pliki = wTemp();
    // No plan copy, in either case of extension, remains after the stop.
    EXPECT_TRUE(std::none_of(pliki.begin(), pliki.end(), [](const std::string& n) {
        return n.ends_with(".PLN") || n.ends_with(".pln");
    }));
    EXPECT_TRUE(okno->isEnabled());
}

TEST_F(Przelicz, APlanStartingLateIsListedAndGenerujNarrowsThePeriod)
{
    karta(1, "PLAN1");
    karta(7, "LATE");
    // LATE begins 7 January, after the period's 5 January start, so the mismatch list opens during
    // the run.
    plan("LATE", 7);
    start({1, 7});
    duvuvedu::frmniezgodnosc& lista = okno->okna.get<duvuvedu::frmniezgodnosc>();
    QStringList wiersz;
    QColor od, do_;
    QString okres;
    seams.onDialog("frmniezgodnosc", [&](QDialog&) {
        // The six columns are card, surname, first name, plan and the plan's first and last day.
        for (int16_t c = 1; c <= 6; ++c)
            wiersz << lista.ListRead(c, 1);
        od = lista.kolor(5, 1);
        do_ = lista.kolor(6, 1);
        okres = lista.lblOkres->text();
        EXPECT_EQ(lista.liczbaWierszy(), 1);
        // Generuj narrows the period to the days all plans share, 7 to 16 January.
        lista.cmdGeneruj->click();
        return 0;
    });
    okno->cmdWyswietl->click();
    EXPECT_EQ(wiersz, QStringList({"7", "S007", "Imie", "LATE", "07-01-2026", "31-01-2026"}));
    // Only the first day is marked: the plan ends on 31 January, after the period's end.
    EXPECT_EQ(od, duvuvedu::kNiezgodny);
    EXPECT_EQ(do_, QColor(0, 0, 0));
    EXPECT_EQ(okres, "07-01-2026 do 16-01-2026");
    EXPECT_EQ(okno->dtpOd->date(), QDate(2026, 1, 7));
    EXPECT_EQ(okno->lblOkres->text(), "07-01-2026 do 16-01-2026");
    EXPECT_FALSE(g().BladPrzeliczenia);
    EXPECT_EQ(okno->StanWyniku(wierszTemp(7)) & 1, 1);
}

TEST_F(Przelicz, OneCommonDayLeavesOnlyAnulujAndACancelIsNotPrinted)
{
    karta(1, "PLAN1");
    karta(7, "LATE");
    // Starting on 16 January, LATE shares only that single day with the period.
    plan("LATE", 16);
    start({1, 7});
    duvuvedu::frmniezgodnosc& lista = okno->okna.get<duvuvedu::frmniezgodnosc>();
    const QString przed = okno->lblOkres->text();
    bool generuj = true;
    QString okres;
    seams.onDialog("frmniezgodnosc", [&](QDialog&) {
        generuj = lista.cmdGeneruj->isEnabled();
        okres = lista.lblOkres->text();
        // Closing the list is a cancel, so the run ends with BladPrzeliczenia set, the period kept
        // and no box.
        lista.close();  // the title bar
        return 0;
    });
    okno->cmdWyswietl->click();
    EXPECT_FALSE(generuj);
    // With no usable common period, the label shows 43 dashes.
    EXPECT_EQ(okres, QString(43, '-'));
    EXPECT_TRUE(g().BladPrzeliczenia);
    EXPECT_EQ(okno->dtpOd->date(), QDate(2026, 1, 5));
    EXPECT_EQ(okno->lblOkres->text(), przed);
    EXPECT_TRUE(seams.boxes.empty());

    // The print check runs the same group report and prints nothing after it.
    g().OkresZmieniony = true;
    // Yes answers SprawdzListe's question so the report is actually run.
    seams.answer(seams::Answer::Yes);
    EXPECT_FALSE(duvuvedu::SprawdzListe(*okno, duvuvedu::drukowanieList().raportGrupowy));
}

TEST_F(Przelicz, ACancelInTheProgressWindowRestoresThePeriodLabel)
{
    karta(1, "PLAN1");
    karta(2, "PLAN2");
    start({1, 2});
    okno->lblOkres->setText("dawny okres");
    duvuvedu::frmProgress& postep = okno->okna.get<duvuvedu::frmProgress>();
    // Once the progress window is visible, each pump clicks Anuluj and moves the fake clock 1000
    // forward, so a timed wait ends.
    seams.onPump = [&](int) {
        if (postep.isVisible()) {
            postep.cmdAnuluj->click();
            clock.advance(1000);
        }
    };
    // The fake clock also steps by 10 by itself, so time passes while the run pumps events.
    clock.tickStep = 10;
    okno->cmdWyswietl->click();
    EXPECT_TRUE(seams.boxes.empty());
    // The cancel puts back the label text that was there before the run.
    EXPECT_EQ(okno->lblOkres->text(), "dawny okres");
    EXPECT_TRUE(g().BladPrzeliczenia);
    EXPECT_EQ(okno->StanWyniku(wierszTemp(1)), 0);
    EXPECT_TRUE(okno->isEnabled());
    EXPECT_FALSE(postep.isVisible());
}

TEST_F(Przelicz, AnulujStopsARunWaitingOnAnEventFileAnotherProgramHolds)
{
    karta(1, "PLAN1");
    start({1});
    okno->show();
    // The progress window has served one run already.
    QTest::mouseClick(okno->cmdWyswietl, Qt::LeftButton);
    ASSERT_TRUE(seams.boxes.empty());
    ASSERT_EQ(okno->StanWyniku(wierszTemp(1)) & 1, 1);
    const QString wynik = okno->ListReadTemp(4, wierszTemp(1));
    okno->lblOkres->setText("dawny okres");
    // ZajetePliki holds the event files in ODCZYTY, so the second run waits on them.
    ZajetePliki zajete(prog / "DANE" / "ODCZYTY");
    duvuvedu::frmProgress& postep = okno->okna.get<duvuvedu::frmProgress>();
    // AnulujWTrakcie clicks Anuluj while the run waits and records that it waited and how many
    // pumps passed.
    AnulujWTrakcie anuluj(seams, postep, zajete);
    QTest::mouseClick(okno->cmdWyswietl, Qt::LeftButton);
    EXPECT_TRUE(anuluj.czekal);
    // Fewer than 30 pumps shows the cancel ended the wait promptly.
    EXPECT_LT(anuluj.pompy, 30);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(okno->lblOkres->text(), "dawny okres");
    // The cancelled run leaves the first run's result as it was.
    EXPECT_EQ(okno->ListReadTemp(4, wierszTemp(1)), wynik);
    EXPECT_TRUE(okno->isEnabled());
    EXPECT_FALSE(postep.isVisible());
    for (const std::string& f : wTemp())
        EXPECT_FALSE(QString::fromStdString(f).endsWith(".pln", Qt::CaseInsensitive)) << f;
}

TEST_F(Przelicz, A256thPlanStopsTheRunBeforeAnyCopy)
{
    // Each of 256 cards gets its own plan name, one more than the run accepts.
    for (int c = 1; c <= 256; ++c)
        karta(c, "PL" + std::to_string(c));
    start({});
    for (int16_t r = 1; r <= okno->liczbaWierszy(); ++r)
        okno->zaznacz(r, true);
    seams.answer(seams::Answer::Ok);
    okno->cmdWyswietl->click();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Przekroczona liczba planów pracy.");
    EXPECT_TRUE(g().BladPrzeliczenia);
    // The count is checked before any plan is copied, so Temp stays empty.
    EXPECT_TRUE(wTemp().empty());
}


// ---- the batch of attendance lists ------------------------------------------------

class Wsadowo : public Przelicz {
protected:
    void SetUp() override
    {
        Przelicz::SetUp();
        // A single installed printer, Biuro, sits at index 0 of the output box.
        seams.setPrinters({"Biuro"});
        // The file dialog hook counts each question and answers with plikZDialogu.
        hooks.zapiszPlik = [this](const seams::ZapisPliku&) -> std::optional<QString> {
            ++pytanOPlik;
            return plikZDialogu;
        };
        // Each printer request is counted, and the printer writes a PDF into the program folder,
        // not to a device.
        hooks.drukarka = [this](const QString&) {
            auto p = std::make_unique<QPrinter>();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(QString::fromStdString((prog / "druk.pdf").string()));
            ++drukarek;
            return p;
        };
        seams::setDrukowanieHooks(&hooks);
        plikZDialogu = QString::fromStdString((prog / "Raport.txt").string());
    }
    void TearDown() override
    {
        // The hooks point at this fixture's members, so they are removed before it is destroyed.
        // The print settings and the port variable are reset for the next test.
        seams::setDrukowanieHooks(nullptr);
        duvuvedu::drukowanieList() = duvuvedu::DrukowanieList{};
        ::unsetenv("ZELVARO_LPT1");
        Przelicz::TearDown();
    }
    // The printer box on its printer (0), port (1) or file (2) entry.
    void wyjscie(int k)
    {
        // The printer entries come first, and port and file are the last two entries. With three
        // entries, port is index 1 and file is index 2.
        okno->cboDrukarka->setCurrentIndex(k == 0 ? 0 : okno->cboDrukarka->count() - 3 + k);
        okno->cboDrukarka_Click();
    }
    void liczPostep()
    {
        duvuvedu::frmLoad& load = okno->okna.get<duvuvedu::frmLoad>();
        // Each positive progress value is recorded, one per finished list.
        QObject::connect(load.prgBarLis, &QProgressBar::valueChanged, [this](int v) {
            if (v > 0)
                postep.push_back(v);
        });
    }
    std::string plik() const { return testing_support::readFile(prog / "Raport.txt"); }

    seams::DrukowanieHooks hooks;
    std::optional<QString> plikZDialogu;
    int pytanOPlik = 0;
    int drukarek = 0;
    std::vector<int> postep;
};

TEST_F(Wsadowo, ToAnAsciiFileOneDialogTheFileEmptiedAndTheListsInRowOrder)
{
    for (int c = 1; c <= 6; ++c)
        karta(c, c % 2 ? "PLAN1" : "PLAN2");
    start({1, 2, 3, 4, 5, 6});
    // The file's old content must disappear, since the batch empties the file before writing.
    testing_support::writeFile(prog / "Raport.txt", "STARA TRESC\n");
    wyjscie(2);
    liczPostep();
    okno->cmdAutomatycznie->click();
    EXPECT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
    // One file question covers the whole batch, not one per list.
    EXPECT_EQ(pytanOPlik, 1);
    const std::string tresc = plik();
    EXPECT_EQ(tresc.find("STARA TRESC"), std::string::npos);
    size_t poprzedni = 0;
    // Each card's name appears at or after the previous one, so the lists follow row order.
    for (int c = 1; c <= 6; ++c) {
        const size_t at = tresc.find(nazwisko(c));
        ASSERT_NE(at, std::string::npos) << c;
        EXPECT_GE(at, poprzedni) << c;
        poprzedni = at;
    }
    // Six values, one per list, rising to just below 100 for the last.
    EXPECT_EQ(postep, std::vector<int>({16, 33, 50, 66, 83, 99}));
    EXPECT_FALSE(g().DrukAutomatyczny);
    // NumerPracownika ends on the last employee the batch processed.
    EXPECT_EQ(g().NumerPracownika, "006");
    EXPECT_TRUE(okno->isEnabled());
    EXPECT_FALSE(okno->okna.get<duvuvedu::frmLoad>().isVisible());
}

TEST_F(Wsadowo, ToAPortTheWindowOnceAndEveryListToTheDevice)
{
    const std::string urzadzenie = (prog / "lpt1.dev").string();
    ::setenv("ZELVARO_LPT1", urzadzenie.c_str(), 1);
    karta(1, "PLAN1");
    karta(2, "PLAN2");
    start({1, 2});
    wyjscie(1);
    int okien = 0;
    wydruk::frmWyborDrukarki& port = okno->okna.get<wydruk::frmWyborDrukarki>();
    // The port window is answered with LPT1 and Drukuj, and its own result is returned.
    seams.onDialog("frmWyborDrukarki", [&](QDialog& d) {
        ++okien;
        port.optLPT[0]->click();
        port.cmdDrukuj->click();
        return d.result();
    });
    okno->cmdAutomatycznie->click();
    // One port window for the batch, and no file question.
    EXPECT_EQ(okien, 1);
    EXPECT_EQ(pytanOPlik, 0);
    const std::string tresc = testing_support::readFile(urzadzenie);
    EXPECT_NE(tresc.find("S001"), std::string::npos);
    EXPECT_NE(tresc.find("S002"), std::string::npos);
}

TEST_F(Wsadowo, ToAPrinterNoDialogAndNoFileEvenAfterAnAsciiPrintElsewhere)
{
    karta(1, "PLAN1");
    start({1});
    wyjscie(0);
    // An earlier file print must not turn the printer output into a file output.
    g().RodzajWydruku = 2;  // the attendance window printed to a file last
    testing_support::writeFile(prog / "Raport.txt", "STARA TRESC\n");
    okno->cmdAutomatycznie->click();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(pytanOPlik, 0);
    EXPECT_EQ(plik(), "STARA TRESC\n");
    // The printer hook was used at least once, and the old file content stayed as it was.
    EXPECT_GE(drukarek, 1);
}

TEST_F(Wsadowo, AnEmptySelectionEndsBeforeAnyDialog)
{
    karta(1, "PLAN1");
    start({});
    wyjscie(2);
    testing_support::writeFile(prog / "Raport.txt", "STARA TRESC\n");
    okno->cmdAutomatycznie->click();
    // With nothing selected, the batch ends before any dialog and the file keeps its content.
    EXPECT_EQ(pytanOPlik, 0);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(plik(), "STARA TRESC\n");
    EXPECT_FALSE(g().DrukAutomatyczny);
    EXPECT_TRUE(okno->isEnabled());
}

TEST_F(Wsadowo, AStopBetweenTwoReportsKeepsTheFirstList)
{
    for (int c = 1; c <= 3; ++c)
        karta(c, "PLAN1");
    start({1, 2, 3});
    wyjscie(2);
    duvuvedu::frmLoad& load = okno->okna.get<duvuvedu::frmLoad>();
    // The first progress value clicks Przerwij, so the batch stops after the first list.
    QObject::connect(load.prgBarLis, &QProgressBar::valueChanged, [&load](int v) {
        if (v > 0)
            load.cmdPrzerwij->click();
    });
    okno->cmdAutomatycznie->click();
    const std::string tresc = plik();
    EXPECT_NE(tresc.find("S001"), std::string::npos);
    EXPECT_EQ(tresc.find("S002"), std::string::npos);
    // Only the first card has a result; the second was never computed.
    EXPECT_EQ(okno->StanWyniku(wierszTemp(1)) & 1, 1);
    EXPECT_EQ(okno->StanWyniku(wierszTemp(2)), 0);
    EXPECT_FALSE(g().DrukAutomatyczny);
    EXPECT_TRUE(okno->isEnabled());
}

TEST_F(Wsadowo, APlanCutInsideItsDayTableStopsAtTheSecondEmployeeAndKeepsTheFirstList)
{
    karta(1, "PLAN1");
    karta(2, "CUT");
    plan("CUT", 1);
    // The header with the plan's range stays whole; the day table is cut in
    // its middle (112 + 31 per-day bytes + 8 + half the 31 days).
    fs::resize_file(prog / "DANE" / "PLANY" / "CUT.PLN", 112 + 31 + 8 + 4 * 15);
    start({1, 2});
    wyjscie(2);
    // One box is expected when the cut plan is refused.
    seams.answer(seams::Answer::Ok);
    okno->cmdAutomatycznie->click();
    ASSERT_EQ(seams.boxes.size(), 1u);
    const std::string tresc = plik();
    EXPECT_NE(tresc.find("S001"), std::string::npos);
    EXPECT_EQ(tresc.find("S002"), std::string::npos);
    // The first list was written before the refusal, and the second card gets no result.
    EXPECT_EQ(okno->StanWyniku(wierszTemp(1)) & 1, 1);
    EXPECT_EQ(okno->StanWyniku(wierszTemp(2)), 0);
    EXPECT_FALSE(g().DrukAutomatyczny);
    EXPECT_TRUE(okno->isEnabled());
    EXPECT_FALSE(okno->okna.get<duvuvedu::frmLoad>().isVisible());
}

TEST_F(Wsadowo, AReportTheLibraryRefusesAtTheSecondEmployeeEndsTheRunAndKeepsTheFirstList)
{
    karta(1, "PLAN1");
    karta(2, "BAD");
    karta(3, "PLAN1");
    plan("BAD", 1);
    // A stray byte behind the plan's entries: its range and alignment read
    // only the front and pass, the report engine refuses the entry area.
    const fs::path bad = prog / "DANE" / "PLANY" / "BAD.PLN";
    // One zero byte is appended after the plan's entries.
    testing_support::writeFile(bad, testing_support::readFile(bad) + std::string(1, '\0'));
    start({1, 2, 3});
    wyjscie(2);
    seams.answer(seams::Answer::Ok);
    okno->cmdAutomatycznie->click();
    ASSERT_EQ(seams.boxes.size(), 1u);
    // The library's refusal shows this message under the program's title.
    EXPECT_EQ(seams.boxes[0].text, "Błąd struktury bazy danych.");
    EXPECT_EQ(seams.boxes[0].title, "Duvuvedu");
    const std::string tresc = plik();
    EXPECT_NE(tresc.find("S001"), std::string::npos);
    EXPECT_EQ(tresc.find("S002"), std::string::npos);
    EXPECT_EQ(tresc.find("S003"), std::string::npos);  // the run stops at the failure
    EXPECT_EQ(okno->StanWyniku(wierszTemp(1)) & 1, 1);
    EXPECT_EQ(okno->StanWyniku(wierszTemp(2)), 0);
    EXPECT_EQ(okno->StanWyniku(wierszTemp(3)), 0);
    // The rebuilt visible list shows the first employee's new totals.
    int16_t widoczny = 0;
    for (int16_t r = 1; r <= okno->liczbaWierszy(); ++r)
        if (okno->ListRead(1, r).toInt() == 1)
            widoczny = r;
    ASSERT_NE(widoczny, 0);
    EXPECT_EQ(okno->ListRead(4, widoczny), okno->ListReadTemp(4, wierszTemp(1)));
    EXPECT_NE(okno->ListRead(4, widoczny), "00:00");
    // NumerPracownika stays on the last employee reported, the first one.
    EXPECT_EQ(g().NumerPracownika, "001");
    EXPECT_FALSE(g().DrukAutomatyczny);
    EXPECT_TRUE(okno->isEnabled());
    EXPECT_FALSE(okno->okna.get<duvuvedu::frmLoad>().isVisible());
    EXPECT_TRUE(wTemp().empty());  // [DELTEMP] 2: the failed report's files and the copies gone
}

} // namespace
} // namespace duvuvedu_test
