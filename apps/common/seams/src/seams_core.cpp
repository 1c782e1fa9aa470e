/*
 * Holds the process-wide state behind the seams: the test hooks, the box presenter, the ended flag
 * and exit code, and the scripted-process mode, read from the environment on first use. Each seam
 * checks the test hooks first and otherwise does the real thing. messageBox and endProgram also
 * consult the process script in between. messageBox takes them in order: hooks, then script
 * answers consumed one per box, then the presenter, and last a line on standard error. endProgram
 * records the end and sets the flag and code that main reads through ended() and exitCode(). It
 * then leaves the event loops, or exits when no application exists.
 */
#include "seams/seams_core.h"

#include "platform/user.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace seams {
namespace {

TestHooks* g_hooks = nullptr;
// Constant-initialised: the windows' part installs its presenter from a
// static initialiser, whatever the order of initialisation.
constinit BoxPresenter g_presenter = nullptr;
bool g_ended = false;
int g_exitCode = 0;

// One line of fields: tab-separated, with \, CR, LF and tab escaped.
QByteArray logLine(const QStringList& fields)
{
    QStringList escaped;
    for (QString f : fields) {
        // The backslash is escaped first so the escapes added afterwards are not doubled; e.g. a,
        // tab, b, backslash becomes a\tb\\.
        f.replace('\\', "\\\\").replace('\r', "\\r").replace('\n', "\\n").replace('\t', "\\t");
        escaped << f;
    }
    // The fields are joined with real tabs and encoded as UTF-8, with one newline ending the
    // record.
    return escaped.join('\t').toUtf8() + '\n';
}

// The scripted-process mode of the environment, read once.
struct ProcessScript {
    bool active = false;
    QStringList answers;
    int next = 0;
    FILE* log = nullptr;

    ProcessScript()
    {
        const QByteArray script = qgetenv("ZELVARO_SEAM_SCRIPT");
        const QByteArray logPath = qgetenv("ZELVARO_SEAM_LOG");
        // A log without a script is active with no answers, so its first box ends the process with
        // code 97.
        active = !script.isEmpty() || !logPath.isEmpty();
        if (!script.isEmpty()) {
            QFile f(QString::fromLocal8Bit(script));
            if (f.open(QIODevice::ReadOnly)) {
                // Lines are trimmed and blank ones dropped; a script file that cannot be opened
                // leaves no answers.
                for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
                    QString t = line.trimmed();
                    if (!t.isEmpty())
                        answers << t;
                }
            }
        }
        // "-" logs to standard output; any other path is opened for appending, and if that fails
        // log stays null and record writes nothing.
        if (logPath == "-")
            log = stdout;
        else if (!logPath.isEmpty())
            log = std::fopen(logPath.constData(), "a");
    }

    void record(const QStringList& fields)
    {
        if (!log)
            return;
        const QByteArray line = logLine(fields);
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), log);
        // Each line is flushed at once, so the log is complete even when the process ends through
        // _Exit.
        std::fflush(log);
    }
};

ProcessScript& processScript()
{
    // Built on the first call, so the environment and the script file are read once.
    static ProcessScript s;
    return s;
}

} // namespace

QString answerName(Answer a)
{
    switch (a) {
    case Answer::Ok: return "OK";
    case Answer::Cancel: return "Anuluj";
    case Answer::Abort: return "Przerwij";
    case Answer::Retry: return "Ponow";
    case Answer::Ignore: return "Ignoruj";
    case Answer::Yes: return "Tak";
    case Answer::No: return "Nie";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::optional<Answer> answerFromName(const QString& name)
{
    // Compared without case: "tak" gives Yes, "ok" gives Ok; an unknown name gives nullopt.
    for (Answer a : {Answer::Ok, Answer::Cancel, Answer::Abort, Answer::Retry, Answer::Ignore,
                     Answer::Yes, Answer::No})
        if (name.compare(answerName(a), Qt::CaseInsensitive) == 0)
            return a;
    return std::nullopt;
}

QString buttonsName(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return "OK";
    case Buttons::OkCancel: return "OKAnuluj";
    case Buttons::AbortRetryIgnore: return "PrzerwijPonowIgnoruj";
    case Buttons::YesNoCancel: return "TakNieAnuluj";
    case Buttons::YesNo: return "TakNie";
    case Buttons::RetryCancel: return "PonowAnuluj";
    }
    return {};
}

QString iconName(Icon i)
{
    switch (i) {
    case Icon::None: return "brak";
    case Icon::Critical: return "krytyczny";
    case Icon::Question: return "pytanie";
    case Icon::Exclamation: return "ostrzezenie";
    case Icon::Information: return "informacja";
    }
    return {};
}

bool buttonsOffer(Buttons b, Answer a)
{
    switch (b) {
    case Buttons::Ok: return a == Answer::Ok;
    case Buttons::OkCancel: return a == Answer::Ok || a == Answer::Cancel;
    case Buttons::AbortRetryIgnore:
        return a == Answer::Abort || a == Answer::Retry || a == Answer::Ignore;
    case Buttons::YesNoCancel: return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
    case Buttons::YesNo: return a == Answer::Yes || a == Answer::No;
    case Buttons::RetryCancel: return a == Answer::Retry || a == Answer::Cancel;
    }
    return false;
}

Answer cancelAnswer(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    // The default case covers OkCancel, YesNoCancel and RetryCancel.
    default: return Answer::Cancel;
    }
}

