// The editor window over temporary data trees: the time fields, the month
// calendar, opening plans, the plan commands and dialogs, and the exit.
#include "blokada/blokada.h"
#include "czas.h"
#include "dialogi.h"
#include "edytor_fake.h"
#include "frm_edytor.h"
#include "harmonogramy.h"
#include "odczyty.h"
#include "pola.h"
#include "stary_plan.h"
#include "zapis.h"

#include <planfile/plan_build.h>

#include <platform/file.h>

#include "testing/zakres_dat.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QHeaderView>
#include <QScrollBar>
#include <map>
#include <deque>
#include <fstream>
#include <memory>

namespace grafikon_test {
namespace {

using grafikon::BladGodziny;
using seams::Answer;

class Okno : public GrafikonFixture {
protected:
    // Creates the plan folder and the TEMP folder the schedule writer needs before building the
    // window, so each test starts with a fresh window over the fixture's data tree.
    void SetUp() override
    {
        GrafikonFixture::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(plany());
        fs::create_directories(tree.path() / "TEMP");
        okno = std::make_unique<grafikon::frmEdytorPlanuPracy>();
    }
    // The window is destroyed before the fixture's state is torn down, and every answer queued for
    // a question box must have been used.
    void TearDown() override
    {
        okno.reset();
        GrafikonFixture::TearDown();
        EXPECT_TRUE(odpowiedzi.empty());
    }

    grafikon::frmEdytorPlanuPracy& w() { return *okno; }

    // The first and the last day a plan file holds, as the base library reads them.
    std::pair<QDate, QDate> zakresPliku(const QString& nazwa) const
    {
        int32_t pierwszy = 0;
        int32_t ostatni = -1;
        EXPECT_EQ(libbind::GetPlanRange(plan(nazwa.toStdString()).string(), &pierwszy, &ostatni), 0);
        return {grafikon::dataDnia(pierwszy / 1440), grafikon::dataDnia(ostatni / 1440)};
    }

    // A schedule plan file from `od` to `doDnia`: schedule 0 08:00-16:00 on
    // every day but the first (schedule 4).
    void zrobPlan(const QString& nazwa, QDate od, QDate doDnia)
    {
        auto& g = grafikon::globalne();
        w().ustawTekst(Pole::Od, 0, "08:00");
        w().utrataFokusu(Pole::Od, 0);
        w().ustawTekst(Pole::Do, 0, "16:00");
        w().utrataFokusu(Pole::Do, 0);
        g.PierwszyDzienTablicy = grafikon::dzienDaty(od);
        g.TablicaDni.assign(static_cast<size_t>(od.daysTo(doDnia) + 1), 0);
        g.TablicaDni[0] = 4;
        ASSERT_TRUE(grafikon::ZapiszPlanHarmonogramowy(nazwa, false));
        g.TablicaDni.clear();
        grafikon::WyczyscHarmonogramy();
        g.ZmianyNiezapisane = false;
    }
    void zrobPlanBez(const QString& nazwa)
    {
        // A presence plan over 2001 with norm 8:00 and day start 6:00, stored through the field
        // procedures before the save.
        w().ustawZakres(Zakres::Edytor, QDate(2001, 1, 1), QDate(2001, 12, 31));
        w().ustawTekst(Pole::Norma, 0, "08:00");
        w().utrataFokusu(Pole::Norma, 0);
        w().ustawTekst(Pole::StartDnia, 0, "06:00");
        w().utrataFokusu(Pole::StartDnia, 0);
        ASSERT_TRUE(grafikon::ZapiszPlanBezPlanuPracy(nazwa, false, true));
        grafikon::globalne().ZmianyNiezapisane = false;
    }
    void lista()
    {
        grafikon::WczytajListePlanow();
    }
    // Sets the combo text and runs its click handler, as picking a plan in the list would.
    void wybierz(const QString& nazwa)
    {
        w().cboPlany->setCurrentText(nazwa);
        w().cboPlany_Click();
    }
    // The cell of day d of the shown month.
    int komorka(int d) const { return grafikon::globalne().PierwszyDzienMiesiaca - 1 + d - 1; }
    std::string bajty(const fs::path& p) const
    {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    // Opens a schedule plan shown in March 2001 with schedules 0 and 1 set.
    void otwartyPlan(QDate od = QDate(2001, 3, 15), QDate doDnia = QDate(2001, 4, 10))
    {
        zrobPlan("MARZEC", od, doDnia);
        lista();
        wybierz("MARZEC");
        ASSERT_EQ(grafikon::globalne().BiezacyPlan, "MARZEC");
    }

    // Rebuilt for each test in SetUp and destroyed in TearDown.
    std::unique_ptr<grafikon::frmEdytorPlanuPracy> okno;
};

// The control holding the focus, by name (a combo box's edit speaks for it).
QString fokus()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
            return w->objectName();
    return "(none)";
}

// Shows a dialog the way its modal run would, ready for keys.
void pokazDialog(QDialog& d)
{
    d.show();
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
}

// Sends the key to whichever widget holds the focus, so a chain of presses follows the focus as it
// moves.
void nacisnij(Qt::Key klawisz) { QTest::keyClick(QApplication::focusWidget(), klawisz); }

// ---- time fields --------------------------------------------------------------

TEST(Godziny, ValidationTable)
{
    struct Przypadek {
        const char* tekst;
        BladGodziny blad;
        int minuty;
        const char* wynik;
    };
    // Spaces are trimmed and single digits padded. Blank text is not an error and gives -1
    // minutes. Shapes other than h:mm or hh:mm are format errors. Hours are checked before
    // minutes, so "25:99" reports hours.
    const Przypadek przypadki[] = {
        {"8:5", BladGodziny::Brak, 485, "08:05"},     {"08:00", BladGodziny::Brak, 480, "08:00"},
        {"  12:30 ", BladGodziny::Brak, 750, "12:30"}, {"0:0", BladGodziny::Brak, 0, "00:00"},
        {"23:59", BladGodziny::Brak, 1439, "23:59"},   {"", BladGodziny::Brak, -1, ""},
        {"   ", BladGodziny::Brak, -1, ""},            {"5", BladGodziny::Format, -1, ""},
        {"12", BladGodziny::Format, -1, ""},           {"8:", BladGodziny::Format, -1, ""},
        {":30", BladGodziny::Format, -1, ""},          {"1230", BladGodziny::Format, -1, ""},
        {"123:00", BladGodziny::Format, -1, ""},       {"10:300", BladGodziny::Format, -1, ""},
        {"1:2:3", BladGodziny::Format, -1, ""},        {"ab:30", BladGodziny::Format, -1, ""},
        {"8:ab", BladGodziny::Format, -1, ""},         {"-1:30", BladGodziny::Format, -1, ""},
        {"24:00", BladGodziny::Godziny, -1, ""},       {"23:60", BladGodziny::Minuty, -1, ""},
        {"25:99", BladGodziny::Godziny, -1, ""},
    };
    for (const auto& p : przypadki) {
        const auto r = grafikon::SprawdzGodzine(p.tekst, false);
        EXPECT_EQ(r.blad, p.blad) << p.tekst;
        if (p.blad == BladGodziny::Brak) {
            EXPECT_EQ(r.minuty, p.minuty) << p.tekst;
            EXPECT_EQ(r.tekst, p.wynik) << p.tekst;
        }
    }
    // With the second argument set, 0:0 becomes 00:01 and one minute; 0:1 is already one minute.
    EXPECT_EQ(grafikon::SprawdzGodzine("0:0", true).tekst, "00:01");
    EXPECT_EQ(grafikon::SprawdzGodzine("0:0", true).minuty, 1);
    EXPECT_EQ(grafikon::SprawdzGodzine("0:1", true).minuty, 1);
}

TEST(Godziny, MonthLengths)
{
    EXPECT_EQ(grafikon::DniWMiesiacu(2, 2000), 29);
    EXPECT_EQ(grafikon::DniWMiesiacu(2, 2004), 29);
    EXPECT_EQ(grafikon::DniWMiesiacu(2, 2001), 28);
    EXPECT_EQ(grafikon::DniWMiesiacu(12, 2001), 31);
    EXPECT_EQ(grafikon::DniWMiesiacu(4, 2001), 30);
}

TEST_F(Okno, FieldsStoreMinutesAndRejectWithOneBox)
{
    auto& g = grafikon::globalne();
    // 00:00 is 00:01 only for the entry and exit allowances.
    for (int i = 0; i < 4; ++i) {
        w().ustawTekst(Pole::Pozostale, i, "0:0");
        w().utrataFokusu(Pole::Pozostale, i);
    }
    EXPECT_EQ(w().tekst(Pole::Pozostale, 0), "00:01");
    EXPECT_EQ(w().wartosc(Pole::Pozostale, 0), "1");
    EXPECT_EQ(w().tekst(Pole::Pozostale, 3), "00:01");
    EXPECT_EQ(w().wartosc(Pole::Pozostale, 1), "0");
    EXPECT_EQ(w().tekst(Pole::Pozostale, 2), "00:00");
    w().ustawTekst(Pole::Norma, 0, "0:0");
    w().utrataFokusu(Pole::Norma, 0);
    EXPECT_EQ(w().wartosc(Pole::Norma, 0), "0");
    EXPECT_TRUE(seams.boxes.empty());

    // A rejected text: its box, text and value kept.
    w().ustawTekst(Pole::Od, 2, "7:15");
    w().utrataFokusu(Pole::Od, 2);
    // 24:00 is rejected after 7:15 was accepted, so the box appears once and the old 7*60+15 = 435
    // minutes stay, even though the text stays "24:00".
    w().ustawTekst(Pole::Od, 2, "24:00");
    w().utrataFokusu(Pole::Od, 2);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Niepoprawnie wprowadzona godzina. Zakres godzin od 00 do 23.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Exclamation);
    EXPECT_EQ(lastBox().title, "Edytor planu pracy");
    EXPECT_EQ(w().tekst(Pole::Od, 2), "24:00");
    EXPECT_EQ(w().wartosc(Pole::Od, 2), "435");

