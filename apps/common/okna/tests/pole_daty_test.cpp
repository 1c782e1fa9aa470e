#include "okna/pole_daty.h"
#include "platform/clock.h"
#include "testing/kalendarz.h"
#include "testing/zakres_dat.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>

using namespace okna;
using testing_support::dzien;
using testing_support::kliknijSekcje;

void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString("dd-MM-yyyy").toStdString(); }
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Keys as a user types them, to whatever has the focus: '\b' is Backspace,
// '<' and '>' the arrows Left and Right; the rest is typed as it stands.
void pisz(const QString& klawisze)
{
    for (QChar c : klawisze) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        if (c == '\b')
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (c == '<')
            QTest::keyClick(w, Qt::Key_Left);
        else if (c == '>')
            QTest::keyClick(w, Qt::Key_Right);
        else
            QTest::keyClicks(w, QString(c));
    }
}

void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

// A window with a from/to pair and a plain text field to move the focus to.
struct Okno {
    QWidget w;
    PoleDaty* od = new PoleDaty(&w);
    PoleDaty* doDnia = new PoleDaty(&w);
    QLineEdit* inne = new QLineEdit(&w);

    Okno(const QDate& min, const QDate& max)
    {
        auto* u = new QVBoxLayout(&w);
        u->addWidget(od);
        u->addWidget(doDnia);
        u->addWidget(inne);
        od->setDateRange(min, max);
        doDnia->setDateRange(min, max);
        w.show();
        QApplication::setActiveWindow(&w);
    }
    void wejdz(PoleDaty* p)
    {
        p->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), p);
    }
};

// ---- one field: what a typed text gives once it is finished ---------------

enum Sekcja { Dzien, Miesiac, Rok };

struct Wpis {
    const char* nazwa;
    const char* start;
    Sekcja sekcja;  // clicked before typing
    QString klawisze;
    const char* wynik;
    const char* najpozniej = "31-12-9999";  // the field's latest date
};

TEST(PoleDaty, TypedTextGivesTheDateMeant)
{
    const Wpis przypadki[] = {
        {"with dashes", "01-01-2000", Dzien, "25-12-2004", "25-12-2004"},
        {"with dashes, month starting 1", "01-01-2000", Dzien, "01-11-2004", "01-11-2004"},
        {"with dashes, a later year", "15-06-2004", Dzien, "28-12-2026", "28-12-2026"},
        {"digits alone", "01-01-2000", Dzien, "25122004", "25-12-2004"},
        {"digits alone, a later year", "15-06-2004", Dzien, "28122026", "28-12-2026"},
        {"short sections closed by dashes", "01-01-2000", Dzien, "3-5-2005", "03-05-2005"},
        {"one section, the rest kept", "15-06-2004", Dzien, "-08", "15-08-2004"},
        {"Backspace over the year", "01-01-2000", Dzien, "25-12-2004\b\b\b\b2005", "25-12-2005"},
        {"Backspace back into the month", "01-01-2000", Dzien, "25-12-2004\b\b\b\b\b\b11-2005", "25-11-2005"},
        {"Backspace right after a section moved on", "01-01-2000", Dzien, "25\b4-12-2004", "24-12-2004"},
        {"arrows choose the section", "15-06-2004", Dzien, ">>2010<<07", "07-06-2010"},
        {"year below the range", "15-06-2004", Dzien, "01-01-1999", "15-06-2004"},
        {"year above the range", "15-06-2004", Dzien, "01-01-2100", "15-06-2004", "31-12-2099"},
        {"two-digit year", "15-06-2004", Dzien, "01-01-05", "15-06-2004"},
        {"no such day", "15-06-2004", Dzien, "31-02-2005", "15-06-2004"},
        {"emptied section", "15-06-2004", Dzien, "\b", "15-06-2004"},
        {"letters are not taken", "15-06-2004", Dzien, "ab-cd", "15-06-2004"},
        {"a fifth year digit", "15-06-2004", Dzien, "28-12-20261", "15-06-2004"},
        {"a dash after the year", "15-06-2004", Dzien, "28-12-2026-", "15-06-2004"},
        {"a fifth year digit taken back", "15-06-2004", Dzien, "28-12-20261\b", "28-12-2026"},
        {"month and year from the month", "15-06-2004", Miesiac, "01-2027", "15-01-2027"},
        {"a whole date from the month", "15-06-2004", Miesiac, "28-12-2026", "15-06-2004"},
        {"a whole valid date from the month", "15-06-2004", Miesiac, "12-12-2026", "15-06-2004"},
        {"a year alone", "15-06-2004", Rok, "2027", "15-06-2027"},
        {"a whole date from the year", "15-06-2004", Rok, "28-12-2026", "15-06-2004"},
        {"a whole date from the year, digits alone", "15-06-2004", Rok, "31012027", "15-06-2004"},
        {"the year then a dash", "15-06-2004", Rok, "2027-", "15-06-2004"},
    };
    for (const Wpis& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Okno o(QDate(2000, 1, 1), dzien(p.najpozniej));
        o.od->setDate(dzien(p.start));
        kliknijSekcje(*o.od, p.sekcja);
        ASSERT_EQ(QApplication::focusWidget(), o.od);
        QSignalSpy zmiany(o.od, &QDateEdit::dateChanged);
        pisz(p.klawisze);
        EXPECT_EQ(o.od->date(), dzien(p.start)) << "taken before it was finished";
        EXPECT_EQ(zmiany.count(), 0);
        enter();
        EXPECT_EQ(o.od->date(), dzien(p.wynik));
        EXPECT_EQ(o.od->text(), p.wynik) << "the field shows the date it holds";
    }
}

