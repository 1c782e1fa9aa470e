/*
 * Sets the system clock and opens a desktop date and time tool, each through a hook when a test
 * has installed one, else through an external program. The real clock path runs timedatectl
 * set-time and waits up to two minutes. The panel path starts the first installed settings tool
 * and waits for it while pumping events. SynchronizujZegarKomputera reports every success but only
 * the first failure, until resetZegarKomputera clears the flag.
 */
#include "zegar_komputera.h"

#include "globalne.h"
#include "seams/seams.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace admin {
namespace {

ZegarKomputeraHooks* g_hooks = nullptr;
// Set after the first failure message; only resetZegarKomputera clears it.
bool g_odmowaPokazana = false;

// The time service may ask for a password; give the user time to answer.
constexpr int kCzasNaAutoryzacjeMs = 120'000;

bool uruchom(const QString& program, const QStringList& argumenty, int limitMs)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(argumenty);
    // The child's output goes to this program's own standard output and error.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    if (!p.waitForStarted())
        return false;
    // A program still running after limitMs is killed and waited for, and counts as a failure.
    if (!p.waitForFinished(limitMs)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    // A crash or a nonzero exit code is a failure.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ustawZegarSystemowy(const platform::LocalDateTime& c)
{
    const QString program = QStandardPaths::findExecutable("timedatectl");
    // With no timedatectl on the PATH the clock counts as refused.
    if (program.isEmpty())
        return false;
    // Local time in timedatectl's date and time form, every field zero-padded.
    const QString czas = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day,
                                           c.hour, c.minute, c.second);
    return uruchom(program, {"set-time", czas}, kCzasNaAutoryzacjeMs);
}

bool panelSystemowy(QWidget*)
{
    // The date and time pages of the usual desktops' settings tools.
    struct Narzedzie {
        const char* program;
        QStringList argumenty;
    };
    const Narzedzie narzedzia[] = {
        {"gnome-control-center", {"datetime"}},
        {"kcmshell6", {"kcm_clock"}},
        {"kcmshell5", {"clock"}},
        {"cinnamon-settings", {"calendar"}},
        {"mate-time-admin", {}},
        {"time-admin", {}},
    };
    // The first tool found on the PATH that starts is used; one that fails to start passes on to
    // the next.
    for (const Narzedzie& n : narzedzia) {
        const QString program = QStandardPaths::findExecutable(n.program);
        if (program.isEmpty())
            continue;
        QProcess p;
        p.setProgram(program);
        p.setArguments(n.argumenty);
        p.start();
        if (!p.waitForStarted())
            continue;
        // The tool is a window of its own: wait for the user to close it,
        // keeping ours drawn meanwhile.
        while (!p.waitForFinished(100))
            seams::pump();
        return true;
    }
    return false;
}

} // namespace

bool UstawZegarKomputera(const platform::LocalDateTime& czas)
{
    // A hook object whose function is empty falls back to the real action.
    if (g_hooks && g_hooks->ustawZegar)
        return g_hooks->ustawZegar(czas);
    return ustawZegarSystemowy(czas);
}

bool PanelDatyICzasu(QWidget* okno)
{
    if (g_hooks && g_hooks->panelDatyICzasu)
        return g_hooks->panelDatyICzasu(okno);
    return panelSystemowy(okno);
}

void SynchronizujZegarKomputera(const platform::LocalDateTime& czas)
{
    const QString& tytul = globalne().TytulProgramu;
    if (UstawZegarKomputera(czas)) {
        seams::messageBox("Czas komputera został zsynchronizowany z wzorcem czasu",
                          seams::Buttons::Ok, seams::Icon::Information, tytul);
        return;
    }
    // Later failures in the same run show no message.
    if (g_odmowaPokazana)
        return;
    g_odmowaPokazana = true;
    seams::messageBox("Nie udało się ustawić zegara komputera.", seams::Buttons::Ok,
                      seams::Icon::Exclamation, tytul);
}

void setZegarKomputeraHooks(ZegarKomputeraHooks* hooks) { g_hooks = hooks; }

void resetZegarKomputera() { g_odmowaPokazana = false; }

} // namespace admin