    // Clearing stores -1 and leaves the changed flag as it was.
    g.ZmianyNiezapisane = false;
    // Blank text stores -1 and is not counted as a change; a real time sets the flag.
    w().ustawTekst(Pole::Od, 2, "  ");
    w().utrataFokusu(Pole::Od, 2);
    EXPECT_EQ(w().wartosc(Pole::Od, 2), "-1");
    EXPECT_EQ(w().tekst(Pole::Od, 2), "");
    EXPECT_FALSE(g.ZmianyNiezapisane);
    w().ustawTekst(Pole::Od, 2, "8:00");
    w().utrataFokusu(Pole::Od, 2);
    EXPECT_TRUE(g.ZmianyNiezapisane);
}

TEST_F(Okno, KeyFilterAndEnterMoveAlongTheRow)
{
    otwartyPlan();
    okno->show();
    QApplication::setActiveWindow(okno.get());
    w().txtOd[1]->setFocus();
    // The start-time field drops keys other than digits and the colon, so "8x:a3b0" arrives as
    // "8:30".
    QTest::keyClicks(w().txtOd[1], "8x:a3b0");
    EXPECT_EQ(w().txtOd[1]->text(), "8:30");
    // Return moves the focus along the row to the end time, and leaving validates the text into
    // 08:30 and 510 minutes.
    QTest::keyClick(w().txtOd[1], Qt::Key_Return);
    EXPECT_TRUE(w().txtdo[1]->hasFocus());
    EXPECT_EQ(w().txtOd[1]->text(), "08:30");  // validated on the way out
    EXPECT_EQ(w().wartosc(Pole::Od, 1), "510");
    QTest::keyClick(w().txtdo[1], Qt::Key_Enter);
    EXPECT_TRUE(w().txtPrzeOd[1]->hasFocus());
    QTest::keyClicks(w().txtPrzeOd[1], "x");  // no filter here
    EXPECT_EQ(w().txtPrzeOd[1]->text(), "x");
    w().txtPrzeOd[1]->clear();
    QTest::keyClick(w().txtPrzeOd[1], Qt::Key_Return);
    EXPECT_TRUE(w().txtPrzeDo[1]->hasFocus());
}

TEST_F(Okno, TwoBadFieldsDoNotAnswerEachOther)
{
    otwartyPlan();
    okno->show();
    QApplication::setActiveWindow(okno.get());
    w().txtPrzeOd[0]->setFocus();
    // Both break fields hold invalid texts; moving the focus from the first produces one box and
    // returns the focus there, and the second field's validation does not produce a box in reply.
    w().txtPrzeOd[0]->setText("99:99");
    w().txtPrzeDo[0]->setText("88:88");
    w().txtPrzeDo[0]->setFocus();  // leaving the first bad field
    QApplication::processEvents();
    EXPECT_EQ(seams.boxes.size(), 1u);
    EXPECT_TRUE(w().txtPrzeOd[0]->hasFocus());
}

TEST_F(Okno, ColumnClickSortsTheEmployees)
{
    // Two rows whose surnames sort the other way from their numbers, so the first row shows the
    // order after each header click.
    for (const auto& [nr, nazwisko] : {std::pair{"001", "Nowak"}, std::pair{"002", "Adamska"}})
        new QTreeWidgetItem(w().lstListaPracownikow, {nr, nazwisko, "Jan", "<BRAK>", ""});
    w().lstListaPracownikow_ColumnClick(2);
    EXPECT_EQ(w().lstListaPracownikow->topLevelItem(0)->text(1), "Adamska");
    w().lstListaPracownikow_ColumnClick(1);
    EXPECT_EQ(w().lstListaPracownikow->topLevelItem(0)->text(0), "001");
}

// ---- the window at its first size ----------------------------------------------

// Where each visible button stands in the window.
std::map<QString, QRect> przyciski(QWidget& okno)
{
    // Maps each visible button's name to its rectangle in window coordinates, taken from its
    // position relative to the window.
    std::map<QString, QRect> m;
    for (QAbstractButton* b : okno.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&okno))
            m[b->objectName()] = QRect(b->mapTo(&okno, QPoint()), b->size());
    return m;
}

// A click meant for a button of one plan layout never lands on another
// button in the other layout.
TEST_F(Okno, EveryButtonKeepsItsPlaceInBothPlanLayouts)
{
    zrobPlan("HARM", QDate(2001, 3, 1), QDate(2001, 3, 31));
    zrobPlanBez("BEZ");
    lista();
    okno->show();
    QApplication::processEvents();
    wybierz("HARM");
    QApplication::processEvents();
    const auto harmonogram = przyciski(w());
    wybierz("BEZ");
    QApplication::processEvents();
    const auto bezPlanu = przyciski(w());
    // Confirms the layouts really differ: the range button exists only for schedule plans and the
    // day-kind toggle only for presence plans.
    ASSERT_TRUE(harmonogram.count("cmdZakres") && !bezPlanu.count("cmdZakres"));
    ASSERT_TRUE(bezPlanu.count("tglKolorNONE(0)") && !harmonogram.count("tglKolorNONE(0)"));
    // Buttons present in both layouts keep the same rectangle, and no button of the schedule
    // layout overlaps a different button of the presence layout.
    for (const auto& [nazwa, r] : harmonogram) {
        if (auto it = bezPlanu.find(nazwa); it != bezPlanu.end()) {
            EXPECT_EQ(it->second, r) << nazwa.toStdString();
        }
        for (const auto& [inny, q] : bezPlanu) {
            EXPECT_TRUE(inny == nazwa || !q.intersects(r)) << nazwa.toStdString() << " / " << inny.toStdString();
        }
    }
}

// The five columns of the employee list are whole at the window's first
// size, beside a scroll bar, in both plan layouts.
TEST_F(Okno, EmployeeListShowsItsFiveColumnsAtTheFirstSize)
{
    zrobPlan("HARM", QDate(2001, 3, 1), QDate(2001, 3, 31));
    zrobPlanBez("BEZ");
    lista();
    QTreeWidget* l = w().lstListaPracownikow;
    // Eighty rows ensure a vertical scroll bar, so the columns have to fit beside it.
    for (int i = 1; i <= 80; ++i)
        new QTreeWidgetItem(l, {QString("%1").arg(i, 3, 10, QChar('0')), "Kowalski", "Jan", "<BRAK>", ""});
    const QString najdluzsze[5] = {"999", "Szczepańska-Kowalczyk", "Małgorzata Władysława", "<BRAK>", ""};
    okno->show();
    QApplication::processEvents();
    // Header titles are measured in bold, so each column must be wider than both its bold title
    // and its longest sample text and must end inside the viewport.
    QFont naglowek = l->header()->font();
    naglowek.setBold(true);
    for (const char* plan : {"HARM", "BEZ"}) {
        wybierz(plan);
        QApplication::processEvents();
        ASSERT_TRUE(l->verticalScrollBar()->isVisible()) << plan;
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(std::string(plan) + " column " + std::to_string(c));
            const int szer = l->columnWidth(c);
            EXPECT_GT(szer, QFontMetrics(naglowek).horizontalAdvance(l->headerItem()->text(c)));
            EXPECT_GT(szer, l->fontMetrics().horizontalAdvance(najdluzsze[c]));
            EXPECT_LE(l->columnViewportPosition(c) + szer, l->viewport()->width());
        }
    }
}