TEST(PoleDaty, ClickIntoTheFieldThenType)
{
    Okno o(QDate(2000, 1, 1), QDate(2099, 12, 31));
    o.od->setDate(dzien("15-06-2004"));
    kliknijSekcje(*o.od, Miesiac);
    ASSERT_EQ(QApplication::focusWidget(), o.od);
    pisz("11");
    // A click while typing moves to the year; the typed month stays.
    kliknijSekcje(*o.od, Rok);
    pisz("2010");
    enter();
    EXPECT_EQ(o.od->date(), dzien("15-11-2010"));
}

// Shift+Tab into a field lands on its year: a whole date typed there is no
// date, a year alone is.
TEST(PoleDaty, ShiftTabIntoTheYear)
{
    struct Przypadek {
        const char* klawisze;
        const char* wynik;
    };
    for (const Przypadek& p : {Przypadek{"28-12-2026", "15-06-2004"}, Przypadek{"2027", "15-06-2027"}}) {
        SCOPED_TRACE(p.klawisze);
        Okno o(QDate(2000, 1, 1), QDate(9999, 12, 31));
        o.od->setDate(dzien("15-06-2004"));
        o.wejdz(o.doDnia);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), o.od);
        pisz(p.klawisze);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(o.od->date(), dzien(p.wynik));
        EXPECT_EQ(o.od->text(), p.wynik);
    }
}

// ---- a pair of fields with the period rules --------------------------------

TEST(PoleDaty, TodayIsTheDayOfTheSystemClock)
{
    platform::FakeClock clock;
    platform::ScopedClock scoped(clock);
    clock.wall = platform::LocalDateTime{2024, 2, 29, 23, 59, 0, 0, 4};
    EXPECT_EQ(dzisiaj(), QDate(2024, 2, 29));
    clock.wall = platform::LocalDateTime{2025, 1, 1, 0, 0, 0, 0, 3};
    EXPECT_EQ(dzisiaj(), QDate(2025, 1, 1));
}

