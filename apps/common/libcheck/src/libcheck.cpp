/*
 * Runs the start-up check of a program. It makes the program folder current and sets it as the
 * library folder, then stats each required file in order, then calls each listed library's version
 * function and compares the interface it reports. The first failure shows a critical box and ends
 * the program through the seams. All three public overloads go through sprawdz(); the first two
 * derive the version list from the file list, each entry with an empty name.
 */
#include "libcheck/libcheck.h"

#include "platform/paths.h"
#include "seams/seams_core.h"

#include <QDir>
#include <vector>

namespace libcheck {
namespace {

// The false return lets a caller write `return fail(...)`, and it is also what the caller sees
// when endProgram() comes back, as it does under scripted seams.
bool fail(const QString& title, const QString& text)
{
    seams::messageBox(text, seams::Buttons::Ok, seams::Icon::Critical, title);
    seams::endProgram(1);
    return false;
}

const char* const kTekstSciezki = "Ustawienie ścieżki aplikacji nie powiodło się.";

bool sprawdz(const QString& title, const std::vector<libbind::Lib>& pliki,
             const std::vector<Wersja>& wersje, const QString& tekstSciezki = kTekstSciezki)
{
    const QString dir = seams::programDir();
    // The program folder current until the data folder takes its place: a file
    // named bare before that is the program's.
    if (!platform::setCurrentDir(dir.toStdString()))
        return fail(title, tekstSciezki);
    // An absolute path keeps library loading tied to the program folder after the current
    // directory later changes to the data folder.
    libbind::setDirectory(QDir(dir).absolutePath().toStdString());

    // Every file is checked before any version, so a missing later file is reported ahead of a
    // wrong interface in an earlier one.
    for (libbind::Lib lib : pliki)
        if (!libbind::present(lib))
            return fail(title, QString("Nie odnaleziono biblioteki %1.").arg(libbind::fileName(lib)));

    for (const Wersja& w : wersje) {
        uint8_t major = 0;
        uint8_t minor = 0;
        // -1 matches neither required interface (2 or 4), so a version function that writes
        // nothing fails the check.
        int32_t iface = -1;
        libbind::VersionFunction version = libbind::versionFunction(w.lib);
        if (version)
            version(&major, &minor, &iface);
        // A file that will not load, or that has no version function, gets the same wrong-version
        // message as one with the wrong interface.
        if (!version || iface != libbind::requiredInterface(w.lib))
            return fail(title, QString("Nieprawidłowa wersja biblioteki %1")
                                   .arg(w.nazwa.isEmpty() ? libbind::fileName(w.lib) : w.nazwa));
    }
    return true;
}

} // namespace

bool SprawdzBiblioteki(const QString& title, const std::vector<libbind::Lib>& libs)
{
    // Wersja converts implicitly from a Lib, so each entry gets an empty name and its message uses
    // the file's own name.
    std::vector<Wersja> wersje(libs.begin(), libs.end());
    return sprawdz(title, libs, wersje);
}

bool SprawdzBiblioteki(const QString& title, std::initializer_list<libbind::Lib> libs,
                       const QString& tekstSciezki)
{
    std::vector<Wersja> wersje(libs.begin(), libs.end());
    return sprawdz(title, std::vector<libbind::Lib>(libs), wersje, tekstSciezki);
}

bool SprawdzBiblioteki(const QString& title, std::initializer_list<libbind::Lib> pliki,
                       std::initializer_list<Wersja> wersje)
{
    return sprawdz(title, std::vector<libbind::Lib>(pliki), std::vector<Wersja>(wersje));
}

} // namespace libcheck