// A day off's number in bold moves no row of the calendar.
TEST_F(Okno, DayOffInBoldKeepsTheCalendarRows)
{
    auto& g = grafikon::globalne();
    // One day off dated 1 November. The entry is in minutes, so the day number is multiplied by
    // 1440.
    g.DniWolne = {grafikon::DzienWolnyPlanu{grafikon::dzienDaty(QDate(2000, 11, 1)) * 1440, 0, 1, "Wszystkich Świętych"}};
    g.DniWolneWczytane = true;
    otwartyPlan(QDate(2004, 10, 1), QDate(2004, 11, 30));
    okno->show();
    QApplication::processEvents();
    auto komorki = [&] {
        std::vector<QRect> r;
        for (QPushButton* b : w().cmdDzien)
            r.push_back(b->geometry());
        return r;
    };
    // The cell rectangles of October are compared with those of November, where the assert checks
    // that cell 1 is bold.
    const std::vector<QRect> pazdziernik = komorki();
    w().cmdMiesiac_Click(1);
    QApplication::processEvents();
    ASSERT_EQ(w().miesiac(), QDate(2004, 11, 1));
    ASSERT_TRUE(w().cmdDzien[static_cast<size_t>(komorka(1))]->font().bold());
    EXPECT_EQ(komorki(), pazdziernik);
    // Days off are global state, so they are cleared for the following tests.
    g.DniWolne.clear();
    g.DniWolneWczytane = false;
}

