#pragma once
// A period typed into a pair of date fields as a user types it, and the one
// table of such periods that every window with a first-day and a last-day
// field is checked against. A date is taken only once it is finished: its
// digits move neither field. The date just finished stays and the other end
// of the period moves to it; where the last day may not pass today, a day
// typed past today becomes today first. Once the keys are done each field
// shows the day it is left with.
#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPoint>
#include <QSignalBlocker>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace testing_support {

inline QDate dzien(const char* tekst) { return QDate::fromString(QString::fromLatin1(tekst), "dd-MM-yyyy"); }

// A click on a date field as a user clicks into it: into the day (0), the
// month (1) or the year (2), wherever the field's font puts them.
inline void kliknijSekcje(QDateEdit& pole, int sekcja)
{
    auto* edycja = pole.findChild<QLineEdit*>();
    const int znak = sekcja == 0 ? 1 : sekcja == 1 ? 4 : 8;
    QPoint punkt(2, edycja->height() / 2);
    for (int x = 0; x < edycja->width(); ++x)
        if (edycja->cursorPositionAt(QPoint(x, edycja->height() / 2)) == znak) {
            punkt.setX(x);
            break;
        }
    QTest::mouseClick(edycja, Qt::LeftButton, {}, punkt);
}

struct KrokZakresu {
    bool doPola;  // typed into the last-day field, else into the first-day field
    const char* klawisze;
};

struct PrzypadekZakresu {
    const char* nazwa;
    const char* dzis;  // today on the clock
    const char* od;     // the period before the keys
    const char* doDnia;
    std::vector<KrokZakresu> kroki;
    const char* wynikOd;  // the period after them
    const char* wynikDo;
    const char* wynikOdDzis;  // where the last day may not pass today
    const char* wynikDoDzis;
};

inline const std::vector<PrzypadekZakresu>& przypadkiZakresu()
{
    static const std::vector<PrzypadekZakresu> przypadki = {
        {"a new range in its natural order, first day first", "15-06-2027", "01-01-2026", "01-01-2026",
         {{false, "01-10-2026"}, {true, "31-01-2027"}}, "01-10-2026", "31-01-2027", "01-10-2026", "31-01-2027"},
        {"a new range in its natural order, last day first", "15-06-2027", "01-01-2026", "01-01-2026",
         {{true, "31-01-2027"}, {false, "01-10-2026"}}, "01-10-2026", "31-01-2027", "01-10-2026", "31-01-2027"},
        {"an earlier range, last day first", "15-06-2027", "01-10-2026", "31-01-2027",
         {{true, "30-06-2026"}, {false, "01-05-2026"}}, "01-05-2026", "30-06-2026", "01-05-2026", "30-06-2026"},
        {"an earlier range, first day first", "15-06-2027", "01-10-2026", "31-01-2027",
         {{false, "01-05-2026"}, {true, "30-06-2026"}}, "01-05-2026", "30-06-2026", "01-05-2026", "30-06-2026"},
        {"a first day past the last moves the last", "15-06-2027", "01-06-2026", "30-06-2026",
         {{false, "15-12-2026"}}, "15-12-2026", "15-12-2026", "15-12-2026", "15-12-2026"},
        {"a last day before the first moves the first", "13-12-2026", "01-10-2026", "31-10-2026",
         {{true, "15-09-2026"}}, "15-09-2026", "15-09-2026", "15-09-2026", "15-09-2026"},
        {"days past today", "13-12-2026", "01-10-2026", "31-10-2026", {{true, "31-01-2027"}, {false, "20-12-2026"}},
         "20-12-2026", "31-01-2027", "13-12-2026", "13-12-2026"},
        {"a last day past today, the first kept", "13-12-2026", "01-10-2026", "31-10-2026",
         {{true, "31-01-2027"}}, "01-10-2026", "31-01-2027", "01-10-2026", "13-12-2026"},
    };
    return przypadki;
}

// The case's period before the keys, set as a program sets it with the
// fields' rules held off.
inline void ustawPoczatek(QDateEdit& od, QDateEdit& doDnia, const PrzypadekZakresu& p)
{
    const QSignalBlocker a(&od), b(&doDnia);
    od.setDate(dzien(p.od));
    doDnia.setDate(dzien(p.doDnia));
}

// Types a date as a user does: a click into the field's day, the keys, then
// `koniec`, the key that finishes a field in that window (Tab, or Enter
// where Enter walks the window's fields). Until that key neither the field
// nor `para`, the other field of its period where given, has moved.
inline void wpiszDate(QDateEdit& pole, const char* klawisze, Qt::Key koniec = Qt::Key_Tab,
                      const QDateEdit* para = nullptr)
{
    const QDate przed = pole.date();
    const QDate paraPrzed = para ? para->date() : QDate();
    kliknijSekcje(pole, 0);
    ASSERT_EQ(QApplication::focusWidget(), &pole) << klawisze;
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(klawisze));
    const auto dzien = [](const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")).toStdString(); };
    EXPECT_EQ(dzien(pole.date()), dzien(przed)) << klawisze << ": taken before it was finished";
    if (para) {
        EXPECT_EQ(dzien(para->date()), dzien(paraPrzed))
            << klawisze << ": the other field moved before the date was finished";
    }
    QTest::keyClick(QApplication::focusWidget(), koniec);
}

// The text each field shows once the case's keys are done: the day the case
// leaves in that field, in the field's own display format, so a day a rule
// moved or capped shows as it now stands, not as typed or as before. A case
// leaves its range typed or, in a window whose last day may not pass today,
// that range capped at today; the fields' dates say which of the two the
// window keeps (the callers check the dates against the one it must keep).
inline void sprawdzTeksty(const QDateEdit& od, const QDateEdit& doDnia, const PrzypadekZakresu& p)
{
    const bool zDzisiaj = od.date() == dzien(p.wynikOdDzis) && doDnia.date() == dzien(p.wynikDoDzis);
    const auto tekst = [](const QDateEdit& pole, const char* wynik) {
        return dzien(wynik).toString(pole.displayFormat()).toStdString();
    };
    EXPECT_EQ(od.text().toStdString(), tekst(od, zDzisiaj ? p.wynikOdDzis : p.wynikOd))
        << "the text of the first-day field";
    EXPECT_EQ(doDnia.text().toStdString(), tekst(doDnia, zDzisiaj ? p.wynikDoDzis : p.wynikDo))
        << "the text of the last-day field";
}

// Types the case's steps, each as wpiszDate, and checks what the fields then
// show (sprawdzTeksty).
inline void wpiszZakres(QDateEdit& od, QDateEdit& doDnia, const PrzypadekZakresu& p, Qt::Key koniec = Qt::Key_Tab)
{
    for (const KrokZakresu& k : p.kroki) {
        QDateEdit& pole = k.doPola ? doDnia : od;
        wpiszDate(pole, k.klawisze, koniec, k.doPola ? &od : &doDnia);
    }
    sprawdzTeksty(od, doDnia, p);
}

} // namespace testing_support
