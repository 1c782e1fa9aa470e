#pragma once
#include <QMargins>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;
class QUrl;
class QWidget;

// The seams a program needs without windows: asking the user, the pump, the
// user and computer name, the program directory and ending the program.
// Modules that draw nothing include this header only and link
// zelvaro_seams_core (Qt Core); "seams/seams.h" adds the windows' part.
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

// Asks the user: a modal box, and the button chosen. CR LF and CR in the
// text show as line breaks. The test hooks or the process script answer
// first; otherwise the installed presenter shows the box. With none of the
// three the box is written to standard error and gets the answer of a box
// closed without a button (cancelAnswer), so nothing waits for a user who
// cannot see it.
Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title,
                  QWidget* parent = nullptr);

// Names used in scripts and logs.
QString answerName(Answer a);
std::optional<Answer> answerFromName(const QString& name);
QString buttonsName(Buttons b);
QString iconName(Icon i);
bool buttonsOffer(Buttons b, Answer a);
// The answer of a box closed without a button (Esc, the close box).
Answer cancelAnswer(Buttons b);

// What shows a box to the user. The windows' part of the seams installs its
// message box; nullptr removes the presenter. Returns the one it replaces.
using BoxPresenter = Answer (*)(const BoxRecord& box, QWidget* parent);
BoxPresenter setBoxPresenter(BoxPresenter presenter);

// Processes pending events (every "process pending messages").
void pump();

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

// ---- the scripted process (for the windows' part) -----------------------------

// Whether the environment scripts this process (ZELVARO_SEAM_SCRIPT or
// ZELVARO_SEAM_LOG).
bool processScripted();
// One line of the process log: the fields tab-separated, with \, CR, LF and
// tab escaped.
void processLog(const QStringList& fields);
// Logs what the script does not answer and ends the process with code 97.
[[noreturn]] void processUnscripted(const QStringList& fields);

// ---- test side --------------------------------------------------------------

// What a test installs. Unset members fall back to the real behaviour, except
// boxes and dialogs, which go to `unscripted` when no script answers them.
// `dialog`, `openUrl`, `printers` and `frameMargins` are consulted by the
// windows' part.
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
    // The window system's frame about a window, as frameMargins() reads it.
    std::function<QMargins(const QWidget& window)> frameMargins;
};
// Installs hooks (replacing any installed); nullptr removes them.
void setTestHooks(TestHooks* hooks);
TestHooks* testHooks();

} // namespace seams
