/*
 * Implements the windows' part of the seams. Each entry point asks the installed TestHooks first,
 * then the scripted-process mode from seams_core, and only then calls Qt. A static initialiser
 * installs showRealBox as the presenter that messageBox falls back to. The window registry keeps
 * hidden windows keyed by their type; unloading hides them and leaves their deletion to the event
 * loop.
 */
#include "seams/seams.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QWindow>

namespace seams {
namespace {

QString displayText(QString text)
{
    // CR LF must go first; otherwise each CR LF would become two line breaks.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

Answer showRealBox(const BoxRecord& r, QWidget* parent)
{
    QMessageBox box(parent);
    box.setWindowTitle(r.title);
    box.setText(displayText(r.text));
    switch (r.icon) {
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::None: break;
    }
    // Each added button is paired with its answer, because clickedButton only gives back a
    // pointer.
    std::vector<std::pair<QPushButton*, Answer>> buttons;
    auto add = [&](Answer a, QMessageBox::ButtonRole role) {
        static const QMap<Answer, QString> captions = {
            {Answer::Ok, "OK"},       {Answer::Cancel, "Anuluj"},  {Answer::Abort, "Przerwij"},
            {Answer::Retry, "Ponów próbę"}, {Answer::Ignore, "Ignoruj"}, {Answer::Yes, "Tak"},
            {Answer::No, "Nie"},
        };
        // The captions are shown to the user; the Retry caption differs from the script name
        // "Ponow".
        buttons.emplace_back(box.addButton(captions.value(a), role), a);
    };
    switch (r.buttons) {
    case Buttons::Ok: add(Answer::Ok, QMessageBox::AcceptRole); break;
    case Buttons::OkCancel:
        add(Answer::Ok, QMessageBox::AcceptRole);
        add(Answer::Cancel, QMessageBox::RejectRole);
        break;
    case Buttons::AbortRetryIgnore:
        add(Answer::Abort, QMessageBox::RejectRole);
        add(Answer::Retry, QMessageBox::AcceptRole);
        add(Answer::Ignore, QMessageBox::ActionRole);
        break;
    case Buttons::YesNoCancel:
        add(Answer::Yes, QMessageBox::YesRole);
        add(Answer::No, QMessageBox::NoRole);
        add(Answer::Cancel, QMessageBox::RejectRole);
        break;
    case Buttons::YesNo:
        add(Answer::Yes, QMessageBox::YesRole);
        add(Answer::No, QMessageBox::NoRole);
        break;
    case Buttons::RetryCancel:
        add(Answer::Retry, QMessageBox::AcceptRole);
        add(Answer::Cancel, QMessageBox::RejectRole);
        break;
    }
    // Every case adds at least one button, so front() exists; the default is the first one added
    // (OK, Abort, Yes or Retry).
    box.setDefaultButton(buttons.front().first);
    box.exec();
    // If no added button matches, the box was closed without one; e.g. a YesNo box then gives No.
    for (auto& [button, answer] : buttons)
        if (box.clickedButton() == button)
            return answer;
    // Closed without a button (Esc / close box): the box's cancel answer.
    return cancelAnswer(r.buttons);
}

// The message box asks the user in every program: the main window's loop
// lives in this file, so every program links it and its installation runs
// before main() whatever the program shows first.
[[maybe_unused]] const bool g_boxInstalled = [] {
    setBoxPresenter(&showRealBox);
    return true;
}();

} // namespace

int execDialog(QDialog& dialog)
{
    // Under test hooks the real dialog never opens: the hook's result, or Rejected after reporting
    // it as unscripted.
    if (TestHooks* h = testHooks()) {
        std::optional<int> result = h->dialog ? h->dialog(dialog) : std::nullopt;
        if (result)
            return *result;
        if (h->unscripted)
            h->unscripted(QString("okno dialogowe %1").arg(dialog.objectName()));
        return QDialog::Rejected;
    }
    // processUnscripted does not return, so exec() is reached only outside the scripted mode.
    if (processScripted())
        processUnscripted({"unscripted", "dialog", dialog.objectName()});
    return dialog.exec();
}

void openUrl(const QUrl& url)
{
    if (TestHooks* h = testHooks(); h && h->openUrl) {
        h->openUrl(url);
        return;
    }
    // A scripted process logs the address instead of opening it.
    if (processScripted()) {
        processLog({"url", url.toString()});
        return;
    }
    QDesktopServices::openUrl(url);
}

QStringList printerNames()
{
    if (TestHooks* h = testHooks(); h && h->printers)
        return *h->printers;
    return QPrinterInfo::availablePrinterNames();
}

QMargins frameMargins(const QWidget& window)
{
    if (TestHooks* h = testHooks(); h && h->frameMargins)
        return h->frameMargins(window);
    const QWindow* uchwyt = window.windowHandle();
    // Without a native handle the margins are zero.
    return uchwyt ? uchwyt->frameMargins() : QMargins();
}

void noteShown(QWidget* window)
{
    // Test hooks suppress the log; only a scripted process records shown windows.
    if (testHooks())
        return;
    if (processScripted() && window)
        processLog({"show", window->objectName()});
}

int runMainWindow(QWidget& window, bool started)
{
    // The start-up failed: the code recorded by endProgram, or 0 if it never ran.
    if (!started)
        return exitCode();
    window.show();
    noteShown(&window);
    const int code = QApplication::exec();
    // When endProgram ran, its recorded code wins over the loop's result.
    return ended() ? exitCode() : code;
}

void WindowRegistry::unloadAll()
{
    for (auto& [key, w] : windows_)
        if (w) {
            w->hide();
            w->deleteLater();
        }
    // Entries whose window was already destroyed (null QPointer) are dropped as well.
    windows_.clear();
}

WindowRegistry& programWindows()
{
    // A function-local static, created on the first call and shared by the whole process.
    static WindowRegistry windows;
    return windows;
}

} // namespace seams
