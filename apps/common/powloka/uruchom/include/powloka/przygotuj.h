#pragma once
// What every program's application gets before its first window, on the
// widgets side of the program shell. powloka::UruchomProgram calls it; window
// tests call it to see a program's windows as the program shows them.
#include <QString>

class QApplication;

namespace powloka {

// PrzygotujAplikacje (the application's name, Qt's texts and its default
// locale in Polish), and the file dialogs' sizes and dates in Polish as well:
// Qt's file dialog forms them with the system's locale, not the default one,
// so every file dialog made from here on shows its files through a view that
// forms them with the default locale, its date column wide enough for them.
// An event filter on `app` does it; it is the application's child named
// kDialogiPlikow. Calling it again installs no second filter.
void PrzygotujProgram(QApplication& app, const QString& nazwa);

inline constexpr char kDialogiPlikow[] = "powloka_dialogi_plikow";

} // namespace powloka
