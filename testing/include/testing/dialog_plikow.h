#pragma once
// A file dialog as the user sees it after a program's start-up: the cells of
// its detail view (widok_dialogu.h), and a start-up run on the test's
// application and taken back (poStarcie).
#include "testing/widok_dialogu.h"

#include <QApplication>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

// Runs `badanie` after a program's start-up routine `start` has run on the
// test's application, then takes back what the start left on it (its new
// children: Qt's translations, event filters; its name and the default
// locale), so the other tests of the program see Qt as it was.
inline void poStarcie(const std::function<void(QApplication&)>& start, const std::function<void()>& badanie)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        ADD_FAILURE() << "no QApplication to start on";
        return;
    }
    const QString nazwa = app->applicationName();
    const QLocale domyslny;
    const QObjectList przed = app->children();
    start(*app);
    QList<QPointer<QObject>> dodane;
    for (QObject* o : app->children())
        if (!przed.contains(o))
            dodane << o;
    badanie();
    for (const QPointer<QObject>& o : dodane)
        delete o.data();
    QLocale::setDefault(domyslny);
    app->setApplicationName(nazwa);
}

} // namespace testing_support