BoxPresenter setBoxPresenter(BoxPresenter presenter)
{
    // The replaced presenter is returned, so a caller can put it back.
    const BoxPresenter previous = g_presenter;
    g_presenter = presenter;
    return previous;
}

Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title,
                  QWidget* parent)
{
    // The answer field is only a placeholder; the hooks and the presenter read the rest of the
    // record.
    BoxRecord r{title, text, buttons, icon, Answer::Ok};
    if (g_hooks) {
        std::optional<Answer> a = g_hooks->box ? g_hooks->box(r) : std::nullopt;
        // An answer is accepted only if the box offers it; e.g. Yes for an OkCancel box is
        // reported unscripted and gets Cancel.
        if (a && buttonsOffer(buttons, *a))
            return *a;
        if (g_hooks->unscripted)
            g_hooks->unscripted(QString("pole komunikatu \"%1\" (%2)").arg(text, buttonsName(buttons)));
        return cancelAnswer(buttons);
    }
    ProcessScript& ps = processScript();
    if (ps.active) {
        std::optional<Answer> a;
        // Each box uses up the next script line, even one that names no answer.
        if (ps.next < ps.answers.size())
            a = answerFromName(ps.answers[ps.next++]);
        if (!a || !buttonsOffer(buttons, *a))
            processUnscripted({"unscripted", iconName(icon), buttonsName(buttons), title, text});
        ps.record({"box", iconName(icon), buttonsName(buttons), title, text, answerName(*a)});
        return *a;
    }
    if (g_presenter)
        return g_presenter(r, parent);
    // A program without windows' seams: nobody could answer, so nothing waits.
    const Answer a = cancelAnswer(buttons);
    const QByteArray line =
        logLine({"pole komunikatu bez okna", iconName(icon), buttonsName(buttons), title, text, answerName(a)});
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
    return a;
}

void pump()
{
    if (g_hooks && g_hooks->pump) {
        g_hooks->pump();
        return;
    }
    QCoreApplication::processEvents();
}

QString userName()
{
    if (g_hooks && g_hooks->userName)
        return *g_hooks->userName;
    return QString::fromStdString(platform::userName());
}

QString computerName()
{
    if (g_hooks && g_hooks->computerName)
        return *g_hooks->computerName;
    return QString::fromStdString(platform::computerName());
}

QString programDir()
{
    if (g_hooks && g_hooks->programDir)
        return *g_hooks->programDir;
    return QCoreApplication::applicationDirPath();
}

void endProgram(int code)
{
    // A test's handler only records the code; the flag and exit code stay unset.
    if (g_hooks && g_hooks->endProgram) {
        g_hooks->endProgram(code);
        return;
    }
    ProcessScript& ps = processScript();
    ps.record({"end", QString::number(code)});
    // All output streams are flushed before the loop or the process ends.
    std::fflush(nullptr);
    g_ended = true;
    g_exitCode = code;
    // With an application, exit only leaves the loops; without one, std::exit ends the process
    // here.
    if (QCoreApplication::instance()) {
        // Leaves every event loop; the program's main returns exitCode().
        QCoreApplication::exit(code);
        return;
    }
    std::exit(code);
}

bool ended() { return g_ended; }
int exitCode() { return g_exitCode; }

bool processScripted() { return processScript().active; }

void processLog(const QStringList& fields) { processScript().record(fields); }

void processUnscripted(const QStringList& fields)
{
    processScript().record(fields);
    std::fflush(nullptr);
    // _Exit runs no atexit handlers or static destructors, which is why the streams are flushed
    // just before.
    std::_Exit(97);
}

void setTestHooks(TestHooks* hooks) { g_hooks = hooks; }
TestHooks* testHooks() { return g_hooks; }

} // namespace seams