// The keyboard takes the window as it stands, top to bottom, left to right.
TEST_F(Okno, TabFollowsTheScreen)
{
    auto& g = grafikon::globalne();
    g.DniWolneWczytane = true;  // "chkDniWolne" enabled
    zrobPlan("HARM", QDate(2001, 3, 1), QDate(2001, 4, 30));
    zrobPlanBez("BEZ");
    lista();
    new QTreeWidgetItem(w().lstListaPracownikow, {"001", "Nowak", "Jan", "<BRAK>", ""});
    okno->show();
    QApplication::setActiveWindow(okno.get());
    struct Krok {
        const char* z;
        const char* na;
    };
    // For each step the focus is cleared and put on the named control, then Tab must reach the
    // expected one. The changed flag is cleared before picking the plan so no save question
    // appears.
    auto sprawdz = [&](const char* plan, std::initializer_list<Krok> kroki) {
        g.ZmianyNiezapisane = false;  // the fields validated on the way
        wybierz(plan);
        ASSERT_EQ(g.BiezacyPlan, plan);
        QApplication::processEvents();
        for (const Krok& k : kroki) {
            SCOPED_TRACE(std::string(plan) + ": " + k.z + " -> " + k.na);
            // A date field is entered from behind, on its last section: Tab
            // first walks the sections of a date.
            const bool data = QString(k.z).startsWith("dtp");
            // Clearing first means setFocus always produces a focus change, even when the control
            // already held the focus.
            if (QWidget* f = QApplication::focusWidget())
                f->clearFocus();
            w().findChild<QWidget*>(k.z)->setFocus(data ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            ASSERT_EQ(fokus(), k.z);
            nacisnij(Qt::Key_Tab);
            EXPECT_EQ(fokus(), k.na);
        }
    };
    // From cmdOProgramie, Tab goes to ">>" because "<<" is disabled in the plan's first month. 1
    // March 2001 is a Thursday, so the first filled cell is 4 in the Sunday-first grid. Schedule 4
    // has no fields, so txtPrzeDo(3) leads to txtOd(5). The allowances are visited in the order 0,
    // 2, 3, 1.
    sprawdz("HARM", {{"cboPlany", "cmdNowy"},
                     {"cmdZapisz", "cmdPrzydziel"},
                     {"cmdOProgramie", "cmdMiesiac(1)"},  // "<<" off in the first month
                     {"cmdMiesiac(1)", "cmdDzien(4)"},     // 1 March 2001, a Thursday
                     {"cmdDzien(6)", "cmdDzien(7)"},
                     {"txtOd(0)", "txtdo(0)"},
                     {"txtPrzeDo(0)", "txtOd(1)"},
                     {"txtPrzeDo(3)", "txtOd(5)"},
                     {"txtPrzeDo(6)", "txtPozostale(0)"},
                     {"txtPozostale(0)", "txtPozostale(2)"},
                     {"txtPozostale(2)", "txtPozostale(3)"},
                     {"txtPozostale(3)", "txtPozostale(1)"},
                     {"txtPozostale(1)", "lstListaPracownikow"},
                     {"lstListaPracownikow", "cboPlany"}});
    // A presence plan hides the schedule rows, so the Tab order runs through its date fields,
    // norm, day start and days-off box.
    sprawdz("BEZ", {{"cmdUsun", "cmdZapisz"},
                    {"dtpOd", "dtpDo"},
                    {"dtpDo", "txtNorma"},
                    {"txtNorma", "txtStartDnia"},
                    {"txtStartDnia", "chkDniWolne"},
                    {"chkDniWolne", "lstListaPracownikow"}});
    g.DniWolneWczytane = false;
}

// ---- calendar -------------------------------------------------------------------

TEST_F(Okno, FirstCellFollowsTheWeekdayOfTheFirst)
{
    auto& g = grafikon::globalne();
    struct Przypadek {
        QDate miesiac;
        int pierwsza, ostatnia;
    };
    // April 2001 starts on a Sunday, December 2001 on a Saturday (31 days).
    for (const Przypadek p : {Przypadek{QDate(2001, 4, 1), 0, 29}, Przypadek{QDate(2001, 12, 1), 6, 36}}) {
        w().ustawZakres(Zakres::NowyPlan, QDate(2001, 1, 1), QDate(2002, 12, 31));
        w().UstawTabliceDni();
        w().ustawMiesiac(p.miesiac);
        // Redraws the month just set without moving it.
        w().cmdMiesiac_Click(255);
        EXPECT_EQ(w().cmdDzien[static_cast<size_t>(p.pierwsza)]->text(), "1");
        EXPECT_EQ(w().cmdDzien[static_cast<size_t>(p.ostatnia)]->text(),
                  QString::number(p.miesiac.daysInMonth()));
        EXPECT_EQ(w().cmdDzien[static_cast<size_t>(p.ostatnia + 1)]->text(), "");
        if (p.pierwsza > 0) {
            EXPECT_EQ(w().cmdDzien[static_cast<size_t>(p.pierwsza - 1)]->text(), "");
        }
        EXPECT_EQ(komorka(1), p.pierwsza);
    }
    // December was drawn last, so the cell number of its 1st is 6+1 = 7.
    EXPECT_EQ(g.PierwszyDzienMiesiaca, 7);
}

TEST_F(Okno, MonthButtonsCrossTheYearAndStopAtThePlansEnds)
{
    w().ustawZakres(Zakres::NowyPlan, QDate(2001, 11, 20), QDate(2002, 2, 5));
    w().UstawTabliceDni();
    w().ustawMiesiac(QDate(2001, 12, 1));
    // The buttons are unblocked so the month buttons respond the way they do once a plan is open.
    w().Blokuj_Przyciski(false);
    w().cmdMiesiac_Click(1);
    EXPECT_EQ(w().miesiac(), QDate(2002, 1, 1));
    EXPECT_EQ(w().lblMiesiac->text(), "STYCZEŃ 2002");
    w().cmdMiesiac_Click(0);
    EXPECT_EQ(w().miesiac(), QDate(2001, 12, 1));
    w().cmdMiesiac_Click(0);
    EXPECT_EQ(w().miesiac(), QDate(2001, 11, 1));
    EXPECT_FALSE(w().cmdMiesiac[0]->isEnabled());
    w().cmdMiesiac_Click(0);  // refused at the first month
    EXPECT_EQ(w().miesiac(), QDate(2001, 11, 1));
    // Five clicks from November 2001 stop at February 2002, the month of the range's end, where
    // ">>" is disabled.
    for (int i = 0; i < 5; ++i)
        w().cmdMiesiac_Click(1);
    EXPECT_EQ(w().miesiac(), QDate(2002, 2, 1));
    EXPECT_FALSE(w().cmdMiesiac[1]->isEnabled());
    EXPECT_TRUE(w().cmdMiesiac[0]->isEnabled());
}

TEST_F(Okno, PlanFromMidMarchToAprilEnablesOnlyItsDays)
{
    otwartyPlan();
    EXPECT_EQ(w().miesiac(), QDate(2001, 3, 1));
    // Only days inside the plan are enabled: from the 15th in March and up to the 10th in April.
    for (int d = 1; d <= 31; ++d)
        EXPECT_EQ(w().cmdDzien[static_cast<size_t>(komorka(d))]->isEnabled(), d >= 15) << d;
    // The 15th has schedule 4 (the window's colour), the 16th schedule 0.
    EXPECT_EQ(w().kolorDnia(komorka(15)), w().KoloryHarmonogramow[4]);
    EXPECT_EQ(w().kolorDnia(komorka(16)), w().KoloryHarmonogramow[0]);
    // The 14th lies before the plan and shows the day-off colour of schedule 4, as does the 15th,
    // which holds schedule 4.
    EXPECT_EQ(w().kolorDnia(komorka(14)), w().KoloryHarmonogramow[4]);
    EXPECT_FALSE(w().cmdMiesiac[0]->isEnabled());
    EXPECT_TRUE(w().cmdMiesiac[1]->isEnabled());
    w().cmdMiesiac_Click(1);
    for (int d = 1; d <= 30; ++d)
        EXPECT_EQ(w().cmdDzien[static_cast<size_t>(komorka(d))]->isEnabled(), d <= 10) << d;
    EXPECT_FALSE(w().cmdMiesiac[1]->isEnabled());
    EXPECT_TRUE(w().cmdMiesiac[0]->isEnabled());
}

TEST_F(Okno, DayClickAssignsTheChosenScheduleOrRefuses)
{
    otwartyPlan();
    auto& g = grafikon::globalne();
    const int k20 = komorka(20);
    // Index of 20 March in the day array: its day number minus the first day of the array.
    const size_t i20 = static_cast<size_t>(grafikon::dzienDaty(QDate(2001, 3, 20)) - g.PierwszyDzienTablicy);
    // Schedule 2 has no hours: refused with the exclamation box.
    w().WybierzHarmonogram(2);
    g.ZmianyNiezapisane = false;
    w().cmdDzien_Click(k20);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_TRUE(lastBox().text.startsWith("Przypisanie wybranego harmonogrmu na dzień jest niemożliwe."));
    EXPECT_EQ(lastBox().icon, seams::Icon::Exclamation);
    EXPECT_EQ(g.TablicaDni[i20], 0);
    EXPECT_FALSE(g.ZmianyNiezapisane);
    // Hours without a break are enough.
    w().ustawTekst(Pole::Od, 2, "10:00");
    w().utrataFokusu(Pole::Od, 2);
    w().ustawTekst(Pole::Do, 2, "12:00");
    w().utrataFokusu(Pole::Do, 2);
    g.ZmianyNiezapisane = false;
    w().cmdDzien_Click(k20);
    EXPECT_EQ(g.TablicaDni[i20], 2);
    EXPECT_EQ(w().tagDnia(k20), "2");
    EXPECT_EQ(w().kolorDnia(k20), w().KoloryHarmonogramow[2]);
    EXPECT_TRUE(g.ZmianyNiezapisane);
    // The day off needs no hours.
    w().WybierzHarmonogram(4);
    EXPECT_TRUE(w().tglKolor[4]->isChecked());
    EXPECT_FALSE(w().tglKolor[2]->isChecked());
    w().cmdDzien_Click(k20);
    EXPECT_EQ(g.TablicaDni[i20], 4);
    EXPECT_EQ(w().kolorDnia(k20), w().KoloryHarmonogramow[4]);
}

TEST_F(Okno, EntryWindowBeforeTheYear2000IsRefused)
{
    auto& g = grafikon::globalne();
    otwartyPlan(QDate(2000, 1, 1), QDate(2000, 1, 31));
    // Schedule 0 starts at 00:10 with allowance 0 of 00:30, so for 1 January 2000 the window would
    // begin 20 minutes before day 0. The assignment is refused with a critical box and the day
    // keeps schedule 4.
    w().ustawTekst(Pole::Od, 0, "00:10");
    w().utrataFokusu(Pole::Od, 0);
    w().ustawTekst(Pole::Pozostale, 0, "00:30");
    w().utrataFokusu(Pole::Pozostale, 0);
    w().WybierzHarmonogram(0);
    w().cmdDzien_Click(komorka(1));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Poczatek okresu wejść wypda przed 01-01-2000.\rZapis planu pracy niemżliwy.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(g.TablicaDni[0], 4);
    // The 2nd is no problem.
    w().cmdDzien_Click(komorka(2));
    EXPECT_EQ(g.TablicaDni[1], 0);
}

TEST_F(Okno, RangeChangeKeepsTheOverlapAndGivesNewDaysTheDayOff)
{
    auto& g = grafikon::globalne();
    // With no ready array, the first build fills all five days with the day off.
    w().ustawZakres(Zakres::NowyPlan, QDate(2001, 3, 1), QDate(2001, 3, 5));
    g.TablicaDni.clear();
    g.TablicaDniGotowa = false;
    w().UstawTabliceDni();
    EXPECT_EQ(g.TablicaDni, (std::vector<int32_t>{4, 4, 4, 4, 4}));
    // Distinct values show by position which days survive each range change.
    g.TablicaDni = {0, 1, 2, 3, 5};
    // Extend on both sides.
    w().ustawZakres(Zakres::NowyPlan, QDate(2001, 2, 27), QDate(2001, 3, 7));
    w().UstawTabliceDni();
    EXPECT_EQ(g.PierwszyDzienTablicy, grafikon::dzienDaty(QDate(2001, 2, 27)));
    EXPECT_EQ(g.TablicaDni, (std::vector<int32_t>{4, 4, 0, 1, 2, 3, 5, 4, 4}));
    // Shrink.
    w().ustawZakres(Zakres::NowyPlan, QDate(2001, 3, 2), QDate(2001, 3, 3));
    w().UstawTabliceDni();
    EXPECT_EQ(g.TablicaDni, (std::vector<int32_t>{1, 2}));
    // No overlap: everything the day off.
    w().ustawZakres(Zakres::NowyPlan, QDate(2001, 5, 1), QDate(2001, 5, 2));
    w().UstawTabliceDni();
    EXPECT_EQ(g.TablicaDni, (std::vector<int32_t>{4, 4}));
}

TEST_F(Okno, PresencePlanClickMarksTheWholeWeekdayColumn)
{
    zrobPlanBez("OBECNOSC");
    lista();
    wybierz("OBECNOSC");
    auto& g = grafikon::globalne();
    ASSERT_EQ(g.BiezacyTypPlanu, grafikon::TypPlanu::BezPlanuPracy);
    EXPECT_TRUE(w().ramZakresPlanu->isVisibleTo(okno.get()));
    EXPECT_FALSE(w().txtOd[0]->isVisibleTo(okno.get()));
    EXPECT_FALSE(w().cmdZakres->isVisibleTo(okno.get()));
    EXPECT_TRUE(w().chkDniWolne->isVisibleTo(okno.get()));
    EXPECT_FALSE(w().chkDniWolne->isEnabled());  // no days-off file read
    // With the day kind selected whose tag is "2", a click on cell 9 (9 % 7 = 2, a Tuesday) marks
    // every cell in that column.
    w().WybierzRodzajDnia(1);
    w().cmdDzien_Click(9);  // a Tuesday
    for (int k = 0; k < 42; ++k) {
        const bool wtorek = k % 7 == 2;
        EXPECT_EQ(w().tagDnia(k), wtorek ? "2" : "1") << k;
        EXPECT_EQ(w().kolorDnia(k), w().KoloryHarmonogramow[wtorek ? 1 : 0]) << k;
    }
    EXPECT_TRUE(g.ZmianyNiezapisane);
    // A schedule plan afterwards restores its layout.
    zrobPlan("HARM", QDate(2001, 3, 1), QDate(2001, 3, 31));
    lista();
    // Unsaved changes make switching plans ask; No leaves without saving, and the schedule layout
    // comes back.
    g.ZmianyNiezapisane = true;
    odpowiedzi = {Answer::No};
    wybierz("HARM");
    EXPECT_FALSE(w().ramZakresPlanu->isVisibleTo(okno.get()));
    EXPECT_TRUE(w().cmdZakres->isVisibleTo(okno.get()));
    EXPECT_FALSE(w().chkDniWolne->isVisibleTo(okno.get()));
}

TEST_F(Okno, RejectedDayBlinksOnTheClockAndStopsOnARecolouringClick)
{
    otwartyPlan();
    auto& g = grafikon::globalne();
    const int k = komorka(20);
    // The rejected day is the 20th, a day off's colour its own.
    g.dzienBledu = {19};
    w().ustawDzien(k, w().tagDnia(k), 0);
    w().zapamietajKolorBledu(k);
    w().uruchomMiganie();
    // Runs at 300 ms, and each tick flips the cell; two direct calls show both phases.
    EXPECT_TRUE(w().Timer->isActive());
    EXPECT_EQ(w().Timer->interval(), 300);
    w().Timer_Timer();
    EXPECT_EQ(w().kolorDnia(k), QColor(255, 249, 240));
    w().Timer_Timer();
    EXPECT_EQ(w().kolorDnia(k), w().KoloryHarmonogramow[0]);
    // A click with the same colour leaves it blinking; another stops it.
    w().WybierzHarmonogram(0);
    w().cmdDzien_Click(k);
    EXPECT_TRUE(w().Timer->isActive());
    w().WybierzHarmonogram(4);
    w().cmdDzien_Click(k);
    EXPECT_FALSE(w().Timer->isActive());
}

// ---- opening --------------------------------------------------------------------

TEST_F(Okno, OpeningAndLeavingPlans)
{
    auto& g = grafikon::globalne();
    zrobPlan("A", QDate(2001, 3, 1), QDate(2001, 3, 31));
    zrobPlan("B", QDate(2001, 5, 1), QDate(2001, 5, 31));
    lista();
    // After listing, no plan is open and the combo shows "<BRAK>".
    EXPECT_EQ(w().cboPlany->currentText(), "<BRAK>");
    wybierz("A");
    EXPECT_EQ(g.BiezacyPlan, "A");
    EXPECT_GT(g.BlokadaPlanu, 0);
    const ZgrLockHandle blokadaA = g.BlokadaPlanu;
    EXPECT_TRUE(w().cmdZapisz->isEnabled());
    // The same name again: nothing, not even a question.
    g.ZmianyNiezapisane = true;
    wybierz("A");
    EXPECT_TRUE(seams.boxes.empty());

    // Cancel and a failing save keep A open, its lock, the list on A.
    odpowiedzi = {Answer::Cancel};
    wybierz("B");
    EXPECT_EQ(seams.boxes.back().buttons, seams::Buttons::YesNoCancel);
    EXPECT_EQ(g.BiezacyPlan, "A");
    EXPECT_EQ(g.BlokadaPlanu, blokadaA);
    EXPECT_EQ(w().cboPlany->currentText(), "A");
    EXPECT_TRUE(g.ZmianyNiezapisane);

    // Without TEMP the save of A fails, so Yes also keeps A open.
    fs::remove_all(tree.path() / "TEMP");  // the schedule writer lays out its file there
    odpowiedzi = {Answer::Yes};
    wybierz("B");
    EXPECT_EQ(g.BiezacyPlan, "A");
    EXPECT_EQ(g.BlokadaPlanu, blokadaA);
    EXPECT_EQ(w().cboPlany->currentText(), "A");
    fs::create_directories(tree.path() / "TEMP");

    // No: B opens, A's lock goes.
    seams.boxes.clear();
    // No discards A's changes and opens B; the month follows B's first day.
    odpowiedzi = {Answer::No};
    wybierz("B");
    EXPECT_EQ(g.BiezacyPlan, "B");
    EXPECT_FALSE(g.ZmianyNiezapisane);
    EXPECT_EQ(w().miesiac(), QDate(2001, 5, 1));
    // Taking A's lock here succeeds only because the switch released it; the handle is then
    // dropped again.
    const blokada::Wynik a = blokada::Zajmij("PlnEdit", "A.PLN");
    EXPECT_NE(a.uchwyt, -1) << "A's lock was released";
    if (a.uchwyt > 0)
        libbind::velbase().ZGRB_DeleteLock(a.uchwyt);

    // The user's own "<BRAK>" with changes asks; Yes saves B.
    g.ZmianyNiezapisane = true;
    odpowiedzi = {Answer::Yes};
    seams.boxes.clear();
    wybierz("<BRAK>");
    ASSERT_GE(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes.front().text,
              "Edytowany plan pracy lub dokonane zmiany nie zostały zapisane do pliku. Czy dokonać zapisu planu pracy?");
    EXPECT_EQ(g.BiezacyPlan, "<BRAK>");
    EXPECT_LE(g.BlokadaPlanu, 0);
    EXPECT_FALSE(w().cmdZapisz->isEnabled());
    EXPECT_FALSE(w().cmdUsun->isEnabled());
}

TEST_F(Okno, PlanHeldElsewhereAndDamagedPlan)
{
    auto& g = grafikon::globalne();
    zrobPlan("ZAJETY", QDate(2001, 3, 1), QDate(2001, 3, 31));
    // 120 zero bytes pass as a plan file name but do not make a readable plan.
    testing_support::writeFile(plan("ZLY"), std::string(120, '\0'));
    lista();
    // Points the lock library at the editor's data folder so that the lock taken below is the one
    // the editor checks.
    libbind::SetDir(grafikon::katalogDanych(grafikon::globalne()).toStdString());
    // The lock is taken under another user's name and the fixture's user is then restored, so
    // opening meets a foreign lock.
    seams.setUser("inny", "PC02");
    const blokada::Wynik obcy = blokada::Zajmij("PlnEdit", "ZAJETY.PLN");
    ASSERT_GT(obcy.uchwyt, 0);
    seams.setUser("operator", "PC01");
    wybierz("ZAJETY");
    ASSERT_FALSE(seams.boxes.empty());
    EXPECT_TRUE(lastBox().text.startsWith("Plan pracy: ZAJETY jest zablokowana przez: ")) << lastBox().text.toStdString();
    // A plan held elsewhere is selected in the list, but it can be neither saved nor deleted.
    EXPECT_FALSE(w().cmdUsun->isEnabled());
    EXPECT_FALSE(w().cmdZapisz->isEnabled());
    EXPECT_EQ(g.BiezacyPlan, "ZAJETY");
    libbind::velbase().ZGRB_DeleteLock(obcy.uchwyt);

    seams.boxes.clear();
    // A damaged plan shows the damage box; only deleting it stays enabled.
    wybierz("ZLY");
    ASSERT_FALSE(seams.boxes.empty());
    EXPECT_EQ(lastBox().text, "Plik planu pracy jest uszkodzony.\rOdczyt niemożliwy.");
    EXPECT_TRUE(w().cmdUsun->isEnabled());
    EXPECT_FALSE(w().cmdZapisz->isEnabled());
    EXPECT_FALSE(w().cmdPrzydziel->isEnabled());
}

TEST_F(Okno, PresencePlanWithANormPastOneDayIsDamaged)
{
    planfile::BuildResult o =
        planfile::buildPresencePlan(planfile::weekdayPresencePlan({2001, 1, 1}, {2001, 1, 7}));
    ASSERT_TRUE(o.ok());
    std::string b = planfile::encodePlanFile(o.file);
    // A norm correction that would overflow when 1440 is added in 32 bits; the norm field stays
    // empty with -1.
    patchI32(b, 16, 2147482688);
    testing_support::writeFile(plan("DOBA"), b);
    lista();
    wybierz("DOBA");
    ASSERT_FALSE(seams.boxes.empty());
    EXPECT_EQ(lastBox().text, "Plik planu pracy jest uszkodzony.\rOdczyt niemożliwy.");
    EXPECT_EQ(w().wartosc(Pole::Norma, 0), "-1");
    EXPECT_TRUE(w().cmdUsun->isEnabled());
    EXPECT_FALSE(w().cmdPrzydziel->isEnabled());
}

// ---- commands ---------------------------------------------------------------------

TEST_F(Okno, DeleteEndsWithoutAPlanAndKeepsAHeldFilesRow)
{
    auto& g = grafikon::globalne();
    zrobPlan("A", QDate(2001, 3, 1), QDate(2001, 3, 31));
    lista();
    wybierz("A");
    // No on the delete question leaves the file in place.
    odpowiedzi = {Answer::No};
    w().cmdUsun_Click();
    EXPECT_TRUE(fs::exists(plan("A")));

    // Yes deletes the file and its row, leaving only "<BRAK>", with no plan, no lock and no
    // changes.
    odpowiedzi = {Answer::Yes};
    w().cmdUsun_Click();
    EXPECT_FALSE(fs::exists(plan("A")));
    EXPECT_EQ(w().cboPlany->count(), 1);
    EXPECT_EQ(w().cboPlany->currentText(), "<BRAK>");
    EXPECT_EQ(g.BiezacyPlan, "<BRAK>");
    EXPECT_LE(g.BlokadaPlanu, 0);
    EXPECT_FALSE(g.ZmianyNiezapisane);

    // A file another process holds keeps its row.
    zrobPlan("B", QDate(2001, 3, 1), QDate(2001, 3, 31));
    lista();
    wybierz("B");
    platform::FileError e{};
    // Opening the file with no sharing makes the delete fail: the question and a failure box
    // appear, and the plan stays open and listed.
    auto held = platform::File::open(plan("B").string(), platform::Access::ReadWrite, platform::Share::None,
                                     platform::Disposition::OpenExisting, &e);
    ASSERT_TRUE(held.isOpen());
    seams.boxes.clear();
    odpowiedzi = {Answer::Yes};
    w().cmdUsun_Click();
    EXPECT_EQ(seams.boxes.size(), 2u);
    EXPECT_TRUE(fs::exists(plan("B")));
    EXPECT_EQ(w().cboPlany->currentText(), "B");
    EXPECT_EQ(g.BiezacyPlan, "B");
}

TEST_F(Okno, NewThenCancelThenSaveRewritesThePlanUnchanged)
{
    otwartyPlan();
    const std::string przed = bajty(plan("MARZEC"));
    // Cancelling the new-plan dialog must leave the open plan and the window usable; saving then
    // writes the same bytes as before.
    seams.onDialog("frmNowyPlan", [](QDialog& d) {
        d.reject();
        return 0;
    });
    w().cmdNowy_Click();
    EXPECT_TRUE(w().isEnabled());
    w().cmdZapisz_Click();
    EXPECT_EQ(bajty(plan("MARZEC")), przed);
}

TEST_F(Okno, NewPlanNamesAreChecked)
{
    lista();
    struct Przypadek {
        const char* nazwa;
        const char* komunikat;
    };
    // An existing plan named "Biuro" makes "BIURO" a clash, so the check ignores letter case.
    zrobPlan("Biuro", QDate(2001, 3, 1), QDate(2001, 3, 31));
    lista();
    // Blank names, the path characters, "<BRAK>", wildcards, quotes, pipes, a leading dot, control
    // characters and CJK text are each refused with their own message. The euro sign is accepted.
    const Przypadek przypadki[] = {
        {"", "Wprowadź nazwę planu pracy"},
        {"   ", "Wprowadź nazwę planu pracy"},
        {"a:b", "Błędna nazwa planu pracy.\rNazwa nie może zawierać znaków :,\\,/"},
        {"a\\b", "Błędna nazwa planu pracy.\rNazwa nie może zawierać znaków :,\\,/"},
        {"a/b", "Błędna nazwa planu pracy.\rNazwa nie może zawierać znaków :,\\,/"},
        {"<BRAK>", "Błędna nazwa planu pracy.\rNazwa zawiera niedozwolony znak."},
        {"****", "Błędna nazwa planu pracy.\rNazwa zawiera niedozwolony znak."},
        {"a?", "Błędna nazwa planu pracy.\rNazwa zawiera niedozwolony znak."},
        {"a\"b", "Błędna nazwa planu pracy.\rNazwa zawiera niedozwolony znak."},
        {"a|b", "Błędna nazwa planu pracy.\rNazwa zawiera niedozwolony znak."},
        {".ukryty", "Błędna nazwa planu pracy.\rNazwa zawiera niedozwolony znak."},
        {"a\tb", "Błędna nazwa planu pracy.\rNazwa zawiera niedozwolony znak."},
        {"plan€", nullptr},
        {"日本", "Błędna nazwa planu pracy.\rNazwa zawiera niedozwolony znak."},
        {"BIURO", "Plan o podanej nazwie już został utworzony.\rZmień nazwę planu pracy"},
    };
    auto& d = w().nowyPlan();
    for (const auto& p : przypadki) {
        // An accepted name is checked through BladNazwyPlanu alone, so no file is created; the
        // plan folder keeps only "Biuro".
        if (!p.komunikat) {
            EXPECT_TRUE(grafikon::BladNazwyPlanu(QString::fromUtf8(p.nazwa)).isEmpty()) << p.nazwa;
            continue;
        }
        seams.boxes.clear();
        d.txtNazwa->setText(QString::fromUtf8(p.nazwa));
        d.cmdOk_Click();
        ASSERT_EQ(seams.boxes.size(), 1u) << p.nazwa;
        EXPECT_EQ(lastBox().text, QString::fromUtf8(p.komunikat)) << p.nazwa;
        EXPECT_TRUE(d.isEnabled());
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(plany()), fs::directory_iterator{}), 1);
}

