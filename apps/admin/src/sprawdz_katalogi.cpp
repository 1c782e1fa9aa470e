#include "sprawdz_katalogi.h"

#include "files/files.h"
#include "globalne.h"
#include "platform/paths.h"

#include <cerrno>
#include <sys/stat.h>

namespace admin {
namespace {

bool jestKatalogiem(const std::string& path)
{
    struct stat st{};
    return ::stat(platform::resolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir of a folder not yet there, reusing an existing case variant's
// spelling; the error number of a failure, else 0.
int utworz(const std::string& path)
{
    const std::string resolved = platform::resolvePath(path);
    if (::mkdir(resolved.c_str(), 0777) == 0)
        return 0;
    return files::numerBleduPliku(errno, resolved);
}

} // namespace

bool SprawdzKatalogiDanych()
{
    AdminGlobals& g = globalne();
    const std::string temp = platform::joinPath(powloka::KatalogProgramu().toStdString(), "TEMP");
    if (!jestKatalogiem(temp)) {
        const int err = utworz(temp);
        if (err != 0 && g.PokazBladPliku(static_cast<int16_t>(err), "", "", false)) {
            seams::messageBox("Nieudana próba utworzenia katalogu plików tymczasowych", seams::Buttons::Ok,
                              seams::Icon::Critical, g.TytulProgramu);
            seams::endProgram(1);
            return false;
        }
    }

    // DANE is looked for and made under the data root itself, so that a root
    // that cannot be entered never puts a new DANE somewhere else.
    const std::string dane = platform::joinPath(g.SciezkaDanych.toStdString(), g.KatalogDanych.toStdString());
    int lastError = 0;
    if (!jestKatalogiem(dane)) {
        const seams::Answer a = seams::messageBox(
            "Nie odnaleziono katalogu z danymi. Należy sprawdzić czy ścieżka dostępu do bazy "
            "danych jest poprawna lub utworzyć nową.\rCzy chcesz utworzyć nową bazę?",
            seams::Buttons::YesNo, seams::Icon::Critical, g.TytulProgramu);
        if (a != seams::Answer::Yes) {
            seams::endProgram(1);
            return false;
        }
        if (int err = utworz(dane))
            lastError = err;
    }
    const std::string daneResolved = platform::resolvePath(dane);
    // The standard subfolders below are named relative to the data directory.
    if (!platform::setCurrentDir(daneResolved)) {
        lastError = files::numerBleduPliku(errno, daneResolved);
    } else {
        for (const char* sub : {"CZYTNIKI", "PERSONEL", "GRP", "MISC", "PLANY", "RAPORTY", "ODCZYTY"})
            if (!jestKatalogiem(sub))
                if (int err = utworz(sub))
                    lastError = err;
    }
    if (lastError != 0 &&
        g.PokazBladPliku(static_cast<int16_t>(lastError), "", "Próba utworzenia katalogów bazy nie powiodła się.",
                         true)) {
        seams::endProgram(1);
        return false;
    }
    return true;
}

} // namespace admin
