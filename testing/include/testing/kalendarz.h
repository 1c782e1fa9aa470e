#pragma once
// What a calendar of Qt says in its language, read from its own parts: a
// check that a program's calendars speak Polish. Header-only, Qt Widgets.
#include <QAction>
#include <QCalendarWidget>
#include <QMenu>
#include <QStringList>
#include <QTableView>
#include <QToolButton>

namespace testing_support {

struct NazwyKalendarza {
    bool pelny = false;   // the calendar has the parts read below
    QString miesiac;      // the month of the page shown
    QStringList miesiace; // the month menu, January first
    QStringList dni;      // the day-name row (no corner above week numbers)
};

inline NazwyKalendarza nazwyKalendarza(const QCalendarWidget& kalendarz)
{
    NazwyKalendarza n;
    auto* miesiac = kalendarz.findChild<QToolButton*>("qt_calendar_monthbutton");
    auto* widok = kalendarz.findChild<QTableView*>("qt_calendar_calendarview");
    if (!miesiac || !miesiac->menu() || !widok)
        return n;
    n.pelny = true;
    n.miesiac = miesiac->text();
    for (const QAction* a : miesiac->menu()->actions())
        n.miesiace << a->text();
    for (int c = 0; c < widok->model()->columnCount(); ++c)
        if (const QString d = widok->model()->index(0, c).data().toString(); !d.isEmpty())
            n.dni << d;
    return n;
}

} // namespace testing_support