TEST_F(Okno, NewPlansGetTheirDefaultsAndBecomeTheOpenPlan)
{
    auto& g = grafikon::globalne();
    otwartyPlan();
    auto& d = w().nowyPlan();
    seams.onDialog("frmNowyPlan", [&](QDialog&) {
        // The name is trimmed to "Nowy", and the range runs from 3 to 10 February 2002, giving
        // eight day-off entries.
        d.txtNazwa->setText("  Nowy ");
        d.dtpDo->setDate(QDate(2002, 2, 10));
        d.dtpOd->setDate(QDate(2002, 2, 3));
        d.cmdOk_Click();
        return 1;
    });
    w().cmdNowy_Click();
    EXPECT_TRUE(fs::exists(plan("Nowy")));
    EXPECT_EQ(g.BiezacyPlan, "Nowy");
    EXPECT_EQ(w().cboPlany->currentText(), "Nowy");
    EXPECT_EQ(w().cboPlany->itemText(w().cboPlany->count() - 1), "<BRAK>");
    EXPECT_GT(g.BlokadaPlanu, 0);
    // A new schedule plan gets 00:01 for allowances 0 and 3 and 00:00 for the others, with no
    // hours set.
    EXPECT_EQ(w().tekst(Pole::Pozostale, 0), "00:01");
    EXPECT_EQ(w().tekst(Pole::Pozostale, 3), "00:01");
    EXPECT_EQ(w().tekst(Pole::Pozostale, 1), "00:00");
    EXPECT_EQ(w().tekst(Pole::Od, 0), "");
    EXPECT_EQ(g.TablicaDni, std::vector<int32_t>(8, 4));
    EXPECT_EQ(w().miesiac(), QDate(2002, 2, 1));
    EXPECT_FALSE(d.KopiaIstniejacegoPlanu);
    // The old plan's lock went.
    const blokada::Wynik m = blokada::Zajmij("PlnEdit", "MARZEC.PLN");
    EXPECT_NE(m.uchwyt, -1);
    if (m.uchwyt > 0)
        libbind::velbase().ZGRB_DeleteLock(m.uchwyt);

    // Ticking "Bez planu pracy" creates a presence plan with norm 08:00 and day start 00:00, and
    // the probe confirms the file's kind.
    seams.onDialog("frmNowyPlan", [&](QDialog&) {
        d.txtNazwa->setText("Obecnosc");
        d.chkBezPlanu->setChecked(true);
        d.chkBezPlanu_Click();
        d.cmdOk_Click();
        return 1;
    });
    w().cmdNowy_Click();
    EXPECT_EQ(g.BiezacyPlan, "Obecnosc");
    EXPECT_EQ(g.BiezacyTypPlanu, grafikon::TypPlanu::BezPlanuPracy);
    EXPECT_EQ(w().dtpOd->date(), QDate(2001, 1, 1));
    EXPECT_EQ(w().dtpDo->date(), QDate(2002, 1, 1));
    EXPECT_EQ(w().tekst(Pole::Norma, 0), "08:00");
    EXPECT_EQ(w().tekst(Pole::StartDnia, 0), "00:00");
    EXPECT_EQ(w().tagDnia(0), "1");
    EXPECT_EQ(grafikon::SprawdzTypPlanu("Obecnosc"), grafikon::TypPlanu::BezPlanuPracy);
}

