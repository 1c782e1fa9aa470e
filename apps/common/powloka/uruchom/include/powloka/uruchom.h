#pragma once
// The whole of every program's main(): the application object, prepared by
// PrzygotujProgram (its name, Qt's texts and locale in Polish), the main
// window and its start-up, then the window shown and the event loop run, or
// the program's own exit code where the start-up ended it. Included by the
// programs' main.cpp only.
#include "powloka/przygotuj.h"
#include "seams/seams.h"

#include <QApplication>
#include <QStringList>

namespace powloka {

// `start(window, arguments)` is the main window's start-up (the command line
// without the program's name); true when it went through.
template <class Okno, class Start>
int UruchomProgram(int argc, char** argv, const QString& nazwa, Start&& start)
{
    QApplication app(argc, argv);
    PrzygotujProgram(app, nazwa);
    Okno okno;
    const bool started = start(okno, app.arguments().mid(1));
    return seams::runMainWindow(okno, started);
}

// A main window whose start-up is its Form_Load().
template <class Okno>
int UruchomProgram(int argc, char** argv, const QString& nazwa)
{
    return UruchomProgram<Okno>(argc, argv, nazwa, [](Okno& okno, const QStringList&) { return okno.Form_Load(); });
}

} // namespace powloka