// The rules as the windows connect them: `zDzisiaj`, a last day that may not
// pass today (the export and access-control programs, which wire it
// themselves); else as UporzadkujZakres wires them.
void polaczReguly(Okno& o, bool zDzisiaj)
{
    if (!zDzisiaj) {
        UporzadkujZakres(*o.od, *o.doDnia);
        return;
    }
    QObject::connect(o.od, &PoleDaty::dataZatwierdzona, o.od,
                     [&o] { PoprawPoczatek(*o.od, *o.doDnia, dzisiaj()); });
    QObject::connect(o.doDnia, &PoleDaty::dataZatwierdzona, o.doDnia,
                     [&o] { PoprawKoniec(*o.od, *o.doDnia, dzisiaj()); });
}

platform::LocalDateTime chwila(const QDate& d) { return {d.year(), d.month(), d.day(), 12, 0, 0, 0, 0}; }

TEST(PoleDaty, PeriodRulesOnFinishedDates)
{
    platform::FakeClock clock;
    platform::ScopedClock scoped(clock);
    for (bool zDzisiaj : {false, true}) {
        for (const testing_support::PrzypadekZakresu& p : testing_support::przypadkiZakresu()) {
            SCOPED_TRACE(std::string(p.nazwa) + (zDzisiaj ? ", capped at today" : ""));
            clock.wall = chwila(dzien(p.dzis));
            Okno o(QDate(2000, 1, 1), QDate(9999, 12, 31));
            testing_support::ustawPoczatek(*o.od, *o.doDnia, p);
            polaczReguly(o, zDzisiaj);
            testing_support::wpiszZakres(*o.od, *o.doDnia, p);
            EXPECT_EQ(o.od->date(), dzien(zDzisiaj ? p.wynikOdDzis : p.wynikOd));
            EXPECT_EQ(o.doDnia->date(), dzien(zDzisiaj ? p.wynikDoDzis : p.wynikDo));
        }
    }
}