// Every row of the dialog's Enter table, with each "if enabled" both ways;
// nothing is created on the way.
TEST_F(Okno, NewPlanEnterWalksTheFieldsAndCreatesNothing)
{
    zrobPlan("WZOR", QDate(2001, 6, 1), QDate(2001, 6, 30));
    lista();
    auto& d = w().nowyPlan();
    struct Przypadek {
        const char* z;
        bool utworz, plany, bezPlanu, od;  // which are enabled
        const char* na;
    };
    // Each row gives the control holding the focus, which controls are enabled, and where Return
    // must move the focus. Disabled controls are skipped.
    const Przypadek przypadki[] = {
        {"txtNazwa", true, true, true, true, "chkUtworz"},
        {"txtNazwa", false, true, true, true, "cboPlany"},
        {"txtNazwa", false, false, true, true, "chkBezPlanu"},
        {"chkUtworz", true, true, true, true, "cboPlany"},
        {"chkUtworz", true, false, true, true, "chkBezPlanu"},
        {"cboPlany", true, true, true, true, "chkBezPlanu"},
        {"cboPlany", true, true, false, true, "dtpOd"},
        {"cboPlany", true, true, false, false, "cmdOk"},
        {"chkBezPlanu", true, true, true, true, "dtpOd"},
        {"chkBezPlanu", true, true, true, false, "cmdOk"},
        {"dtpOd", true, true, true, true, "dtpDo"},
        {"dtpDo", true, true, true, true, "cmdOk"},
    };
    seams.onDialog("frmNowyPlan", [&](QDialog&) {
        pokazDialog(d);
        // No button is the default, so Return goes to the field walk and never accepts the dialog.
        for (QPushButton* b : d.findChildren<QPushButton*>())
            EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        d.txtNazwa->setText("NOWY");
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(std::string(p.z) + " -> " + p.na);
            d.chkUtworz->setEnabled(p.utworz);
            d.cboPlany->setEnabled(p.plany);
            d.chkBezPlanu->setEnabled(p.bezPlanu);
            d.dtpOd->setEnabled(p.od);
            d.dtpDo->setEnabled(p.od);
            d.findChild<QWidget*>(p.z)->setFocus();
            EXPECT_EQ(fokus(), p.z);
            nacisnij(Qt::Key_Return);
            EXPECT_EQ(fokus(), p.na);
        }
        EXPECT_TRUE(d.isVisible());
        // Esc in any of them cancels, the range put back.
        const QDate od = d.dtpOd->date();
        for (const char* pole : {"txtNazwa", "chkUtworz", "cboPlany", "chkBezPlanu", "dtpOd", "dtpDo"}) {
            SCOPED_TRACE(pole);
            pokazDialog(d);
            d.findChild<QWidget*>(pole)->setEnabled(true);
            d.findChild<QWidget*>(pole)->setFocus();
            d.dtpOd->setDate(od.addDays(-3));
            nacisnij(Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(d.result(), QDialog::Rejected);
            EXPECT_EQ(d.dtpOd->date(), od);
        }
        return d.result();
    });
    w().cmdNowy_Click();
    EXPECT_FALSE(fs::exists(plan("NOWY")));
    EXPECT_TRUE(w().isEnabled());
}

