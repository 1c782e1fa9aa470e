#include "sprawdz_katalogi.h"

#include "bledy.h"
#include "files/files.h"
#include "globalne.h"
#include "platform/paths.h"

#include <QDir>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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

void krytyczny(const QString& text)
{
    seams::messageBox(text, seams::Buttons::Ok, seams::Icon::Critical, globalne().ProgramTitle);
}

} // namespace

bool SprawdzKatalogiDanych()
{
    AdminGlobals& g = globalne();
    QString root = g.ustawienia.sciezkaDanych;
    if (root.size() == 2 && root[1] == ':')
        root += '/';
    QDir::setCurrent(root);

    const std::string temp =
        platform::joinPath(QDir(seams::programDir()).absolutePath().toStdString(), "TEMP");
    if (!jestKatalogiem(temp)) {
        const int err = utworz(temp);
        if (err != 0 && PokazBladPliku(static_cast<int16_t>(err), "", "", false)) {
            krytyczny("Nieudana próba utworzenia katalogu plików tymczasowych");
            seams::endProgram(1);
            return false;
        }
    }

    // DANE is looked for and made under the data root itself, so that a root
    // that cannot be made current never puts a new DANE somewhere else.
    const std::string dane = platform::joinPath(root.toStdString(), g.katalogDanych.toStdString());
    int lastError = 0;
    if (!jestKatalogiem(dane)) {
        const seams::Answer a = seams::messageBox(
            "Nie odnaleziono katalogu z danymi. Należy sprawdzić czy ścieżka dostępu do bazy "
            "danych jest poprawna lub utworzyć nową.\rCzy chcesz utworzyć nową bazę?",
            seams::Buttons::YesNo, seams::Icon::Critical, g.ProgramTitle);
        if (a != seams::Answer::Yes) {
            seams::endProgram(1);
            return false;
        }
        if (int err = utworz(dane))
            lastError = err;
    }
    const std::string daneResolved = platform::resolvePath(dane);
    if (::chdir(daneResolved.c_str()) != 0) {
        lastError = files::numerBleduPliku(errno, daneResolved);
    } else {
        for (const char* sub : {"CZYTNIKI", "PERSONEL", "GRP", "MISC", "PLANY", "RAPORTY", "ODCZYTY"})
            if (!jestKatalogiem(sub))
                if (int err = utworz(sub))
                    lastError = err;
    }
    if (lastError != 0 &&
        PokazBladPliku(static_cast<int16_t>(lastError), "",
                       "Próba utworzenia katalogów bazy nie powiodła się.", true)) {
        seams::endProgram(1);
        return false;
    }
    QDir::setCurrent(g.ustawienia.sciezkaDanych);
    return true;
}

} // namespace admin
