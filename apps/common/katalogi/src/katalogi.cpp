#include "katalogi/katalogi.h"

#include "platform/paths.h"
#include "seams/seams_core.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace katalogi {
namespace {

const QString kBladFolderu = QStringLiteral("Nieudana próba utworzenia katalogu eksportów.");

bool jestKatalogiem(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder `name` of `dir` under any letter case, made with this spelling
// when there is none; the file-error number of a failure, else 0.
int zapewnij(const QString& dir, const QString& name)
{
    const std::string path = platform::resolvePath(platform::joinPath(dir.toStdString(), name.toStdString()));
    if (jestKatalogiem(path))
        return 0;
    if (::mkdir(path.c_str(), 0777) == 0)
        return 0;
    return files::numerBleduPliku(errno, path);
}

void komunikat(const KatalogiProgramu& k, const QString& text)
{
    seams::messageBox(text, seams::Buttons::Ok, seams::Icon::Critical, k.tytul);
}

bool zakoncz()
{
    seams::endProgram(1);
    return false;
}

} // namespace

bool SprawdzKatalogiDanych(const KatalogiProgramu& k)
{
    // The program folder current while TEMP and the output folder are made; a
    // failure is not tested, as every folder below is named by its full path.
    platform::setCurrentDir(k.katalogProgramu.toStdString());

    if (int err = zapewnij(k.katalogProgramu, "TEMP"))
        if (k.raportujBlad && k.raportujBlad(err, "", "", true))
            return zakoncz();

    if (zapewnij(k.katalogProgramu, k.folderProgramu) != 0)
        komunikat(k, kBladFolderu);

    // The data root current on the way in; the data directory's own check follows.
    platform::setCurrentDir(k.sciezkaDanych.toStdString());
    const std::string dane = platform::resolvePath(
        platform::joinPath(k.sciezkaDanych.toStdString(), k.katalogDanych.toStdString()));
    // A data directory that cannot be made current is as good as missing.
    // The data directory stays current: the libraries resolve the relative
    // names of their lock files against it.
    if (!jestKatalogiem(dane) || !platform::setCurrentDir(dane)) {
        komunikat(k, QStringLiteral("Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych."));
        return zakoncz();
    }

    if (zapewnij(QString::fromStdString(dane), k.folderDanych) != 0) {
        komunikat(k, kBladFolderu);
        return zakoncz();
    }
    return true;
}

} // namespace katalogi