// A user's way through the dialog: a name, Enter to the end, no file until
// the focused "Ok" is pressed.
TEST_F(Okno, NewPlanTypedAndEnteredIsMadeOnlyByOk)
{
    zrobPlan("WZOR", QDate(2001, 6, 1), QDate(2001, 6, 30));
    lista();
    auto& d = w().nowyPlan();
    seams.onDialog("frmNowyPlan", [&](QDialog&) {
        pokazDialog(d);
        d.txtNazwa->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "NOWY");
        // Walks from the name with five Enters. The copy box is unticked, so the plan combo is
        // disabled and skipped on the way to "Ok".
        QStringList droga{fokus()};
        for (int i = 0; i < 5; ++i) {
            nacisnij(Qt::Key_Enter);
            droga << fokus();
        }
        EXPECT_EQ(droga, QStringList({"txtNazwa", "chkUtworz", "chkBezPlanu", "dtpOd", "dtpDo", "cmdOk"}));
        EXPECT_FALSE(fs::exists(plan("NOWY")));
        EXPECT_TRUE(d.isVisible());
        // Space presses the focused "Ok", which is the only step that creates the file.
        nacisnij(Qt::Key_Space);
        EXPECT_TRUE(fs::exists(plan("NOWY")));
        return d.result();
    });
    w().cmdNowy_Click();
    EXPECT_EQ(grafikon::globalne().BiezacyPlan, "NOWY");

    // Ticked "Bez planu pracy" skips the range.
    seams.onDialog("frmNowyPlan", [&](QDialog&) {
        pokazDialog(d);
        d.txtNazwa->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "OBECNOSC");
        // Ticking "Bez planu pracy" disables the dates, so the next Return goes straight to "Ok";
        // Escape then cancels without a file.
        nacisnij(Qt::Key_Return);
        nacisnij(Qt::Key_Return);
        EXPECT_EQ(fokus(), "chkBezPlanu");
        nacisnij(Qt::Key_Space);
        EXPECT_TRUE(d.chkBezPlanu->isChecked());
        nacisnij(Qt::Key_Return);
        EXPECT_EQ(fokus(), "cmdOk");
        EXPECT_FALSE(fs::exists(plan("OBECNOSC")));
        nacisnij(Qt::Key_Escape);
        return d.result();
    });
    w().cmdNowy_Click();
    EXPECT_FALSE(fs::exists(plan("OBECNOSC")));
    EXPECT_EQ(grafikon::globalne().BiezacyPlan, "NOWY");
}

TEST_F(Okno, CopyOpensTheCopyUnderItsOwnLock)
{
    auto& g = grafikon::globalne();
    zrobPlan("WZOR", QDate(2001, 6, 1), QDate(2001, 6, 30));
    lista();
    auto& d = w().nowyPlan();
    seams.onDialog("frmNowyPlan", [&](QDialog&) {
        // Ticking the copy box makes the new plan a byte copy of the selected one, opened under
        // its own lock at its first month.
        d.txtNazwa->setText("KOPIA");
        d.chkUtworz->setChecked(true);
        d.chkUtworz_Click();
        d.cmdOk_Click();
        return 1;
    });
    w().cmdNowy_Click();
    EXPECT_EQ(bajty(plan("KOPIA")), bajty(plan("WZOR")));
    EXPECT_EQ(g.BiezacyPlan, "KOPIA");
    EXPECT_EQ(w().cboPlany->currentText(), "KOPIA");
    EXPECT_GT(g.BlokadaPlanu, 0);
    EXPECT_EQ(w().miesiac(), QDate(2001, 6, 1));
    EXPECT_FALSE(d.KopiaIstniejacegoPlanu);
}

TEST_F(Okno, RangeDialogAppliesOrRestores)
{
    otwartyPlan();
    auto& g = grafikon::globalne();
    auto& z = w().zmianaZakresu();
    g.ZmianyNiezapisane = false;
    // Cancel must restore the pickers to the plan's range and leave the range and the changed flag
    // untouched.
    seams.onDialog("frmZmianaZakresu", [&](QDialog&) {
        EXPECT_EQ(z.dtpOd->date(), QDate(2001, 3, 15));
        EXPECT_EQ(z.dtpDo->date(), QDate(2001, 4, 10));
        z.dtpOd->setDate(QDate(2001, 2, 1));
        z.dtpDo->setDate(QDate(2001, 2, 20));
        z.cmdAnuluj_Click();
        return 0;
    });
    w().cmdZakres_Click();
    EXPECT_EQ(w().zakresOd(Zakres::NowyPlan), QDate(2001, 3, 15));
    EXPECT_EQ(z.dtpOd->date(), QDate(2001, 3, 15));
    EXPECT_FALSE(g.ZmianyNiezapisane);

    seams.onDialog("frmZmianaZakresu", [&](QDialog&) {
        // A start past the end pulls the end along with it.
        z.dtpOd->setDate(QDate(2001, 5, 1));  // past the end: the end moves to it
        EXPECT_EQ(z.dtpOd->date(), QDate(2001, 5, 1));
        EXPECT_EQ(z.dtpDo->date(), QDate(2001, 5, 1));
        z.dtpOd->setDate(QDate(2001, 3, 20));
        z.dtpDo->setDate(QDate(2001, 4, 10));
        z.cmdOk_Click();
        return 1;
    });
    w().cmdZakres_Click();
    EXPECT_EQ(w().zakresOd(Zakres::NowyPlan), QDate(2001, 3, 20));
    // 20 March to 10 April is 12 + 10 = 22 days. The 20th keeps the schedule 0 it had before, and
    // the month stays March.
    EXPECT_EQ(g.TablicaDni.size(), 22u);
    EXPECT_EQ(g.TablicaDni[0], 0);
    EXPECT_TRUE(g.ZmianyNiezapisane);
    EXPECT_EQ(w().lblOd1->text(), "20-03-2001");
    EXPECT_EQ(w().miesiac(), QDate(2001, 3, 1));
}

