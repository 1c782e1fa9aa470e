#include "seams/seams.h"

#include "platform/user.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

namespace seams {
namespace {

TestHooks* g_hooks = nullptr;
bool g_ended = false;
int g_exitCode = 0;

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
        active = !script.isEmpty() || !logPath.isEmpty();
        if (!script.isEmpty()) {
            QFile f(QString::fromLocal8Bit(script));
            if (f.open(QIODevice::ReadOnly)) {
                for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
                    QString t = line.trimmed();
                    if (!t.isEmpty())
                        answers << t;
                }
            }
        }
        if (logPath == "-")
            log = stdout;
        else if (!logPath.isEmpty())
            log = std::fopen(logPath.constData(), "a");
    }

    void record(const QStringList& fields)
    {
        if (!log)
            return;
        QStringList escaped;
        for (QString f : fields) {
            f.replace('\\', "\\\\").replace('\r', "\\r").replace('\n', "\\n").replace('\t', "\\t");
            escaped << f;
        }
        QByteArray line = escaped.join('\t').toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), log);
        std::fflush(log);
    }
};

ProcessScript& processScript()
{
    static ProcessScript s;
    return s;
}

QString displayText(QString text)
{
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
    std::vector<std::pair<QPushButton*, Answer>> buttons;
    auto add = [&](Answer a, QMessageBox::ButtonRole role) {
        static const QMap<Answer, QString> captions = {
            {Answer::Ok, "OK"},       {Answer::Cancel, "Anuluj"},  {Answer::Abort, "Przerwij"},
            {Answer::Retry, "Ponów próbę"}, {Answer::Ignore, "Ignoruj"}, {Answer::Yes, "Tak"},
            {Answer::No, "Nie"},
        };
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
    box.setDefaultButton(buttons.front().first);
    box.exec();
    for (auto& [button, answer] : buttons)
        if (box.clickedButton() == button)
            return answer;
    // Closed without a button (Esc / close box): the box's cancel answer.
    switch (r.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    default: return Answer::Cancel;
    }
}

Answer fallbackAnswer(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    default: return Answer::Cancel;
    }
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
    return {};
}

std::optional<Answer> answerFromName(const QString& name)
{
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

Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title,
                  QWidget* parent)
{
    BoxRecord r{title, text, buttons, icon, Answer::Ok};
    if (g_hooks) {
        std::optional<Answer> a = g_hooks->box ? g_hooks->box(r) : std::nullopt;
        if (a && buttonsOffer(buttons, *a))
            return *a;
        if (g_hooks->unscripted)
            g_hooks->unscripted(QString("pole komunikatu \"%1\" (%2)").arg(text, buttonsName(buttons)));
        return fallbackAnswer(buttons);
    }
    ProcessScript& ps = processScript();
    if (ps.active) {
        std::optional<Answer> a;
        if (ps.next < ps.answers.size())
            a = answerFromName(ps.answers[ps.next++]);
        if (!a || !buttonsOffer(buttons, *a)) {
            ps.record({"unscripted", iconName(icon), buttonsName(buttons), title, text});
            std::fflush(nullptr);
            std::_Exit(97);
        }
        ps.record({"box", iconName(icon), buttonsName(buttons), title, text, answerName(*a)});
        return *a;
    }
    return showRealBox(r, parent);
}

int execDialog(QDialog& dialog)
{
    if (g_hooks) {
        std::optional<int> result = g_hooks->dialog ? g_hooks->dialog(dialog) : std::nullopt;
        if (result)
            return *result;
        if (g_hooks->unscripted)
            g_hooks->unscripted(QString("okno dialogowe %1").arg(dialog.objectName()));
        return QDialog::Rejected;
    }
    ProcessScript& ps = processScript();
    if (ps.active) {
        ps.record({"unscripted", "dialog", dialog.objectName()});
        std::fflush(nullptr);
        std::_Exit(97);
    }
    return dialog.exec();
}

void pump()
{
    if (g_hooks && g_hooks->pump) {
        g_hooks->pump();
        return;
    }
    QCoreApplication::processEvents();
}

void openUrl(const QUrl& url)
{
    if (g_hooks && g_hooks->openUrl) {
        g_hooks->openUrl(url);
        return;
    }
    ProcessScript& ps = processScript();
    if (ps.active) {
        ps.record({"url", url.toString()});
        return;
    }
    QDesktopServices::openUrl(url);
}

QStringList printerNames()
{
    if (g_hooks && g_hooks->printers)
        return *g_hooks->printers;
    return QPrinterInfo::availablePrinterNames();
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
    if (g_hooks && g_hooks->endProgram) {
        g_hooks->endProgram(code);
        return;
    }
    ProcessScript& ps = processScript();
    ps.record({"end", QString::number(code)});
    std::fflush(nullptr);
    g_ended = true;
    g_exitCode = code;
    if (QCoreApplication::instance()) {
        // Leaves every event loop; the program's main returns exitCode().
        QCoreApplication::exit(code);
        return;
    }
    std::exit(code);
}

bool ended() { return g_ended; }
int exitCode() { return g_exitCode; }

void noteShown(QWidget* window)
{
    if (g_hooks)
        return;
    ProcessScript& ps = processScript();
    if (ps.active && window)
        ps.record({"show", window->objectName()});
}

int runMainWindow(QWidget& window, bool started)
{
    if (!started)
        return exitCode();
    window.show();
    noteShown(&window);
    const int code = QApplication::exec();
    return ended() ? exitCode() : code;
}

void setTestHooks(TestHooks* hooks) { g_hooks = hooks; }
TestHooks* testHooks() { return g_hooks; }

void WindowRegistry::unloadAll()
{
    for (auto& [key, w] : windows_)
        if (w) {
            w->hide();
            w->deleteLater();
        }
    windows_.clear();
}

} // namespace seams