// Today itself is no day past today; a field whose own range keeps it from
// the other's day leaves the finished field on the other's day.
TEST(PoleDaty, PeriodRulesAtTheirLimits)
{
    platform::FakeClock clock;
    platform::ScopedClock scoped(clock);
    clock.wall = chwila(dzien("13-12-2026"));
    struct Przypadek {
        const char* nazwa;
        const char* najwczesniejDo;  // the last-day field's earliest day
        const char* klawisze;        // typed into the last-day field
        const char* wynikOd;
        const char* wynikDo;
    };
    const Przypadek przypadki[] = {
        {"today", "01-01-2000", "13-12-2026", "01-10-2026", "13-12-2026"},
        {"before the first day's range", "01-01-1990", "05-05-1999", "01-01-2000", "01-01-2000"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Okno o(QDate(2000, 1, 1), QDate(9999, 12, 31));
        o.doDnia->setMinimumDate(dzien(p.najwczesniejDo));
        o.od->setDate(dzien("01-10-2026"));
        o.doDnia->setDate(dzien("31-10-2026"));
        polaczReguly(o, true);
        o.wejdz(o.doDnia);
        pisz(p.klawisze);
        enter();
        EXPECT_EQ(o.od->date(), dzien(p.wynikOd));
        EXPECT_EQ(o.doDnia->date(), dzien(p.wynikDo));
    }
}

// Each way of finishing a date runs the rule once; a digit never does.
TEST(PoleDaty, RulesRunOnceADateIsFinishedNeverOnADigit)
{
    enum class Koniec { Enter, FocusOut, Calendar, ArrowKey };
    for (Koniec koniec : {Koniec::Enter, Koniec::FocusOut, Koniec::Calendar, Koniec::ArrowKey}) {
        SCOPED_TRACE(static_cast<int>(koniec));
        Okno o(QDate(2000, 1, 1), QDate(9999, 12, 31));
        o.od->setDate(dzien("01-10-2026"));
        o.doDnia->setDate(dzien("31-10-2026"));
        UporzadkujZakres(*o.od, *o.doDnia);
        QSignalSpy zatwierdzone(o.doDnia, &PoleDaty::dataZatwierdzona);
        o.wejdz(o.doDnia);
        switch (koniec) {
        case Koniec::Enter:
            for (QChar c : QString("15-09-2026")) {
                pisz(QString(c));
                ASSERT_EQ(zatwierdzone.count(), 0);
                ASSERT_EQ(o.doDnia->date(), dzien("31-10-2026"));
            }
            enter();
            break;
        case Koniec::FocusOut:
            pisz("15-09-2026");
            o.inne->setFocus(Qt::OtherFocusReason);
            break;
        case Koniec::Calendar:
            o.doDnia->calendarWidget()->setSelectedDate(dzien("15-09-2026"));
            break;
        case Koniec::ArrowKey:
            pisz(">");  // the month
            QTest::keyClick(o.doDnia, Qt::Key_Down);
            break;
        }
        // The last day finished before the first: the first day moves to it.
        const QDate wynik = dzien(koniec == Koniec::ArrowKey ? "30-09-2026" : "15-09-2026");
        EXPECT_EQ(zatwierdzone.count(), 1);
        EXPECT_EQ(o.doDnia->date(), wynik);
        EXPECT_EQ(o.od->date(), wynik);
    }
}

// Enter finishes the date and goes on to the window: a dialog's default button
// sees the typed date; a window's key filter that moves the focus on Enter
// leaves the date finished by the focus-out.
TEST(PoleDaty, EnterFinishesThenReachesTheWindow)
{
    QDialog dialog;
    auto* pole = new PoleDaty(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    auto* u = new QVBoxLayout(&dialog);
    u->addWidget(pole);
    u->addWidget(ok);
    ok->setDefault(true);
    pole->setDate(dzien("01-10-2026"));
    QDate wDialogu;
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] { wDialogu = pole->date(); });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    pole->setFocus();
    pisz("31-01-2027");
    enter();
    EXPECT_EQ(wDialogu, dzien("31-01-2027"));

    struct Filtr : QObject {
        QWidget* dalej = nullptr;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
                dalej->setFocus();
                return true;
            }
            return false;
        }
    } filtr;
    filtr.dalej = ok;
    pole->installEventFilter(&filtr);
    ok->setFocus();
    pole->setFocus();
    pisz("3-5-2005");
    enter();
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(pole->date(), dzien("03-05-2005"));
}

// A date the program sets while a date is being typed stands.
TEST(PoleDaty, ProgramSetDateWinsOverUnfinishedTyping)
{
    Okno o(QDate(2000, 1, 1), QDate(2099, 12, 31));
    o.od->setDate(dzien("15-06-2004"));
    o.wejdz(o.od);
    pisz("25-12-20");
    o.od->setDate(dzien("01-02-2003"));
    o.inne->setFocus();
    EXPECT_EQ(o.od->date(), dzien("01-02-2003"));
    EXPECT_EQ(o.od->text(), "01-02-2003");
}

// ---- the language of the calendar -------------------------------------------

// A date field takes Qt's default locale, which every program's start makes
// Polish: its calendar names its months and days in Polish, the week from
// Monday, while the field's own text keeps its fixed form.
TEST(JezykKalendarza, TheCalendarFollowsTheDefaultLocale)
{
    const QLocale poprzedni;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    {
        PoleDaty pole(dzien("15-10-2026"), nullptr);
        pole.show();
        QCalendarWidget* kalendarz = pole.calendarWidget();
        ASSERT_NE(kalendarz, nullptr);
        const testing_support::NazwyKalendarza nazwy = testing_support::nazwyKalendarza(*kalendarz);
        ASSERT_TRUE(nazwy.pelny);
        EXPECT_EQ(nazwy.miesiac, QString::fromUtf8("październik"));
        EXPECT_EQ(nazwy.dni.mid(0, 2), (QStringList{"pon.", "wt."}));
        EXPECT_EQ(pole.text(), "15-10-2026");
    }
    QLocale::setDefault(poprzedni);
}

} // namespace