// The range dialog has no Enter of its own: Enter in a picker finishes the
// date being typed, then confirms with it.
TEST_F(Okno, RangeDialogEnterConfirmsTheTypedDate)
{
    otwartyPlan();
    auto& z = w().zmianaZakresu();
    seams.onDialog("frmZmianaZakresu", [&](QDialog&) {
        pokazDialog(z);
        // Focus by Tab selects the day section, so typing 20 replaces the day of 10 April.
        z.dtpDo->setFocus(Qt::TabFocusReason);  // the day selected
        QTest::keyClicks(QApplication::focusWidget(), "20");
        nacisnij(Qt::Key_Return);
        EXPECT_FALSE(z.isVisible());
        return z.result();
    });
    w().cmdZakres_Click();
    EXPECT_EQ(w().zakresOd(Zakres::NowyPlan), QDate(2001, 3, 15));
    EXPECT_EQ(w().zakresDo(Zakres::NowyPlan), QDate(2001, 4, 20));
    EXPECT_EQ(w().lbldo1->text(), "20-04-2001");
    EXPECT_TRUE(grafikon::globalne().ZmianyNiezapisane);
}

// A user clicks into the range dialog's end and types a day of the next year:
// the start keeps its day and the end is the day typed, not a day passed on
// the way.
TEST_F(Okno, RangeDialogTakesATypedEndInTheNextYear)
{
    otwartyPlan(QDate(2026, 10, 1), QDate(2026, 10, 31));
    auto& z = w().zmianaZakresu();
    QDate wTrakcie;
    seams.onDialog("frmZmianaZakresu", [&](QDialog& d) {
        // Queued with singleShot so the clicks and keys run inside the dialog's own exec loop.
        QTimer::singleShot(0, &d, [&] {
            QApplication::setActiveWindow(&d);
            auto* pole = z.dtpDo->findChild<QLineEdit*>();
            // A click near the left edge puts the cursor in the day section of the end field.
            QTest::mouseClick(pole, Qt::LeftButton, {}, QPoint(2, pole->height() / 2));
            QTest::keyClicks(QApplication::focusWidget(), "31-01-2027");
            // While the text is incomplete the picker must still report the old end, not a day
            // passed while typing.
            wTrakcie = z.dtpDo->date();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (d.isVisible())
                QTest::mouseClick(z.cmdOk, Qt::LeftButton);
            if (d.isVisible())
                d.reject();  // fails below, never hangs
        });
        return d.exec();
    });
    w().cmdZakres_Click();
    EXPECT_EQ(wTrakcie, QDate(2026, 10, 31)) << "a date taken before it was finished";
    EXPECT_EQ(w().zakresOd(Zakres::NowyPlan), QDate(2026, 10, 1));
    EXPECT_EQ(w().zakresDo(Zakres::NowyPlan), QDate(2027, 1, 31));
    // 1 October 2026 to 31 January 2027 is 31 + 30 + 31 + 31 = 123 days.
    EXPECT_EQ(grafikon::globalne().TablicaDni.size(), 123u);
}

// Every range of the table typed into each of the editor's pairs of date
// fields as a user types it: what the plan file gets is the range typed.
TEST_F(Okno, NewPlanDialogWritesTheRangeTyped)
{
    using testing_support::dzien;
    auto& d = w().nowyPlan();
    int n = 0;
    // Each case from the shared range table gets its own new plan. The dialog's dates are set to
    // the case's start, the range is typed with Return between fields, and only the "Ok" click
    // creates the file.
    for (const testing_support::PrzypadekZakresu& p : testing_support::przypadkiZakresu()) {
        SCOPED_TRACE(p.nazwa);
        const QString nazwa = QString("NOWY%1").arg(++n);
        testing_support::ustawPoczatek(*d.dtpOd, *d.dtpDo, p);
        seams.onDialog("frmNowyPlan", [&](QDialog&) {
            pokazDialog(d);
            QTest::keyClicks(QApplication::focusWidget(), nazwa);
            // Enter walks the dialog's fields: from the first day to the last, then to "Ok".
            testing_support::wpiszZakres(*d.dtpOd, *d.dtpDo, p, Qt::Key_Return);
            EXPECT_FALSE(fs::exists(plan(nazwa.toStdString())));
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
            return d.result();
        });
        w().cmdNowy_Click();
        ASSERT_TRUE(fs::exists(plan(nazwa.toStdString())));
        // The range in the file and the window's labels must match the range typed.
        EXPECT_EQ(zakresPliku(nazwa), std::make_pair(dzien(p.wynikOd), dzien(p.wynikDo)));
        EXPECT_EQ(w().lblOd1->text(), p.wynikOd);
        EXPECT_EQ(w().lbldo1->text(), p.wynikDo);
    }
}

TEST_F(Okno, RangeDialogTakesTheRangeTyped)
{
    using testing_support::dzien;
    auto& z = w().zmianaZakresu();
    int n = 0;
    // Each case opens a fresh plan over the case's starting range, types the new range into the
    // range dialog and saves, so the file is compared with what was typed.
    for (const testing_support::PrzypadekZakresu& p : testing_support::przypadkiZakresu()) {
        SCOPED_TRACE(p.nazwa);
        const QString nazwa = QString("PLAN%1").arg(++n);
        zrobPlan(nazwa, dzien(p.od), dzien(p.doDnia));
        lista();
        wybierz(nazwa);
        ASSERT_EQ(grafikon::globalne().BiezacyPlan, nazwa);
        seams.onDialog("frmZmianaZakresu", [&](QDialog&) {
            pokazDialog(z);
            testing_support::wpiszZakres(*z.dtpOd, *z.dtpDo, p);
            QTest::mouseClick(z.cmdOk, Qt::LeftButton);
            return z.result();
        });
        w().cmdZakres_Click();
        EXPECT_EQ(w().zakresOd(Zakres::NowyPlan), dzien(p.wynikOd));
        EXPECT_EQ(w().zakresDo(Zakres::NowyPlan), dzien(p.wynikDo));
        w().cmdZapisz_Click();
        EXPECT_EQ(zakresPliku(nazwa), std::make_pair(dzien(p.wynikOd), dzien(p.wynikDo)));
    }
}

TEST_F(Okno, PresencePlanTakesTheRangeTyped)
{
    using testing_support::dzien;
    zrobPlanBez("OBECNOSC");
    lista();
    wybierz("OBECNOSC");
    ASSERT_EQ(grafikon::globalne().BiezacyTypPlanu, grafikon::TypPlanu::BezPlanuPracy);
    okno->show();
    QApplication::setActiveWindow(okno.get());
    for (const testing_support::PrzypadekZakresu& p : testing_support::przypadkiZakresu()) {
        SCOPED_TRACE(p.nazwa);
        // For presence plans the range is typed straight into the window's own date fields before
        // saving.
        w().ustawZakres(Zakres::Edytor, dzien(p.od), dzien(p.doDnia));
        testing_support::wpiszZakres(*w().dtpOd, *w().dtpDo, p);
        w().cmdZapisz_Click();
        EXPECT_EQ(zakresPliku("OBECNOSC"), std::make_pair(dzien(p.wynikOd), dzien(p.wynikDo)));
    }
}

// ---- exit -------------------------------------------------------------------------

TEST_F(Okno, ExitAsksAndStaysOpenWhenASaveFails)
{
    otwartyPlan();
    auto& g = grafikon::globalne();
    // No to the exit question keeps the window open.
    odpowiedzi = {Answer::No};
    EXPECT_FALSE(w().cmdWyjdz_Click());
    g.ZmianyNiezapisane = true;
    // Yes to exit and Cancel to the save question keep the window, its changes and the program
    // running.
    odpowiedzi = {Answer::Yes, Answer::Cancel};
    EXPECT_FALSE(w().cmdWyjdz_Click());
    EXPECT_TRUE(g.ZmianyNiezapisane);
    EXPECT_TRUE(seams.ends.empty());

    // Without TEMP the save fails, so the exit is abandoned after the failure box.
    fs::remove_all(tree.path() / "TEMP");
    odpowiedzi = {Answer::Yes, Answer::Yes};
    seams.boxes.clear();
    EXPECT_FALSE(w().cmdWyjdz_Click());
    EXPECT_EQ(lastBox().text, "Nieudana próba zapisu pliku planu pracy.");
    EXPECT_TRUE(seams.ends.empty());
    fs::create_directories(tree.path() / "TEMP");

    // A close request runs the same procedure and is refused.
    odpowiedzi = {Answer::No};
    // A close event runs the same exit procedure; answering No leaves the event unaccepted.
    QCloseEvent zamkniecie;
    QApplication::sendEvent(okno.get(), &zamkniecie);
    EXPECT_FALSE(zamkniecie.isAccepted());

    // Yes to exit and No to saving end the program with code 0 and release the plan's lock.
    odpowiedzi = {Answer::Yes, Answer::No};
    EXPECT_TRUE(w().cmdWyjdz_Click());
    EXPECT_EQ(seams.ends, std::vector<int>{0});
    EXPECT_EQ(g.BlokadaPlanu, -1);
}

} // namespace
} // namespace grafikon_test
