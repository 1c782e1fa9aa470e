#pragma once
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>
#include <typeindex>
#include <vector>

// Everything a test must script or observe goes through here: message boxes
// and questions, the program's modal dialogs, the pump, opening an address,
// the user and computer name, the program directory and ending the program.
// Nothing else in the programs calls QMessageBox, QDesktopServices or exit.
//
// A process started with ZELVARO_SEAM_SCRIPT and/or ZELVARO_SEAM_LOG in its
// environment shows no box: it takes the answers from the script file (one
// per line: OK, Anuluj, Przerwij, Ponow, Ignoruj, Tak, Nie), records every
// box, address, shown window and the end in the log file ("-" = standard
// output), and ends with code 97 on a box the script does not answer.
namespace seams {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct BoxRecord {
    QString title;
    QString text;  // exactly as the program gave it (CR and CR LF kept)
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer answer = Answer::Ok;
};

// Shows a modal box and returns the button chosen. CR LF and CR in the text
// show as line breaks.
Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title,
                  QWidget* parent = nullptr);

// Names used in scripts and logs.
QString answerName(Answer a);
std::optional<Answer> answerFromName(const QString& name);
QString buttonsName(Buttons b);
QString iconName(Icon i);
bool buttonsOffer(Buttons b, Answer a);

// Runs one of the program's own modal dialogs: a handler registered for its
// objectName (tests) acts on it and gives the result; otherwise exec().
int execDialog(QDialog& dialog);

// Processes pending window events (every "process pending messages").
void pump();

// Asks the desktop to open an address (mail or web); its result is not examined.
void openUrl(const QUrl& url);

// The installed printers' names, in the order the system lists them.
QStringList printerNames();

// Lock-holder names: never empty.
QString userName();
QString computerName();

// The folder of the program file (overridable by tests).
QString programDir();

// Ends the program with `code`: every event loop is left and the program's
// main returns exitCode() (before the main loop runs, main checks ended()).
// The caller stops its work at once (every caller returns right after); in a
// test the installed handler only records the end.
void endProgram(int code);
bool ended();
int exitCode();

// Records that a window became visible (for process tests waiting on start-up).
void noteShown(QWidget* window);

// The end of every program's main(): when the start-up went through
// (`started`), shows the main window, runs the event loop and gives its
// code; the program's own exit code wherever it ended itself.
int runMainWindow(QWidget& window, bool started);

// ---- test side --------------------------------------------------------------

// What a test installs. Unset members fall back to the real behaviour, except
// boxes and dialogs, which go to `unscripted` when no script answers them.
struct TestHooks {
    std::function<std::optional<Answer>(const BoxRecord&)> box;
    std::function<std::optional<int>(QDialog&)> dialog;
    std::function<void(const QString& what)> unscripted;  // a box or dialog nobody answered
    std::function<void()> pump;
    std::function<void(const QUrl&)> openUrl;
    std::function<void(int)> endProgram;
    std::optional<QString> userName;
    std::optional<QString> computerName;
    std::optional<QString> programDir;
    std::optional<QStringList> printers;
};
// Installs hooks (replacing any installed); nullptr removes them.
void setTestHooks(TestHooks* hooks);
TestHooks* testHooks();

// Windows that the program loads without showing: created hidden on first
// use with their Form_Load run once, kept until unloaded. Never unload a
// window from inside one of its own handlers without guarding with QPointer.
class WindowRegistry {
public:
    template <class W>
    W& get()
    {
        auto key = std::type_index(typeid(W));
        if (auto it = windows_.find(key); it != windows_.end() && it->second)
            return *static_cast<W*>(it->second.data());
        auto* w = new W();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        windows_[key] = w;
        if constexpr (requires(W& x) { x.Form_Load(); })
            w->Form_Load();
        return *w;
    }
    template <class W>
    bool isLoaded() const
    {
        auto it = windows_.find(std::type_index(typeid(W)));
        return it != windows_.end() && it->second;
    }
    template <class W>
    void unload()
    {
        auto it = windows_.find(std::type_index(typeid(W)));
        if (it == windows_.end())
            return;
        if (QWidget* w = it->second.data()) {
            w->hide();
            w->deleteLater();
        }
        windows_.erase(it);
    }
    void unloadAll();

private:
    std::map<std::type_index, QPointer<QWidget>> windows_;
};

} // namespace seams
